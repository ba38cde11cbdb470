#include "cli/open_files.hpp"

#include <algorithm>

#include "cli/failure.hpp"

namespace cli {

OpenFile& OpenFiles::for_letter(char letter) {
    const std::optional<std::string> path = results_path(run_, letter);
    if (!path) {
        if (letter == 'C')
            refuse("le calcul " + run_.base + " n'a pas de fichier de concentrations (aucune ligne CCT dans " +
                   run_.index + ")");
        throw NoResultsFile(run_.index);
    }
    auto it = std::find_if(files_.begin(), files_.end(), [&](const auto& f) { return f->path == *path; });
    if (it == files_.end()) {
        auto f = std::make_unique<OpenFile>();
        f->path = *path;
        f->file = std::make_unique<results::ResultsFile>(results::ResultsFile::open(*path));
        f->engine = std::make_unique<results::Engine>(*f->file);
        files_.push_back(std::move(f));
        it = files_.end() - 1;
    }
    OpenFile& f = **it;
    if (std::find(f.letters.begin(), f.letters.end(), letter) == f.letters.end()) f.letters.push_back(letter);
    return f;
}

void OpenFiles::run_all() {
    for (auto& f : files_) {
        f->engine->run();
        f->file->close();
    }
}

std::vector<FileRead> OpenFiles::described() const {
    std::vector<FileRead> out;
    for (const auto& f : files_) out.push_back({f->path, f->file->network().long_t, f->letters});
    return out;
}

void check_reach(const OpenFile& f, std::int32_t reach) {
    const results::data_rododori& net = f.file->network();
    if (!net.has_reach(reach)) {
        refuse("le bief " + std::to_string(reach) + " n'existe pas : le fichier " + f.path + " a " +
               std::to_string(net.ibmax) + " bief(s)");
    }
}

}  // namespace cli

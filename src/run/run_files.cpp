/*
 * Locates the files of a run from its base name: the index BASE.REP names the binary and
 * concentrations results files, and the final-state file shares the base's folder. find_run keeps
 * the name on the last index line of each kind and drops empty names. Later calls derive paths,
 * described files and the last simulated date from that RunFiles, while files_of_run lists a run's
 * files straight from its index.
 */
#include "run/run_files.hpp"

#include <filesystem>
#include <system_error>

#include "run/final_state.hpp"
#include "run/index.hpp"
#include "run/text_lines.hpp"
#include "textio/fixed_text.hpp"

namespace run {

namespace {

// On Windows a drive colon and either slash end the folder part; elsewhere only the slash does.
bool is_separator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/';
#endif
}

// The folder of BASE, with its separator ("" for the current directory).
std::string folder_of(const std::string& base) {
    // Walks back to just after the last separator, so "data/run1" gives "data/" and "run1" gives
    // "".
    std::size_t cut = base.size();
    while (cut > 0 && !is_separator(base[cut - 1])) --cut;
    return base.substr(0, cut);
}

struct NamedFile {
    bool concentrations;
    std::string name;
};

// The files named on the BIN and CCT lines of an index, in its order.
std::vector<NamedFile> named_files(const std::vector<std::string>& lines) {
    std::vector<NamedFile> named;
    for (const std::string& line : lines) {
        if (const auto n = index_line(line)) named.push_back({n->concentrations, std::string(n->name)});
    }
    return named;
}

}  // namespace

std::string RunFiles::path_of(const std::string& name) const {
    if (std::filesystem::path(name).has_root_path()) return name;
    return folder + name;
}

bool RunFiles::separate_concentrations() const {
    if (!cct_name) return false;
    if (!bin_name) return true;
    std::error_code ignored;
    // equivalent fails on a missing file with its error ignored, so the path strings are compared
    // too; both must differ.
    return !std::filesystem::equivalent(bin_path(), cct_path(), ignored) && bin_path() != cct_path();
}

std::string base_of(const std::string& given) {
    // Strips the suffix only when the given name exists and the given name plus the suffix does
    // not: "r.REP" then becomes "r".
    if (!given.ends_with(index_suffix)) return given;
    const std::string index_of_given = given + std::string(index_suffix);
    if (platform::kind_of(given) == platform::NameKind::none ||
        platform::kind_of(index_of_given) != platform::NameKind::none)
        return given;
    return given.substr(0, given.size() - index_suffix.size());
}

std::vector<std::string> files_of_run(const std::string& base) {
    RunFiles run;
    run.folder = folder_of(base);
    // The index and the final-state file are listed even when missing; an unreadable index just
    // adds no results files.
    std::vector<std::string> files{base + std::string(index_suffix), run.path_of(std::string(final_state_file))};
    platform::Error ignored;
    if (const auto lines = read_lines(files.front(), ignored)) {
        for (const NamedFile& f : named_files(*lines)) {
            if (!f.name.empty()) files.push_back(run.path_of(f.name));
        }
    }
    return files;
}

RunFiles find_run(const std::string& base) {
    RunFiles run;
    run.base = base;
    run.folder = folder_of(base);
    run.index = base + std::string(index_suffix);
    platform::Error error;
    const auto lines = read_lines(run.index, error);
    if (!lines) throw RunFileUnreadable(run.index, error);
    // The last matching line names the file: columns 5 on, without trailing blanks.
    for (NamedFile& f : named_files(*lines)) (f.concentrations ? run.cct_name : run.bin_name) = std::move(f.name);
    if (run.bin_name && run.bin_name->empty()) run.bin_name.reset();
    if (run.cct_name && run.cct_name->empty()) run.cct_name.reset();
    return run;
}

std::optional<std::string> results_path(const RunFiles& run, char letter) {
    const std::optional<std::string>& name = in_concentrations_file(letter) ? run.cct_name : run.bin_name;
    return name ? std::optional(run.path_of(*name)) : std::nullopt;
}

DescribedFiles described_files(const RunFiles& run) {
    DescribedFiles d;
    // With neither name this throws; a concentrations file that is the binary one is flagged
    // rather than repeated.
    if (!run.bin_name && !run.cct_name) throw NoResultsFile(run.index);
    if (run.bin_name) d.bin = run.bin_path();
    if (run.cct_name) {
        if (run.separate_concentrations()) {
            d.cct = run.cct_path();
        } else {
            d.cct_is_bin = true;
        }
    }
    return d;
}

std::optional<float> last_simulated_minutes(const RunFiles& run) {
    platform::Error error;
    const auto lines = read_lines(run.path_of(std::string(final_state_file)), error);
    if (!lines) return std::nullopt;
    // Starts at 1 to skip the title line; only the first marker line counts, and a bad date there
    // gives none.
    for (std::size_t i = 1; i < lines->size(); ++i) {
        const std::string line = textio::fixed((*lines)[i], 80);
        if (!is_last_date_line(line)) continue;
        float minutes = 0.0f;
        if (read_last_date(line, minutes)) return std::nullopt;
        return minutes;
    }
    return std::nullopt;
}

}  // namespace run

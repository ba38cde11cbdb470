/*
 * Opens each results file of a run once, found by its path, with an engine whose catalogue grows
 * as records are read, so that letters stored in the same file share one file and one pass. Every
 * pass goes through `guarded`, which turns the first unreadable record of a file into a single
 * partial warning naming the letters taken from it. The checks on reaches and Pk read the network
 * of the opened files, and `SharedSeriesRequests` lets curves of one letter at one section share
 * one engine request. A file must come from `for_letter` before `stored` or `request` use it, and
 * `run_all` comes after the requests are added.
 */
#include "cli/open_files.hpp"

#include <algorithm>
#include <limits>

#include "cli/failure.hpp"
#include "cli/numbers.hpp"

namespace cli {

// Only the letter C gets its own refusal when the run has no file for it; any other letter missing
// a path throws `NoResultsFile` naming the index.
RunResultsFile& RunResultsFiles::for_letter(char letter) {
    const std::optional<std::string> path = results_path(run_, letter);
    if (!path) {
        if (letter == 'C')
            refuse("le calcul " + run_.base + " n'a pas de fichier de concentrations (aucune ligne CCT dans " +
                   run_.index + ")");
        throw NoResultsFile(run_.index);
    }
    // Two letters kept in one file resolve to the same path, so the second finds the entry opened
    // for the first and adds its requests to the same engine.
    auto it = std::find_if(files_.begin(), files_.end(), [&](const auto& f) { return f->path == *path; });
    if (it == files_.end()) {
        auto f = std::make_unique<RunResultsFile>();
        f->path = *path;
        // Every record checked whole: a file that stops being readable is told.
        f->file = std::make_unique<results::ResultsFile>(results::ResultsFile::open(
            *path, nullptr, results::Access::chosen, results::RecordReader::Framing::checked));
        f->engine = std::make_unique<results::Engine>(*f->file);
        // The letters met on the way, without holding the pass to the end.
        f->engine->add_catalogue(results::CatalogueScope::records_read);
        files_.push_back(std::move(f));
        // The vector holds `unique_ptr`s, so a later `push_back` that reallocates never moves a
        // `RunResultsFile`; references returned here and the pointers kept by
        // `SharedSeriesRequests` stay valid.
        it = files_.end() - 1;
    }
    RunResultsFile& f = **it;
    // Each letter is kept once, in the order first asked; the warning and `described()` list them
    // from here.
    if (std::find(f.letters.begin(), f.letters.end(), letter) == f.letters.end()) f.letters.push_back(letter);
    return f;
}

template <class Step>
void RunResultsFiles::guarded(RunResultsFile& f, Step step) {
    // The step runs first and the engine is asked afterwards, so a record found unreadable during
    // this step is reported.
    step();
    const auto& unreadable = f.engine->unreadable();
    // `warned` keeps it to one warning per file, even when `run_all` and a later `read_on` both
    // meet the unreadable record.
    if (!unreadable || f.warned) return;
    f.warned = true;
    warnings_.add_partial(unreadable_warning(f.path, f.file->reader().file_size(), *unreadable,
                                             f.engine->catalogue().variables, f.letters));
}

void RunResultsFiles::run_all() {
    for (auto& f : files_) guarded(*f, [&] { f->engine->run(); });
}

const results::VariableSummary* RunResultsFiles::stored(RunResultsFile& f, char letter) {
    // The pass is read on to the end only when it stopped early, so the catalogue searched below
    // covers every whole record of the file.
    if (!f.seen_whole()) guarded(f, [&] { f.engine->read_on(); });
    for (const results::VariableSummary& v : f.engine->catalogue().variables)
        if (v.letter == static_cast<std::uint8_t>(letter)) return &v;
    return nullptr;
}

const results::VariableSummary& RunResultsFiles::require_stored(RunResultsFile& f, char letter) {
    if (const results::VariableSummary* v = stored(f, letter)) return *v;
    // The refusal lists the letters found, joined by ", ", or says that the file has none.
    std::string met;
    for (const results::VariableSummary& v : f.engine->catalogue().variables)
        met += (met.empty() ? "" : ", ") + letter_text(v.letter);
    refuse("la variable " + std::string(1, letter) + " n'a aucun enregistrement dans " + f.path +
           (met.empty() ? " (il n'en a d'aucune variable)" : " (variables presentes : " + met + ")"));
}

void RunResultsFiles::close_all() {
    for (auto& f : files_) f->file->close();
}

std::vector<FileRead> RunResultsFiles::described() const {
    std::vector<FileRead> out;
    // One entry per opened file, in the order the files were first asked for.
    for (const auto& f : files_) out.push_back({f->path, f->file->network().long_dates(), f->letters});
    return out;
}

void check_reach(const RunResultsFile& f, std::int32_t reach) {
    const results::Network net = f.file->network();
    if (!net.has_reach(reach)) {
        refuse("le bief " + std::to_string(reach) + " n'existe pas : le fichier " + f.path + " a " +
               std::to_string(net.reach_count()) + " bief(s)");
    }
}

void check_pk(const RunResultsFile& f, std::int32_t reach, float pk) {
    const results::Network net = f.file->network();
    const auto [first, last] = net.sections_of(reach);
    // An empty range (first after last) would leave no Pk to compare against.
    if (first > last) refuse("le bief " + std::to_string(reach) + " n'a aucune section");
    float low = net.pk(first);
    float high = low;
    // The bounds are the least and greatest Pk of any section, whatever their order: for Pk 10,
    // 12.5 and 11 the range is 10 to 12.5, and 13 is refused.
    for (std::int32_t s = first; s <= last; ++s) {
        low = std::min(low, net.pk(s));
        high = std::max(high, net.pk(s));
    }
    // Written as a negation so that a NaN Pk, for which both comparisons are false, is refused
    // too.
    if (!(pk >= low && pk <= high)) {
        refuse("le Pk " + value_text(pk) + " est hors du bief " + std::to_string(reach) + ", qui va du Pk " +
               value_text(low) + " au Pk " + value_text(high) + " : sa section d'extremite n'est pas le lieu demande");
    }
}

results::Network::Sections reach_sections_alike(const RunResultsFiles& files, std::int32_t reach) {
    // Needs at least one opened file.
    const RunResultsFile& first_file = *files.files().front();
    check_reach(first_file, reach);
    const results::Network net = first_file.file->network();
    const auto sections = net.sections_of(reach);
    // The first file is checked against itself as well. Every other file must give the same
    // section indices and exactly equal Pk at each one.
    for (const auto& f : files.files()) {
        check_reach(*f, reach);
        const results::Network other = f->file->network();
        const auto s = other.sections_of(reach);
        bool same = s.first == sections.first && s.last == sections.last;
        for (std::int32_t k = s.first; same && k <= s.last; ++k) same = other.pk(k) == net.pk(k);
        if (!same)
            refuse("le bief " + std::to_string(reach) + " n'a pas les memes sections dans " + first_file.path +
                   " et dans " + f->path);
    }
    return sections;
}

WindowSeconds window_seconds(const std::optional<double>& from_hours, const std::optional<double>& to_hours) {
    const double forever = std::numeric_limits<double>::infinity();
    // A missing bound becomes an infinity so that no date falls outside it; 5 h gives 18000 s.
    return {from_hours ? *from_hours * 3600.0 : -forever, to_hours ? *to_hours * 3600.0 : forever};
}

std::string window_text(const std::optional<double>& from, const std::optional<double>& to) {
    if (from && to) return "la fenetre de " + double_text(*from) + " h a " + double_text(*to) + " h";
    if (from) return "la fenetre a partir de " + double_text(*from) + " h";
    if (to) return "la fenetre jusqu'a " + double_text(*to) + " h";
    return "le calcul";
}

std::string stored_dates_text(const results::VariableSummary& v) {
    return "de " + double_text(hours_of(v.first)) + " h a " + double_text(hours_of(v.last)) + " h";
}

std::size_t SharedSeriesRequests::request(RunResultsFile& file, char letter, std::int32_t section) {
    // A linear search on file address, letter and section. A repeat returns the earlier index, so
    // the engine reads the series once, over this object's single window.
    for (const Asked& a : asked_)
        if (a.file == &file && a.letter == letter && a.section == section) return a.request;
    const std::size_t r = file.engine->add(results::SeriesRequest{static_cast<std::uint8_t>(letter), section, from_, to_});
    asked_.push_back({&file, letter, section, r});
    return r;
}

}  // namespace cli

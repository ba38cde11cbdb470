// The results files a command reads, each opened once with its engine, so
// that every request on one file is served in one pass; and what the files
// hold, in the words of the command line's messages.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/run_files.hpp"
#include "cli/run_json.hpp"
#include "cli/warnings.hpp"
#include "results/engine.hpp"
#include "results/results_file.hpp"

namespace cli {

// A results file of the run, opened for this call with the engine that
// serves every request on it.
struct RunResultsFile {
    std::string path;
    std::unique_ptr<results::ResultsFile> file;
    std::unique_ptr<results::Engine> engine;
    std::vector<char> letters;  // the letters taken from it, in the order asked
    // The file is readable only up to a record, and the warning is given.
    bool warned = false;
    // Whether the pass has met the end of the file, or of its readable part.
    bool seen_whole() const { return engine->finished(); }
};

class RunResultsFiles {
public:
    RunResultsFiles(const RunFiles& run, Warnings& warnings) : run_(run), warnings_(warnings) {}
    // The file that holds `letter`, opened on first use (header read).
    RunResultsFile& for_letter(char letter);
    // One pass over each file. A record that cannot be read (the file cut
    // inside it, or damaged) ends the pass there, with a warning and status 4:
    // what was read whole stays.
    void run_all();
    // What the whole file holds of a letter: none when it has no record of it
    // (up to its last whole record). The pass reads on to the end of the file
    // first when it stopped before.
    const results::VariableSummary* stored(RunResultsFile& f, char letter);
    // The same, refused (status 1) when the file has no record of the letter,
    // the refusal naming the letters it has.
    const results::VariableSummary& require_stored(RunResultsFile& f, char letter);
    void close_all();
    std::vector<FileRead> described() const;
    const std::vector<std::unique_ptr<RunResultsFile>>& files() const { return files_; }

private:
    template <class Step>
    void guarded(RunResultsFile& f, Step step);
    const RunFiles& run_;
    Warnings& warnings_;
    std::vector<std::unique_ptr<RunResultsFile>> files_;
};

// Curves of one letter at one section of one file share one series request
// of that file's engine, all over the same window (seconds).
class SharedSeriesRequests {
public:
    SharedSeriesRequests(double from, double to) : from_(from), to_(to) {}
    // The request for the curve, added to the file's engine when it is the first.
    std::size_t request(RunResultsFile& file, char letter, std::int32_t section);

private:
    struct Asked {
        RunResultsFile* file;
        char letter;
        std::int32_t section;
        std::size_t request;
    };
    double from_, to_;
    std::vector<Asked> asked_;
};

// A reach the network does not have is refused (status 1).
void check_reach(const RunResultsFile& f, std::int32_t reach);
// A Pk outside the reach's range of Pk is refused (status 1): its nearest
// section would be an end of the reach, not the place asked.
void check_pk(const RunResultsFile& f, std::int32_t reach, float pk);

// The sections of a reach, refused (status 1) when a file read does not
// have the reach or describes it otherwise than the first file.
results::Network::Sections reach_sections_alike(const RunResultsFiles& files, std::int32_t reach);

// The window asked, in seconds: the whole run where a bound is not given.
struct WindowSeconds {
    double from;
    double to;
};
WindowSeconds window_seconds(const std::optional<double>& from_hours, const std::optional<double>& to_hours);

// "la fenetre de 5 h a 6 h", "la fenetre a partir de 5 h", "le calcul".
std::string window_text(const std::optional<double>& from_hours, const std::optional<double>& to_hours);
// "de 0 h a 48 h": the first and the last stored date of a variable.
std::string stored_dates_text(const results::VariableSummary& v);

}  // namespace cli

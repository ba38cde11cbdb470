// The files of a run, found from BASE: the index BASE.REP, the results file
// named on its last BIN line (and the concentrations file on its last CCT
// line), the final-state file Rivo_fin.ini. BASE may carry a directory: the
// index, the files it names and Rivo_fin.ini are looked up in that directory.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.hpp"

namespace run {

struct RunFiles {
    std::string base;    // as given
    std::string folder;  // the directory part of BASE with its separator ("" for the current directory)
    std::string index;   // BASE.REP, as opened
    // The names of the last BIN and CCT lines, as the index gives them, and
    // the paths they are opened at.
    std::optional<std::string> bin_name;
    std::optional<std::string> cct_name;
    std::string bin_path() const { return path_of(*bin_name); }
    std::string cct_path() const { return path_of(*cct_name); }
    std::string path_of(const std::string& name) const;
    // Whether the concentrations are in a file of their own (not the BIN one).
    bool separate_concentrations() const;
};

// A text file of the run (its index) that cannot be read.
struct RunFileUnreadable : std::runtime_error {
    RunFileUnreadable(std::string f, platform::Error why)
        : std::runtime_error(why.text), file(std::move(f)), error(std::move(why)) {}
    std::string file;
    platform::Error error;
};

// The index names no results file on a BIN line.
struct NoResultsFile : std::runtime_error {
    explicit NoResultsFile(std::string index_file)
        : std::runtime_error("no results file named"), index(std::move(index_file)) {}
    std::string index;
};

// Reads the index. Throws RunFileUnreadable when it cannot be read.
RunFiles find_run(const std::string& base);

// BASE as given to the command line: the name of the index itself
// (crue.REP) stands for its base (crue), unless a crue.REP.REP is there.
std::string base_of(const std::string& given);

// Every file of the run, whether a command reads it or not: the index,
// Rivo_fin.ini, and each file named on a BIN or CCT line of the index (none
// when the index cannot be read). Paths as they would be opened.
std::vector<std::string> files_of_run(const std::string& base);

// The results file of a variable letter. None when the index names none.
std::optional<std::string> results_path(const RunFiles& run, char letter);

// The results files a description of the run covers: the BIN file, and the
// CCT file when it is another one. Throws NoResultsFile when the index names
// neither.
struct DescribedFiles {
    std::optional<std::string> bin;
    std::optional<std::string> cct;  // another file than bin
    bool cct_is_bin = false;
};
DescribedFiles described_files(const RunFiles& run);

// The last simulated date of the run, in minutes, from Rivo_fin.ini beside the
// index: none when the file is missing or holds no readable date.
std::optional<float> last_simulated_minutes(const RunFiles& run);

}  // namespace run

// The files of a run, found from BASE: the index BASE.REP, the results file
// named on its last BIN line (and the concentrations file on its last CCT
// line), the final-state file Rivo_fin.ini (which info describes). BASE may
// carry a directory: the index, the files it names and Rivo_fin.ini are
// looked up in that directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cli {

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

// Reads the index. Throws RunFileUnreadable when it cannot be read.
RunFiles find_run(const std::string& base);

// BASE as the command line takes it: the name of the index itself
// (crue.REP) stands for its base (crue), unless a crue.REP.REP is there.
std::string base_of(const std::string& given);

// Every file of the run, whether a command reads it or not: the index,
// Rivo_fin.ini, and each file named on a BIN or CCT line of the index (none
// when the index cannot be read). Paths as they would be opened.
std::vector<std::string> files_of_run(const std::string& base);

// The results file of a variable letter: the CCT file for C, the BIN file
// otherwise. None when the index names none.
std::optional<std::string> results_path(const RunFiles& run, char letter);

// The last simulated date of the run, in minutes, from Rivo_fin.ini beside the
// index: none when the file is missing or holds no readable date.
std::optional<float> last_simulated_minutes(const RunFiles& run);

// The lines of a text file (line ends LF, CR or CR LF); none with `error` set
// (in the command line's words) when it cannot be opened or read.
std::optional<std::vector<std::string>> read_lines(const std::string& path, std::string& error);
// The same from an open stream (standard input), read to its end.
std::optional<std::vector<std::string>> read_lines(std::intptr_t handle, std::string& error);

}  // namespace cli

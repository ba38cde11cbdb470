// The index of a run (BASE.REP): the lines that name its results files.
#pragma once

#include <optional>
#include <string_view>

namespace run {

inline constexpr std::string_view index_suffix = ".REP";

// A line of an index that names a results file: "BIN"/"bin" (every variable
// but C) or "CCT"/"cct" (concentrations) in columns 1 to 3, the name from
// column 5 to the last non-blank character (empty when there is none). The
// last such line of each kind is the one that counts.
struct IndexLine {
    bool concentrations = false;
    std::string_view name;
};
std::optional<IndexLine> index_line(std::string_view line);

// Whether a variable is stored in the file of the CCT line (the
// concentrations, C) rather than in the file of the BIN line.
inline bool in_concentrations_file(char letter) { return letter == 'C'; }

}  // namespace run

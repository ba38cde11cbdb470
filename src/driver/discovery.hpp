#pragma once

#include <optional>
#include <string_view>

#include "driver/request.hpp"
#include "textio/fields_in.hpp"

namespace driver {

// Takes the results file name from the last matching line of the run index
// file `req.fichier`: "BIN"/"bin" lines, or "CCT"/"cct" lines for the letter C.
void find_results_file(Request& req);

// A line of a run index file that names a results file: "BIN"/"bin" (every
// variable but C) or "CCT"/"cct" (concentrations) in columns 1 to 3, the name
// from column 5 to the last non-blank character (empty when there is none).
struct IndexLine {
    bool concentrations = false;
    std::string_view name;
};
std::optional<IndexLine> index_line(std::string_view line);

// Bounds the profile date `req.temps` by the last simulated date of the
// final-state file "Rivo_fin.ini".
void bound_by_last_date(Request& req);

// The final-state file of a run. Its first line is the run's title; the last
// simulated date, in minutes, is on the first line after it that starts with
// the marker, in columns 21 to 30 (f10.0).
inline constexpr std::string_view final_state_file = "Rivo_fin.ini";
// Whether a line, taken as 80 characters, carries the last simulated date.
bool is_last_date_line(std::string_view line80);
// The date of such a line in minutes; the reason of the failed read otherwise.
textio::ReadReason read_last_date(std::string_view line80, float& minutes);

}  // namespace driver

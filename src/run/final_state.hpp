// The final-state file of a run. Its first line is the run's title; the last
// simulated date, in minutes, is on the first line after it that starts with
// the marker, in columns 21 to 30 (f10.0).
#pragma once

#include <string_view>

#include "textio/fields_in.hpp"

namespace run {

inline constexpr std::string_view final_state_file = "Rivo_fin.ini";

// Whether a line, taken as 80 characters, carries the last simulated date.
bool is_last_date_line(std::string_view line80);
// The date of such a line in minutes; the reason of the failed read otherwise.
textio::ReadReason read_last_date(std::string_view line80, float& minutes);

}  // namespace run

// What the NetCDF datasets of series and profile share: the global
// attributes that say where the data comes from, the attributes of a
// variable letter, the fill values of empty cells and the time variables.
#pragma once

#include <string>
#include <vector>

#include "cli/cf_dataset.hpp"
#include "cli/open_files.hpp"

namespace cli {

// The library's default fill values, which no stored value is expected to
// take: NaN is a value a run may store, not an empty cell.
inline constexpr float cf_fill_float = 9.9692099683868690e+36f;
inline constexpr double cf_fill_double = 9.9692099683868690e+36;
inline constexpr std::int32_t cf_fill_int = -2147483647;

// Conventions, title, source (the tool and its version), history (the call
// as typed) and the names of the results files read.
std::vector<CfAttribute> cf_global_attributes(const std::string& title, const RunFiles& run,
                                              const RunResultsFiles& files);

// standard_name where the conventions have one, long_name, and units where
// the letter has one (never a guessed one).
std::vector<CfAttribute> cf_letter_attributes(char letter);

// A variable of dates in hours since the run's time 0, `time_units` as
// the calendar writes them ("hours since 2024-01-15 06:00:00").
CfVariable cf_time_variable(const std::string& name, std::vector<std::string> dimensions,
                            const std::string& long_name, const std::string& time_units, std::vector<double> hours);

}  // namespace cli

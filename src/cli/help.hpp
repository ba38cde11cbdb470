// The French help texts of the command line.
#pragma once

namespace cli {

extern const char* const series_help;
extern const char* const profile_help;
extern const char* const info_help;
extern const char* const compare_help;
extern const char* const skill_help;

}  // namespace cli

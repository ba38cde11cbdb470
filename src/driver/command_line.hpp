#pragma once

#include <string>
#include <vector>

namespace driver {

inline constexpr const char* version = "1.0.0";

// Runs what the command line asks: the dialogue when it is empty, otherwise
// --info BASE, --help or --version. Ends by returning (normal end) or by
// throwing a textio::Ending.
void command_line(const std::vector<std::string>& args);

}  // namespace driver

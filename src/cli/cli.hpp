// The command line for scripts: one command (series, profile, info) and its
// options.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Whether an argument names a command of the command line (a row of its
// table of commands).
bool is_command(const std::string& argument);

// Runs the command args[0] (is_command) with its options and returns the exit
// status.
int run(const std::vector<std::string>& args);

}  // namespace cli

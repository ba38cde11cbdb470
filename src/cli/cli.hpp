// The command line: subcommands series, profile and info for scripts, and the
// options the tool has always had (--info BASE, --help, --version).
#pragma once

#include <string>
#include <vector>

namespace cli {

// Runs what the arguments ask (at least one) and returns the exit status:
// args[0] is the command, or else one of the options the tool has always had.
// --info ends as it always has, by throwing a textio::Ending; --help and
// --version write through the console units, which the caller flushes.
int run(const std::vector<std::string>& args);

}  // namespace cli

// The options the tool has always had, given without a command: --info BASE,
// --help and --version. They end as the dialogue ends (a textio::Ending, its
// lines ended with CR LF), a mistake among them with status 2.
#pragma once

#include <string>
#include <vector>

namespace driver {

// Does what the arguments (at least one) ask, then throws the ending.
[[noreturn]] void legacy_options(const std::vector<std::string>& args);

}  // namespace driver

// The options the tool has always had, given without a command: --info BASE,
// --help, --version, and their mistakes, ending as they always have.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Runs them; the status of the call. Ends by throwing a textio::Ending as the
// dialogue does; --help and --version write through the console units.
int legacy_options(const std::vector<std::string>& args);

// A mistake on them: told with CR LF lines and the legacy stop for usage.
[[noreturn]] void top_level_mistake(const std::string& what);

}  // namespace cli

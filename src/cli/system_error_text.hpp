// The system's failures in the command line's messages: the common ones in
// French, the others in the system's own words.
#pragma once

#include <string>

#include "platform/platform.hpp"

namespace cli {

std::string french_text(const platform::Error& error);
std::string french_text(platform::ErrorKind kind, const std::string& system_text);

}  // namespace cli

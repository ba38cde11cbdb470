// --info BASE: the catalogue of the run in the dialogue's lines, ending the
// way the tool has always ended on the run's files (stops 998 and 999,
// failure reports, refusals): throws textio::Ending on a failure.
#pragma once

#include <string>

namespace driver {

void legacy_info(const std::string& base);

}  // namespace driver

// The document of info --json: what each results file of the run holds,
// every record checked whole (a file readable only up to a record is
// described up to its last whole record, with a partial warning).
#pragma once

#include <string>

#include "cli/run_files.hpp"
#include "cli/warnings.hpp"

namespace cli {

std::string info_json(const RunFiles& run, Warnings& warnings);

}  // namespace cli

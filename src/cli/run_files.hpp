// The run's files as the command line names them.
#pragma once

#include "run/run_files.hpp"

namespace cli {

using run::base_of;
using run::files_of_run;
using run::find_run;
using run::results_path;
using run::RunFiles;

}  // namespace cli

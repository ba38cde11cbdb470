// What every call on a run shares: the run's files found from its base, the
// results files opened with their engines, and the warnings gathered.
#pragma once

#include <string>

#include <pybind11/pybind11.h>

#include "cli/open_files.hpp"
#include "cli/run_files.hpp"
#include "cli/warnings.hpp"

namespace rododori_python {

struct Call {
    explicit Call(const std::string& base);
    cli::RunFiles run;
    cli::Warnings warnings;
    cli::RunResultsFiles files;
};

// The warnings as a list of (text, partial): a partial one says that a
// results file ends inside a record.
pybind11::list warnings_of(const cli::Warnings& warnings);

}  // namespace rododori_python

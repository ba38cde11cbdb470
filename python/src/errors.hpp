// The failures of the engine and of the run's files as the package's
// exceptions, with the French message of the command line.
#pragma once

#include <pybind11/pybind11.h>

namespace rododori_python {

// Turns what the engine, the run's files and the command line's checks throw
// into rododori.RunNotFound, CorruptResults, RequestRefused or BadArgument.
void register_errors();

}  // namespace rododori_python

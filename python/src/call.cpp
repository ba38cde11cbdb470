/*
 * Builds the state that each call on a run shares, and gives its warnings to Python.
 */
#include "call.hpp"

namespace py = pybind11;

namespace rododori_python {

// Members are built in declaration order, so run and warnings exist before files takes them.
Call::Call(const std::string& base) : run(cli::find_run(cli::base_of(base))), files(run, warnings) {}

py::list warnings_of(const cli::Warnings& warnings) {
    py::list out;
    for (std::size_t i = 0; i < warnings.lines().size(); ++i)
        out.append(py::make_tuple(warnings.lines()[i], warnings.partial_line(i)));
    return out;
}

}  // namespace rododori_python

// The catalogue of the run, as info --json gives it.
#include <pybind11/pybind11.h>

#include "bindings.hpp"
#include "call.hpp"
#include "cli/info_json.hpp"

namespace py = pybind11;

namespace rododori_python {

void bind_info(py::module_& m) {
    m.def(
        "info_json",
        [](const std::string& base) {
            std::string text;
            cli::Warnings warnings;
            {
                // The run is found and its document built with the interpreter released; a run not
                // found throws out of this block to the registered translator, and the warnings
                // are converted only once the interpreter is held again.
                py::gil_scoped_release released;
                text = cli::info_json(cli::find_run(cli::base_of(base)), warnings);
            }
            return py::make_tuple(text, warnings_of(warnings));
        },
        py::arg("base"), "The document of info --json, and the warnings as (text, partial).");
}

}  // namespace rododori_python

// rododori._rododori: the engine for the Python package. Each function reads
// what it is asked in one pass of each results file, with the interpreter
// released, and gives back numpy arrays that own the engine's vectors.
#include <pybind11/pybind11.h>

#include "bindings.hpp"
#include "errors.hpp"
#include "words/version.hpp"

PYBIND11_MODULE(_rododori, m) {
    m.doc() = "The extraction engine of rododori.";
    m.attr("version") = words::version;
    rododori_python::register_errors();
    rododori_python::bind_network(m);
    rododori_python::bind_info(m);
    rododori_python::bind_series(m);
    rododori_python::bind_profile(m);
    rododori_python::bind_skill(m);
    rododori_python::bind_compare(m);
}

// The functions of the extension, one file each.
#pragma once

#include <pybind11/pybind11.h>

namespace rododori_python {

void bind_network(pybind11::module_& m);
void bind_info(pybind11::module_& m);
void bind_series(pybind11::module_& m);
void bind_profile(pybind11::module_& m);
void bind_skill(pybind11::module_& m);
void bind_compare(pybind11::module_& m);

}  // namespace rododori_python

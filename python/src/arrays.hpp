// Numpy arrays over vectors the engine filled: the array takes the vector
// over (a capsule frees it with the array), no value is copied.
#pragma once

#include <utility>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

namespace rododori_python {

template <class T>
pybind11::array_t<T> array_of(std::vector<T>&& values, std::vector<pybind11::ssize_t> shape) {
    auto* owner = new std::vector<T>(std::move(values));
    const pybind11::capsule free_with_array(owner, [](void* p) { delete static_cast<std::vector<T>*>(p); });
    return pybind11::array_t<T>(std::move(shape), owner->data(), free_with_array);
}

template <class T>
pybind11::array_t<T> array_of(std::vector<T>&& values) {
    const auto n = static_cast<pybind11::ssize_t>(values.size());
    return array_of(std::move(values), {n});
}

}  // namespace rododori_python

// A NetCDF dataset as the commands describe it, before any library is
// involved: dimensions, global attributes and variables with their values,
// in the order they are to be written. The commands fill one; the NetCDF
// writer turns it into a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace cli {

// An attribute's value: a text, or one number of the variable's type (a
// _FillValue must have its variable's type).
using CfValue = std::variant<std::string, std::int32_t, float, double>;

struct CfAttribute {
    std::string name;
    CfValue value;
};

// The values of a variable, laid out along its dimensions, the last varying
// fastest; a text variable holds one string per cell.
using CfValues = std::variant<std::vector<std::int32_t>, std::vector<float>, std::vector<double>,
                              std::vector<std::string>>;

// Puts one slab of a variable: the cells at index `first` of its first
// dimension, laid out along the others.
using CfSlabPut = std::function<void(std::size_t first, const std::vector<float>& cells)>;

struct CfVariable {
    std::string name;
    std::vector<std::string> dimensions;  // none: a scalar
    std::vector<CfAttribute> attributes;
    CfValues values;
    // Values of single precision too many to hold at once beside the curves
    // they come from: made slab by slab while the file is written, by calls of
    // `put` (any slab not put holds the fill value). `values` is then empty.
    std::function<void(const CfSlabPut& put)> float_slabs = {};
};

struct CfDataset {
    std::vector<std::pair<std::string, std::size_t>> dimensions;
    std::vector<CfAttribute> attributes;
    std::vector<CfVariable> variables;
};

}  // namespace cli

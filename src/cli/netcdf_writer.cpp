// The dataset of a command into a NetCDF-4 file, with the NetCDF library.
#include "cli/netcdf_writer.hpp"

#include <map>
#include <stdexcept>
#include <type_traits>

#include "cli/failure.hpp"
#include "cli/netcdf_file.hpp"

namespace cli {

namespace {

nc_type type_of(const CfValues& values) {
    switch (values.index()) {
        case 0: return NC_INT;
        case 1: return NC_FLOAT;
        case 2: return NC_DOUBLE;
        default: return NC_STRING;
    }
}

void put_attribute(NetcdfFile& file, int variable, const CfAttribute& a) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                file.put_text(variable, a.name, v);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                file.put_int(variable, a.name, v);
            } else if constexpr (std::is_same_v<T, float>) {
                file.put_float(variable, a.name, v);
            } else {
                file.put_double(variable, a.name, v);
            }
        },
        a.value);
}

std::size_t cells_of(const std::vector<std::size_t>& lengths) {
    std::size_t n = 1;
    for (std::size_t l : lengths) n *= l;
    return n;
}

}  // namespace

bool netcdf_built() { return true; }

std::string netcdf_bytes(const CfDataset& dataset, const std::string& path) {
    NetcdfFile file(path);
    std::map<std::string, std::pair<int, std::size_t>> dimensions;
    for (const auto& [name, length] : dataset.dimensions)
        dimensions[name] = {file.define_dimension(name, length), length};
    for (const CfAttribute& a : dataset.attributes) put_attribute(file, NetcdfFile::global, a);

    struct Defined {
        int id;
        std::vector<std::size_t> lengths;
    };
    std::vector<Defined> defined;
    for (const CfVariable& v : dataset.variables) {
        Defined d{0, {}};
        std::vector<int> ids;
        for (const std::string& name : v.dimensions) {
            const auto found = dimensions.find(name);
            if (found == dimensions.end())
                throw std::logic_error("variable " + v.name + " on an undefined dimension " + name);
            ids.push_back(found->second.first);
            d.lengths.push_back(found->second.second);
        }
        if (std::visit([](const auto& values) { return values.size(); }, v.values) != cells_of(d.lengths))
            throw std::logic_error("variable " + v.name + " does not fill its dimensions");
        d.id = file.define_variable(v.name, type_of(v.values), ids);
        for (const CfAttribute& a : v.attributes) put_attribute(file, d.id, a);
        defined.push_back(std::move(d));
    }
    file.end_definitions();
    for (std::size_t i = 0; i < dataset.variables.size(); ++i) {
        const Defined& d = defined[i];
        std::visit(
            [&](const auto& values) {
                using T = std::decay_t<decltype(values)>;
                if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                    file.put_values(d.id, d.lengths, values);
                } else {
                    file.put_values(d.id, d.lengths, values.data());
                }
            },
            dataset.variables[i].values);
    }
    return file.close_to_bytes();
}

}  // namespace cli

// The dataset of a command into a NetCDF-4 file, with the NetCDF library.
#include "cli/netcdf_writer.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <type_traits>

#include "cli/failure.hpp"
#include "cli/netcdf_file.hpp"
#include "cli/output.hpp"
#include "cli/system_error_text.hpp"
#include "platform/platform.hpp"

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

namespace {

// Defines the dataset's dimensions, attributes and variables in the file,
// then puts their values.
void fill(NetcdfFile& file, const CfDataset& dataset) {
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
        const std::size_t held = std::visit([](const auto& values) { return values.size(); }, v.values);
        if (v.float_slabs ? held != 0 || d.lengths.empty() || v.values.index() != 1 : held != cells_of(d.lengths))
            throw std::logic_error("variable " + v.name + " does not fill its dimensions");
        d.id = file.define_variable(v.name, type_of(v.values), ids);
        for (const CfAttribute& a : v.attributes) put_attribute(file, d.id, a);
        defined.push_back(std::move(d));
    }
    file.end_definitions();
    for (std::size_t i = 0; i < dataset.variables.size(); ++i) {
        const Defined& d = defined[i];
        const CfVariable& v = dataset.variables[i];
        if (v.float_slabs) {
            const std::size_t cells = cells_of(d.lengths) / std::max<std::size_t>(d.lengths.front(), 1);
            v.float_slabs([&](std::size_t first, const std::vector<float>& slab) {
                if (first >= d.lengths.front() || slab.size() != cells)
                    throw std::logic_error("a slab that does not fit variable " + v.name);
                file.put_slab(d.id, d.lengths, first, slab.data());
            });
            continue;
        }
        std::visit(
            [&](const auto& values) {
                using T = std::decay_t<decltype(values)>;
                if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                    file.put_values(d.id, d.lengths, values);
                } else {
                    file.put_values(d.id, d.lengths, values.data());
                }
            },
            v.values);
    }
}

// A temporary file that is removed unless it has taken the place of its file.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string name) : name_(std::move(name)) {}
    ~TemporaryFile() { (void)discard(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& name() const { return name_; }

    // Hands the file to the device, so that a failure the system meets only
    // then is told and leaves the older file, then puts it in the place of `path`.
    void replace(const std::string& path) {
        platform::Error error;
        const platform::Handle handle = platform::open_update(name_, error);
        if (handle == platform::invalid_handle) file_failure("ecriture impossible dans le fichier " + path + " : " + french_text(error));
        const bool flushed = platform::flush_to_disk(handle, error);
        platform::Error closing;
        const bool closed = platform::close(handle, closing);
        if (!flushed) file_failure("ecriture impossible dans le fichier " + path + " : " + french_text(error));
        if (!closed) file_failure("ecriture impossible dans le fichier " + path + " : " + french_text(closing));
        if (!platform::replace_file(name_, path, error))
            file_failure("impossible de remplacer le fichier " + path + " : " + french_text(error));
        name_.clear();
    }

    // Removes the file; the text to add to a failure when it stays.
    std::string discard() {
        if (name_.empty()) return "";
        const std::string name = std::move(name_);
        name_.clear();
        platform::Error error;
        if (platform::remove_file(name, error)) return "";
        return " (le fichier temporaire " + name + " reste : " + french_text(error) + ")";
    }

private:
    std::string name_;
};

}  // namespace

void write_netcdf(const CfDataset& dataset, const std::string& path) {
    // The library seeks back into what it has written: a device is given the
    // file made whole in memory.
    if (platform::kind_of(path) == platform::NameKind::other) {
        write_output(path, netcdf_bytes(dataset, path));
        return;
    }
    TemporaryFile temporary(create_temporary_beside(path));
    try {
        {
            NetcdfFile file(path, temporary.name());
            fill(file, dataset);
            file.close();
        }
        temporary.replace(path);
    } catch (const Failure& f) {
        // The library has let go of the file: it is removed now, or named.
        throw Failure(f.status, f.what() + temporary.discard(), f.help);
    }
}

std::string netcdf_bytes(const CfDataset& dataset, const std::string& path) {
    NetcdfFile file(path);
    fill(file, dataset);
    return file.close_to_bytes();
}

}  // namespace cli

/*
 * Wraps one NetCDF-4 dataset handle. The constructors create it in memory or at a path. The
 * dimension, variable and attribute calls run in define mode; end_definitions switches to data
 * mode for put_values and put_slab; close or close_to_bytes ends it. Every library status passes
 * through check, which turns a failure into file_failure naming the file and the step being done.
 */
#include "cli/netcdf_file.hpp"

#include <cstdlib>

#include <netcdf_mem.h>

#include "cli/failure.hpp"

namespace cli {

namespace {

std::vector<std::size_t> origin_of(const std::vector<std::size_t>& lengths) {
    return std::vector<std::size_t>(lengths.size(), 0);
}

// True when any dimension has length 0: the variable then has no cells, and the writes return
// before calling the library. No dimensions at all (a scalar) gives false.
bool holds_nothing(const std::vector<std::size_t>& lengths) {
    for (std::size_t n : lengths)
        if (n == 0) return true;
    return false;
}

}  // namespace

NetcdfFile::NetcdfFile(std::string name) : name_(std::move(name)) {
    // open_ is set only once creation has succeeded, so a failed creation is never aborted.
    check(nc_create_mem(name_.c_str(), NC_NETCDF4, 0, &id_), "creation");
    open_ = true;
}

NetcdfFile::NetcdfFile(std::string name, const std::string& path) : name_(std::move(name)) {
    // NC_CLOBBER makes the creation write over any file already at `path`.
    check(nc_create(path.c_str(), NC_NETCDF4 | NC_CLOBBER, &id_), "creation");
    open_ = true;
}

NetcdfFile::~NetcdfFile() {
    // Discards a file that is still open; the status is ignored because a destructor must not
    // throw.
    if (open_) (void)nc_abort(id_);
}

void NetcdfFile::check(int status, const std::string& doing) const {
    if (status == NC_NOERR) return;
    file_failure("ecriture impossible du fichier NetCDF " + name_ + " (" + doing + ") : " + nc_strerror(status));
}

int NetcdfFile::define_dimension(const std::string& name, std::size_t length) {
    int dimension = -1;
    check(nc_def_dim(id_, name.c_str(), length, &dimension), "dimension " + name);
    return dimension;
}

int NetcdfFile::define_variable(const std::string& name, nc_type type, const std::vector<int>& dimensions) {
    int variable = -1;
    check(nc_def_var(id_, name.c_str(), type, static_cast<int>(dimensions.size()), dimensions.data(), &variable),
          "variable " + name);
    return variable;
}

void NetcdfFile::put_text(int variable, const std::string& name, const std::string& text) {
    check(nc_put_att_text(id_, variable, name.c_str(), text.size(), text.data()), "attribut " + name);
}

void NetcdfFile::put_int(int variable, const std::string& name, std::int32_t value) {
    check(nc_put_att_int(id_, variable, name.c_str(), NC_INT, 1, &value), "attribut " + name);
}

void NetcdfFile::put_float(int variable, const std::string& name, float value) {
    check(nc_put_att_float(id_, variable, name.c_str(), NC_FLOAT, 1, &value), "attribut " + name);
}

void NetcdfFile::put_double(int variable, const std::string& name, double value) {
    check(nc_put_att_double(id_, variable, name.c_str(), NC_DOUBLE, 1, &value), "attribut " + name);
}

void NetcdfFile::end_definitions() { check(nc_enddef(id_), "fin des definitions"); }

// Writes from the origin with counts equal to `lengths`, so `values` must hold their product of
// cells, with the first dimension varying slowest.
void NetcdfFile::put_values(int variable, const std::vector<std::size_t>& lengths, const std::int32_t* values) {
    if (holds_nothing(lengths)) return;
    const std::vector<std::size_t> start = origin_of(lengths);
    check(nc_put_vara_int(id_, variable, start.data(), lengths.data(), values), "valeurs");
}

void NetcdfFile::put_values(int variable, const std::vector<std::size_t>& lengths, const float* values) {
    if (holds_nothing(lengths)) return;
    const std::vector<std::size_t> start = origin_of(lengths);
    check(nc_put_vara_float(id_, variable, start.data(), lengths.data(), values), "valeurs");
}

void NetcdfFile::put_values(int variable, const std::vector<std::size_t>& lengths, const double* values) {
    if (holds_nothing(lengths)) return;
    const std::vector<std::size_t> start = origin_of(lengths);
    check(nc_put_vara_double(id_, variable, start.data(), lengths.data(), values), "valeurs");
}

void NetcdfFile::put_values(int variable, const std::vector<std::size_t>& lengths,
                            const std::vector<std::string>& values) {
    if (holds_nothing(lengths)) return;
    std::vector<const char*> texts;
    texts.reserve(values.size());
    // The pointers stay valid while `values` lives, which covers the call below.
    for (const std::string& v : values) texts.push_back(v.c_str());
    const std::vector<std::size_t> start = origin_of(lengths);
    check(nc_put_vara_string(id_, variable, start.data(), lengths.data(), texts.data()), "valeurs");
}

void NetcdfFile::put_slab(int variable, const std::vector<std::size_t>& lengths, std::size_t first,
                          const float* values) {
    if (holds_nothing(lengths)) return;
    std::vector<std::size_t> start = origin_of(lengths);
    std::vector<std::size_t> count = lengths;
    // Count is 1 on the first dimension and the full length on the others. For lengths {10, 3, 4}
    // and first 7, the 12 values fill index 7. `lengths` must not be empty.
    start.front() = first;
    count.front() = 1;
    check(nc_put_vara_float(id_, variable, start.data(), count.data(), values), "valeurs");
}

void NetcdfFile::close() {
    // Cleared before the close, so a failed close is not followed by nc_abort in the destructor.
    open_ = false;
    check(nc_close(id_), "fermeture");
}

std::string NetcdfFile::close_to_bytes() {
    NC_memio memory{};
    open_ = false;
    check(nc_close_memio(id_, &memory), "fermeture");
    // The library allocated the image; it is copied, then released with std::free. When there is
    // no memory, the result is an empty string.
    if (memory.memory == nullptr) return {};
    std::string bytes(static_cast<const char*>(memory.memory), memory.size);
    std::free(memory.memory);
    return bytes;
}

}  // namespace cli

// A NetCDF-4 file made through the NetCDF C library, on the disk or in
// memory: every call's status is checked, a failure is a Failure with status
// 3 naming what was being done, and a file not closed is abandoned by its
// destructor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <netcdf.h>

namespace cli {

class NetcdfFile {
public:
    // A file made in memory (close_to_bytes), `name` in messages.
    explicit NetcdfFile(std::string name);
    // A file written at `path` as it is made, over whatever file is there
    // (close), `name` in messages.
    NetcdfFile(std::string name, const std::string& path);
    ~NetcdfFile();
    NetcdfFile(const NetcdfFile&) = delete;
    NetcdfFile& operator=(const NetcdfFile&) = delete;

    static constexpr int global = NC_GLOBAL;

    int define_dimension(const std::string& name, std::size_t length);
    int define_variable(const std::string& name, nc_type type, const std::vector<int>& dimensions);

    void put_text(int variable, const std::string& name, const std::string& text);
    void put_int(int variable, const std::string& name, std::int32_t value);
    void put_float(int variable, const std::string& name, float value);
    void put_double(int variable, const std::string& name, double value);

    // Leaves define mode: what follows writes values.
    void end_definitions();

    // The whole of a variable whose dimensions have these lengths.
    void put_values(int variable, const std::vector<std::size_t>& lengths, const std::int32_t* values);
    void put_values(int variable, const std::vector<std::size_t>& lengths, const float* values);
    void put_values(int variable, const std::vector<std::size_t>& lengths, const double* values);
    void put_values(int variable, const std::vector<std::size_t>& lengths, const std::vector<std::string>& values);

    // The cells at index `first` of the first dimension of a variable whose
    // dimensions have these lengths.
    void put_slab(int variable, const std::vector<std::size_t>& lengths, std::size_t first, const float* values);

    // Closes the file made in memory and gives its bytes.
    std::string close_to_bytes();
    // Closes the file made on the disk: all of it is written.
    void close();

private:
    // A Failure (status 3) when `status` is not NC_NOERR.
    void check(int status, const std::string& doing) const;
    std::string name_;
    int id_ = -1;
    bool open_ = false;
};

}  // namespace cli

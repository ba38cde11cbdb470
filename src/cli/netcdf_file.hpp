// A NetCDF-4 file made in memory through the NetCDF C library: every call's
// status is checked, a failure is a Failure with status 3 naming what was
// being done, and a file not closed is abandoned by its destructor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <netcdf.h>

namespace cli {

class NetcdfFile {
public:
    // The file that netcdf_bytes will name in its messages.
    explicit NetcdfFile(std::string name);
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

    // Closes the file and gives its bytes.
    std::string close_to_bytes();

private:
    // A Failure (status 3) when `status` is not NC_NOERR.
    void check(int status, const std::string& doing) const;
    std::string name_;
    int id_ = -1;
    bool open_ = false;
};

}  // namespace cli

// A dataset written by the NetCDF writer and read back through the library:
// every type of value and attribute, scalars and empty dimensions; a name the
// library refuses is a failure with status 3 naming what was being done.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <netcdf.h>
#include <netcdf_mem.h>

#include "cli/cf_common.hpp"
#include "cli/failure.hpp"
#include "cli/netcdf_writer.hpp"

namespace {

// A file's bytes opened in memory, closed at the end.
class ReadBack {
public:
    explicit ReadBack(std::string bytes) : bytes_(std::move(bytes)) {
        EXPECT_EQ(nc_open_mem("test.nc", NC_NOWRITE, bytes_.size(), bytes_.data(), &id_), NC_NOERR);
    }
    ~ReadBack() { nc_close(id_); }
    int var(const char* name) const {
        int v = -1;
        EXPECT_EQ(nc_inq_varid(id_, name, &v), NC_NOERR) << name;
        return v;
    }
    std::size_t dim(const char* name) const {
        int d = -1;
        std::size_t n = 0;
        EXPECT_EQ(nc_inq_dimid(id_, name, &d), NC_NOERR) << name;
        EXPECT_EQ(nc_inq_dimlen(id_, d, &n), NC_NOERR);
        return n;
    }
    std::string text(int var, const char* name) const {
        std::size_t n = 0;
        if (nc_inq_attlen(id_, var, name, &n) != NC_NOERR) return "<none>";
        std::string t(n, '\0');
        EXPECT_EQ(nc_get_att_text(id_, var, name, t.data()), NC_NOERR);
        return t;
    }
    int id() const { return id_; }

private:
    std::string bytes_;
    int id_ = -1;
};

cli::CfDataset sample() {
    cli::CfDataset d;
    d.dimensions = {{"station", 2}, {"time", 3}, {"none", 0}};
    d.attributes = {{"Conventions", std::string("CF-1.8")}, {"count", std::int32_t{7}}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    d.variables = {
        {"time", {"time"}, {{"units", std::string("hours since 2024-01-15 06:00:00")}}, std::vector<double>{0, 0.5, 1}},
        {"station_name", {"station"}, {}, std::vector<std::string>{"Pont-de-Cé", "1:6000"}},
        {"reach", {"station"}, {}, std::vector<std::int32_t>{1, 3}},
        {"Q", {"station", "time"}, {{"_FillValue", cli::cf_fill_float}, {"scale", 2.5}},
         std::vector<float>{1.5f, nan, cli::cf_fill_float, 4, 5, 6}},
        {"when", {}, {{"weight", 0.25f}}, std::vector<double>{24}},
        {"nothing", {"none"}, {}, std::vector<float>{}},
    };
    return d;
}

TEST(NetcdfWriter, WritesWhatTheDatasetHolds) {
    ASSERT_TRUE(cli::netcdf_built());
    const ReadBack nc(cli::netcdf_bytes(sample(), "test.nc"));
    EXPECT_EQ(nc.dim("station"), 2u);
    EXPECT_EQ(nc.dim("time"), 3u);
    EXPECT_EQ(nc.dim("none"), 0u);
    EXPECT_EQ(nc.text(NC_GLOBAL, "Conventions"), "CF-1.8");
    int count = 0;
    EXPECT_EQ(nc_get_att_int(nc.id(), NC_GLOBAL, "count", &count), NC_NOERR);
    EXPECT_EQ(count, 7);

    double t[3] = {};
    EXPECT_EQ(nc_get_var_double(nc.id(), nc.var("time"), t), NC_NOERR);
    EXPECT_EQ(t[1], 0.5);
    EXPECT_EQ(nc.text(nc.var("time"), "units"), "hours since 2024-01-15 06:00:00");

    char* names[2] = {};
    EXPECT_EQ(nc_get_var_string(nc.id(), nc.var("station_name"), names), NC_NOERR);
    EXPECT_STREQ(names[0], "Pont-de-Cé");
    EXPECT_STREQ(names[1], "1:6000");
    nc_free_string(2, names);

    int reach[2] = {};
    EXPECT_EQ(nc_get_var_int(nc.id(), nc.var("reach"), reach), NC_NOERR);
    EXPECT_EQ(reach[1], 3);

    // Laid out station by station; NaN stays a value, the fill marks a cell.
    float q[6] = {};
    const int qv = nc.var("Q");
    EXPECT_EQ(nc_get_var_float(nc.id(), qv, q), NC_NOERR);
    EXPECT_EQ(q[0], 1.5f);
    EXPECT_TRUE(std::isnan(q[1]));
    EXPECT_EQ(q[2], cli::cf_fill_float);
    EXPECT_EQ(q[3], 4.0f);
    float fill = 0;
    EXPECT_EQ(nc_get_att_float(nc.id(), qv, "_FillValue", &fill), NC_NOERR);
    EXPECT_EQ(fill, cli::cf_fill_float);
    nc_type type = NC_NAT;
    EXPECT_EQ(nc_inq_atttype(nc.id(), qv, "scale", &type), NC_NOERR);
    EXPECT_EQ(type, NC_DOUBLE);

    const int when = nc.var("when");
    int dims = -1;
    EXPECT_EQ(nc_inq_varndims(nc.id(), when, &dims), NC_NOERR);
    EXPECT_EQ(dims, 0);
    double w = 0;
    EXPECT_EQ(nc_get_var_double(nc.id(), when, &w), NC_NOERR);
    EXPECT_EQ(w, 24.0);
}

TEST(NetcdfWriter, RefusalOfTheLibraryIsAFileFailure) {
    cli::CfDataset d = sample();
    d.variables[2].name = "bad/name";  // '/' is never part of a NetCDF name
    try {
        (void)cli::netcdf_bytes(d, "out.nc");
        FAIL() << "written";
    } catch (const cli::Failure& f) {
        EXPECT_EQ(f.status, cli::status_files);
        EXPECT_NE(std::string(f.what()).find("ecriture impossible du fichier NetCDF out.nc (variable bad/name) : "),
                  std::string::npos)
            << f.what();
    }
}

}  // namespace

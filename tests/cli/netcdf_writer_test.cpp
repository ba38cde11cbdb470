// A dataset written by the NetCDF writer and read back through the library:
// every type of value and attribute, scalars and empty dimensions, values
// made slab by slab; a file on the disk takes the place of the older one only
// whole; a name the library refuses is a failure with status 3 naming what
// was being done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>

#include <netcdf.h>
#include <netcdf_mem.h>

#include "cli/cf_common.hpp"
#include "cli/failure.hpp"
#include "cli/netcdf_writer.hpp"
#include "platform/injected_failures.hpp"
#include "support/fixtures.hpp"

namespace {

// A file's bytes opened in memory, or a file on the disk, closed at the end.
class ReadBack {
public:
    explicit ReadBack(std::string bytes) : bytes_(std::move(bytes)) {
        EXPECT_EQ(nc_open_mem("test.nc", NC_NOWRITE, bytes_.size(), bytes_.data(), &id_), NC_NOERR);
    }
    static ReadBack file(const std::string& path) { return ReadBack(path, 0); }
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
    ReadBack(const std::string& path, int) { EXPECT_EQ(nc_open(path.c_str(), NC_NOWRITE, &id_), NC_NOERR) << path; }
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

std::vector<std::string> names_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The sample and a variable made slab by slab: only station 1's is put.
cli::CfDataset with_slabs() {
    cli::CfDataset d = sample();
    cli::CfVariable z{"Z", {"station", "time"}, {{"_FillValue", cli::cf_fill_float}}, std::vector<float>{}};
    z.float_slabs = [](const cli::CfSlabPut& put) { put(1, {7, 8, 9}); };
    d.variables.push_back(std::move(z));
    return d;
}

TEST(NetcdfWriter, WritesTheFileOnTheDiskSlabBySlabOverAnOlderOne) {
    fixture::TempDir dir;
    const std::string out = (dir / "out.nc").string();
    fixture::write_text(out, "old");
    cli::write_netcdf(with_slabs(), out);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"out.nc"});
    const ReadBack nc = ReadBack::file(out);
    EXPECT_EQ(nc.dim("time"), 3u);
    float z[6] = {};
    EXPECT_EQ(nc_get_var_float(nc.id(), nc.var("Z"), z), NC_NOERR);
    // A slab not put holds the fill value.
    EXPECT_EQ(std::vector<float>(z, z + 6),
              (std::vector<float>{cli::cf_fill_float, cli::cf_fill_float, cli::cf_fill_float, 7, 8, 9}));
    float q[6] = {};
    EXPECT_EQ(nc_get_var_float(nc.id(), nc.var("Q"), q), NC_NOERR);
    EXPECT_EQ(q[3], 4.0f);
    // A device is written too (from the file made in memory).
    EXPECT_NO_THROW(cli::write_netcdf(with_slabs(), "/dev/null"));
}

TEST(NetcdfWriter, AFailureLeavesTheOlderFileAndNoTemporaryOne) {
    using platform::ErrorKind;
    using platform::injected::Call;
    struct Case {
        const char* name;
        std::optional<Call> call;  // a call of the system that fails, or none: the library refuses a name
        const char* says;
    };
    const Case cases[] = {
        {"library", std::nullopt, "ecriture impossible du fichier NetCDF {out} (variable bad/name) : "},
        {"flush", Call::flush, "ecriture impossible dans le fichier {out} : disque plein"},
        {"replace", Call::replace, "impossible de remplacer le fichier {out} : disque plein"},
    };
    fixture::TempDir dir;
    const std::string out = (dir / "out.nc").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::write_text(out, "old");
        cli::CfDataset d = with_slabs();
        if (!c.call) d.variables[2].name = "bad/name";
        std::string says = c.says;
        says.replace(says.find("{out}"), 5, out);
        try {
            std::optional<platform::injected::Failing> failing;
            if (c.call) failing.emplace(*c.call, ErrorKind::disk_full);
            cli::write_netcdf(d, out);
            ADD_FAILURE() << "written";
        } catch (const cli::Failure& f) {
            EXPECT_EQ(f.status, cli::status_files);
            EXPECT_EQ(std::string(f.what()).substr(0, says.size()), says);
        }
        EXPECT_EQ(fixture::read_file(out), "old");
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"out.nc"});
    }
    // A temporary file that cannot be removed is named.
    {
        platform::injected::fail(Call::flush, ErrorKind::disk_full);
        platform::injected::Failing remove(Call::remove, ErrorKind::denied);
        try {
            cli::write_netcdf(with_slabs(), out);
            ADD_FAILURE() << "written";
        } catch (const cli::Failure& f) {
            ASSERT_EQ(names_in(dir.path()).size(), 2u);
            const std::string left = (dir / names_in(dir.path()).back()).string();
            EXPECT_EQ(std::string(f.what()), "ecriture impossible dans le fichier " + out +
                                                 " : disque plein (le fichier temporaire " + left +
                                                 " reste : permission refusee)");
        }
    }
    for (const std::string& name : names_in(dir.path()))
        if (name != "out.nc") std::filesystem::remove(dir / name);
    // A slab that does not fit its variable is a fault of the tool, with no file left either.
    cli::CfDataset d = with_slabs();
    d.variables.back().float_slabs = [](const cli::CfSlabPut& put) { put(2, {1, 2, 3}); };
    EXPECT_THROW(cli::write_netcdf(d, out), std::logic_error);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"out.nc"});
}

}  // namespace

// The build without the NetCDF library: the format is refused as a wrong
// command line, before anything is read.
#include "cli/failure.hpp"
#include "cli/netcdf_writer.hpp"

namespace cli {

bool netcdf_built() { return false; }

namespace {

[[noreturn]] void refuse_netcdf() {
    throw Failure(status_usage, "--format netcdf n'est pas disponible : ce rododori est construit sans la bibliotheque NetCDF");
}

}  // namespace

void write_netcdf(const CfDataset&, const std::string&) { refuse_netcdf(); }

std::string netcdf_bytes(const CfDataset&, const std::string&) { refuse_netcdf(); }

}  // namespace cli

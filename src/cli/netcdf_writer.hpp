// NetCDF files of the command line: written with the NetCDF library where the
// build has it; a build without it (the Windows one) refuses the format.
#pragma once

#include <string>

#include "cli/cf_dataset.hpp"

namespace cli {

// Whether this build writes NetCDF files.
bool netcdf_built();

// Writes `dataset` as the NetCDF-4 file `path`, variable by variable and slab
// by slab as the dataset makes them: into a temporary file beside it, which
// takes its place once whole, so that a failure never leaves half a file nor
// destroys an older one. A path that names something else than a regular
// file (a device) is given the bytes made in memory. A call of the library or
// of the system that fails is a Failure with status 3; in a build without the
// library, status 2.
void write_netcdf(const CfDataset& dataset, const std::string& path);

// The bytes of a NetCDF-4 file holding `dataset`, made in memory. `file`
// names it in messages.
std::string netcdf_bytes(const CfDataset& dataset, const std::string& file);

}  // namespace cli

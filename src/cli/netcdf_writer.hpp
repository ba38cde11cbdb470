// NetCDF files of the command line: written with the NetCDF library where the
// build has it; a build without it (the Windows one) refuses the format.
#pragma once

#include <string>

#include "cli/cf_dataset.hpp"

namespace cli {

// Whether this build writes NetCDF files.
bool netcdf_built();

// The bytes of a NetCDF-4 file holding `dataset`, made in memory so that
// the file is written like any other output (a temporary file beside it,
// put in its place once whole). `file` names it in messages. A call of the library that fails is a
// Failure with status 3; in a build without the library, status 2.
std::string netcdf_bytes(const CfDataset& dataset, const std::string& file);

}  // namespace cli

#pragma once

#include "driver/request.hpp"

namespace driver {

// Takes the results file name from the last matching line of the run index
// file `req.fichier`: "BIN"/"bin" lines, or "CCT"/"cct" lines for the letter C.
void find_results_file(Request& req);

// Bounds the profile date `req.temps` by the last simulated date of the
// final-state file "Rivo_fin.ini".
void bound_by_last_date(Request& req);

}  // namespace driver

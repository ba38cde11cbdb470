// The dialogue's extraction routines, on top of the results engine. They keep
// the names the simulator's documents give them:
//   lececr  opens the results file and reads its header, reporting progress;
//   lecfdt  writes a time series at one section into the output table;
//   lecfdx  writes a longitudinal profile of one reach into the output table;
//   volhyd  the hydrograph volume of a discharge series.
// Their arguments keep the legacy names too: `lu` the results file (unit 10),
// `lout` the output table (unit 11), `type_courbe` the upper-cased curve code
// (variable letter, a free character, T or X), `js` the chosen section,
// `isa`/`isb` the reach's first and last section, `tmin`/`tmax` the window and
// `temps` the profile date, in seconds.
//
// A failure of the results file is thrown as the results library's error;
// with_legacy_endings() turns it into the legacy ending.
#pragma once

#include <cstdint>
#include <string>

#include "results/results_file.hpp"
#include "textio/units.hpp"

namespace driver {

// Opens `ficres` (a 32-character field) and reads its header, writing the
// header report lines on standard output. A file that cannot be opened ends
// the run with stop 998.
results::ResultsFile lececr(int unit, const std::string& ficres);

void lecfdt(results::ResultsFile& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t js,
            float tmin, float tmax);

void lecfdx(results::ResultsFile& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t isa,
            std::int32_t isb, float temps);

}  // namespace driver

// The two extraction routines: a time series at one section (lecfdt) and a
// longitudinal profile of one reach at one date (lecfdx). Each reads the time
// records from where the header reader left the results file and appends its
// lines to the output table; each comes in a variant for 4-byte dates (_4) and
// one for 8-byte dates (_8), chosen by the network model's long_t.
#pragma once

#include <cstdint>
#include <string>

#include "results/network.hpp"
#include "results/record_reader.hpp"
#include "textio/units.hpp"

namespace results {

void lecfdt(RecordReader& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t js, float tmin,
            float tmax, const data_rododori& net);
void lecfdt_4(RecordReader& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t js, float tmin,
              float tmax, const data_rododori& net);
void lecfdt_8(RecordReader& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t js, float tmin,
              float tmax, const data_rododori& net);

// Trapezoidal integral of values(1..n) over dates(1..n); 0 with fewer than two points.
double volhyd(const double* dates, const double* values, std::int64_t n);

void lecfdx(RecordReader& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t isa,
            std::int32_t isb, float temps, const data_rododori& net);
void lecfdx_4(RecordReader& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t isa,
              std::int32_t isb, float temps, const data_rododori& net);
void lecfdx_8(RecordReader& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t isa,
              std::int32_t isb, float temps, const data_rododori& net);

}  // namespace results

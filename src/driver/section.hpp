// Checking the reach, creating the output table, choosing the sections of the
// request and writing the header lines, then handing over to the extraction.
#pragma once

#include <memory>

#include "driver/request.hpp"
#include "results/results_file.hpp"
#include "results/network.hpp"
#include "textio/units.hpp"

namespace driver {

// Refuses a reach number that the network does not have.
void check_reach(const Request& req, const results::data_rododori& net);

// Opens the output table on unit 11, creating it when missing; an existing
// file keeps its content until the first line is written.
std::unique_ptr<textio::OutUnit> open_output_table(const Request& req);

// The section of the reach nearest to the requested Pk, in the network's numbering.
std::int32_t nearest_section(const Request& req, const results::data_rododori& net);

// Time series: section choice, header lines, progress line, extraction.
void time_series(const Request& req, results::ResultsFile& lu, textio::OutUnit& lout);

// Profile: date bounded, header lines, progress line, extraction.
void profile(Request& req, results::ResultsFile& lu, textio::OutUnit& lout);

}  // namespace driver

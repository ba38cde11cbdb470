// A series summary as a NetCDF dataset: one curve per index of a dimension
// `curve`, each figure of the table a variable over it, its dates in hours
// since the run's time 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/calendar.hpp"
#include "cli/cf_dataset.hpp"
#include "cli/summary.hpp"

namespace cli {

// A row of the summary: the curve and its figures.
struct SummaryRow {
    std::string column;
    char letter = 0;
    std::int32_t reach = 0;
    float pk = 0.0f;
    std::int32_t section = 0;
    CurveSummary figures;
    std::optional<double> volume;  // discharges only
};

// The dimension, the variables and their attributes; the caller adds the
// global attributes.
CfDataset cf_summary_dataset(const std::vector<SummaryRow>& rows, const TimeOrigin& t0);

}  // namespace cli

// The rows of a table of time series. The curves of one letter read from one
// results file (a group) take their points from the same records, so a row is
// a stored date, and the records of one date share a row as long as each group
// has at most one value in it: a date stored twice in a file gives two rows.
// The records of each file are taken in file order and the files are merged
// by date, the earlier file first on equal dates, so that a run whose
// concentrations are in a file of their own reads as one table.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "results/requests.hpp"

namespace analysis {

// The points of a group that go in the table (those inside the window), in
// file order, and the file they come from (files numbered from 0 in the order
// they are merged).
struct SeriesGroup {
    std::size_t file = 0;
    std::span<const results::SeriesPoint> points;
};

// Point `point` of group `group` goes in row `row`.
struct SeriesCell {
    std::size_t row = 0;
    std::size_t group = 0;
    std::size_t point = 0;
};

struct SeriesRows {
    std::vector<double> dates;      // of each row, seconds as stored
    std::vector<SeriesCell> cells;  // in the order of their rows
};

SeriesRows series_rows(std::span<const SeriesGroup> groups);

}  // namespace analysis

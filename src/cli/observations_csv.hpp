// The observed series of gauges, from a CSV table: one column of dates
// (`time`, ISO 8601 dates placed against --t0, or `hours` since the run's
// time 0) and one column per gauge and variable. A table written by a French
// spreadsheet (`;` between cells, decimal commas) is read as well. The dates
// are kept as they are: the observations are never resampled.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/calendar.hpp"

namespace cli {

struct ObservationsFormat {
    std::optional<TimeOrigin> t0;
    // Marks of a missing value besides the empty cell, nan, NaN, NA and -9999.
    // A mark that is a number also stands for every way of writing it (-999,0).
    std::vector<std::string> missing_marks;
};

struct ObservedColumn {
    std::string name;
    std::vector<double> values;  // one per row; NaN where the value is missing
};

struct Observations {
    std::string file;         // as messages name it
    std::string time_column;  // "time" or "hours"
    std::vector<double> seconds;  // each row's date, seconds after the run's time 0, increasing
    std::vector<ObservedColumn> columns;  // those asked, in the order asked
    char separator = ',';
};

// Reads the columns `wanted` of a table. A table that cannot be used is a
// Failure naming the file, the line and the column: status 1 for what it
// holds (a date that does not parse or is not after the one before, a value
// that is neither a number nor a missing mark, a column asked that it does
// not have, an offset where --t0 has none or the reverse), status 2 for a
// table of dates without --t0.
Observations parse_observations(std::string_view text, const std::string& file, const std::vector<std::string>& wanted,
                                const ObservationsFormat& format);

// The same from a file ("-": standard input); one that cannot be read is a
// Failure with status 3.
Observations read_observations(const std::string& path, const std::vector<std::string>& wanted,
                               const ObservationsFormat& format);

}  // namespace cli

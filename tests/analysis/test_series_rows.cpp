// The rows of a table of series: records of one date share a row unless a
// group would have two values in it; files are merged by date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/series_rows.hpp"

namespace {

// A group's points: (hours, record number).
struct GroupCase {
    std::size_t file;
    std::vector<std::pair<double, std::uint32_t>> points;
};

struct RowsCase {
    const char* what;
    std::vector<GroupCase> groups;
    std::vector<double> dates;                   // hours of each row
    std::vector<std::vector<std::size_t>> rows;  // for each group, the row of each point
};

TEST(SeriesRows, DatesShareRowsAsTheTableHasThem) {
    const std::vector<RowsCase> cases = {
        {"two letters of one file, the same dates", {{0, {{0, 1}, {1, 3}}}, {0, {{0, 2}, {1, 4}}}}, {0, 1},
         {{0, 1}, {0, 1}}},
        {"a date stored twice makes two rows", {{0, {{0, 1}, {3, 2}, {3, 3}}}}, {0, 3, 3}, {{0, 1, 2}}},
        {"a date back in time stays in file order", {{0, {{2, 1}, {1, 2}}}}, {2, 1}, {{0, 1}}},
        {"a letter without a record at a date", {{0, {{0, 1}, {1, 3}, {2, 5}}}, {0, {{1, 4}}}}, {0, 1, 2},
         {{0, 1, 2}, {1}}},
        {"a second file merged by date, the first file first on a tie",
         {{0, {{0, 1}, {1, 2}, {2, 3}}}, {1, {{0.5, 1}, {1, 2}, {2.5, 3}}}}, {0, 0.5, 1, 2, 2.5},
         {{0, 2, 3}, {1, 2, 4}}},
        {"no point", {{0, {}}}, {}, {{}}},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<results::SeriesPoint>> points;
        for (const GroupCase& g : c.groups) {
            points.emplace_back();
            for (const auto& [hours, record] : g.points) points.back().push_back({hours * 3600.0, 0.0f, record});
        }
        std::vector<analysis::SeriesGroup> groups;
        for (std::size_t g = 0; g < c.groups.size(); ++g) groups.push_back({c.groups[g].file, points[g]});
        const analysis::SeriesRows rows = analysis::series_rows(groups);
        std::vector<double> hours;
        for (double t : rows.dates) hours.push_back(t / 3600.0);
        EXPECT_EQ(hours, c.dates);
        std::vector<std::vector<std::size_t>> row_of(c.groups.size());
        std::size_t last_row = 0;
        for (const analysis::SeriesCell& cell : rows.cells) {
            EXPECT_GE(cell.row, last_row);
            last_row = cell.row;
            ASSERT_EQ(cell.point, row_of[cell.group].size());
            row_of[cell.group].push_back(cell.row);
        }
        EXPECT_EQ(row_of, c.rows);
    }
}

}  // namespace

#include "analysis/series_rows.hpp"

#include <algorithm>
#include <cstdint>

namespace analysis {

namespace {

struct Event {
    double t = 0.0;
    std::int64_t record = 0;
    std::size_t group = 0;
    std::size_t point = 0;
};

// The earlier list first on equal dates: the order of the files decides ties.
std::vector<Event> merge_by_date(const std::vector<Event>& a, const std::vector<Event>& b) {
    std::vector<Event> out;
    out.reserve(a.size() + b.size());
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && !(b[j].t < a[i].t))) {
            out.push_back(a[i++]);
        } else {
            out.push_back(b[j++]);
        }
    }
    return out;
}

}  // namespace

SeriesRows series_rows(std::span<const SeriesGroup> groups) {
    std::size_t files = 0;
    for (const SeriesGroup& g : groups) files = std::max(files, g.file + 1);
    std::vector<Event> events;
    for (std::size_t f = 0; f < files; ++f) {
        std::vector<Event> mine;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (groups[g].file != f) continue;
            for (std::size_t k = 0; k < groups[g].points.size(); ++k)
                mine.push_back({groups[g].points[k].t, groups[g].points[k].record, g, k});
        }
        // Each record is of one letter, so of one group of the file: its
        // place in the file orders the file's events.
        std::sort(mine.begin(), mine.end(), [](const Event& a, const Event& b) { return a.record < b.record; });
        events = merge_by_date(events, mine);
    }

    SeriesRows rows;
    rows.cells.reserve(events.size());
    std::vector<char> in_row(groups.size(), 0);
    for (const Event& e : events) {
        const bool joins = !rows.dates.empty() && e.t == rows.dates.back() && !in_row[e.group];
        if (!joins) {
            rows.dates.push_back(e.t);
            std::fill(in_row.begin(), in_row.end(), 0);
        }
        in_row[e.group] = 1;
        rows.cells.push_back({rows.dates.size() - 1, e.group, e.point});
    }
    return rows;
}

}  // namespace analysis

/*
 * Turns each record it is given into a point of the series and flags the result once served.
 */
#include "results/series_collector.hpp"

namespace results {

void SeriesCollector::take(const TimeRecord& record, std::span<const float> values, std::int64_t number) {
    result_.points.push_back({record.date, values[0], static_cast<std::uint32_t>(number)});
}

void SeriesCollector::mark_served() {
    Collector::mark_served();
    result_.served = true;
}

}  // namespace results

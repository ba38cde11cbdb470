/*
 * Stores each record's first value, plus its date and number when keep_dates is set.
 */
#include "series_values.hpp"

namespace rododori_python {

void SeriesValues::take(const results::TimeRecord& record, std::span<const float> values, std::int64_t number) {
    values_.push_back(values[0]);
    if (keep_dates_) records_.push_back({record.date, 0.0f, static_cast<std::uint32_t>(number)});
}

}  // namespace rododori_python

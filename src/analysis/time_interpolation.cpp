/*
 * Interpolates a stored curve in time with a cursor that only moves forward. at advances past
 * stored dates earlier than the date asked, then between reads the value at that cursor or
 * linearly from the stored date before it. value_at runs a fresh walk for a single date.
 */
#include "time_interpolation.hpp"

#include <cmath>

namespace analysis {

namespace {

// The value at `date` given the first stored date not before it (`upper`).
std::optional<double> between(std::span<const double> dates, std::span<const double> values,
                              std::size_t upper, double date) {
    // A date after the last stored date leaves the cursor at the end, giving none.
    if (upper >= dates.size()) return std::nullopt;
    std::optional<double> found;
    // The cursor stops at the first stored date not earlier than the date asked, so a date stored
    // twice gives its first value.
    if (dates[upper] == date) {
        found = values[upper];
    } else {
        // A date before the first stored date finds the cursor at 0 with no stored date before it.
        if (upper == 0) return std::nullopt;
        const double t0 = dates[upper - 1];
        const double t1 = dates[upper];
        // Dates 0 and 600 with values 1 and 3, asked at 150, give a weight of 0.25 and a value of
        // 1.5.
        const double weight = (date - t0) / (t1 - t0);
        found = values[upper - 1] + weight * (values[upper] - values[upper - 1]);
    }
    if (!std::isfinite(*found)) return std::nullopt;
    return found;
}

}  // namespace

std::optional<double> value_at(std::span<const double> dates, std::span<const double> values, double date) {
    TimeInterpolator walk(dates, values);
    return walk.at(date);
}

TimeInterpolator::TimeInterpolator(std::span<const double> dates, std::span<const double> values)
    : dates_(dates), values_(values.first(std::min(values.size(), dates.size()))) {
    dates_ = dates_.first(values_.size());
}

std::optional<double> TimeInterpolator::at(double date) {
    // A NaN date returns none without moving the cursor.
    if (!std::isfinite(date)) return std::nullopt;
    while (next_ < dates_.size() && dates_[next_] < date) ++next_;
    return between(dates_, values_, next_, date);
}

}  // namespace analysis

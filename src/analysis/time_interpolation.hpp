// A curve's value between its stored dates: linear in time between the two
// stored dates around the date asked, never beyond the first or the last.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace analysis {

// The value of a curve stored at `dates` (seconds, in order, none decreasing)
// at `date`: the stored value on a stored date, linear between the two stored
// dates around it, none outside [first date, last date]. A stored value that
// is not a number gives none wherever it is used.
std::optional<double> value_at(std::span<const double> dates, std::span<const double> values, double date);

// The same, for dates asked in order: each call starts where the last one
// stopped, so that a whole curve is matched in one walk.
class TimeInterpolator {
public:
    TimeInterpolator(std::span<const double> dates, std::span<const double> values);
    // `date` must not come before the date of the previous call.
    std::optional<double> at(double date);

private:
    std::span<const double> dates_;
    std::span<const double> values_;
    std::size_t next_ = 0;  // the first stored date not before the last date asked
};

}  // namespace analysis

// Two curves of one place compared date by date and in a few figures: the
// scenario's curve read at the reference's dates (its own time shifted when
// the runs do not start at the same date), its peak, when it first reaches a
// threshold (the arrival of a flood) and the volume that passed.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "analysis/pk_matching.hpp"
#include "analysis/time_interpolation.hpp"

namespace analysis {

// A place between two sections of the scenario: at each date the value
// linearly in Pk between the curves of its two neighbours, which the same
// records give, so that they share their dates. NaN where a neighbour has none.
std::vector<double> curve_between(const PkMatch& match, std::span<const double> lower, std::span<const double> upper);

// The scenario's curve read at the reference's dates, asked in order: its date
// s is the reference's date s + shift. Between stored dates linearly, outside
// the scenario's stored range nothing: never extrapolated.
class ShiftedCurve {
public:
    ShiftedCurve(std::span<const double> dates, std::span<const double> values, double shift_seconds)
        : walk_(dates, values), shift_(shift_seconds) {}
    std::optional<double> at(double reference_date) { return walk_.at(reference_date - shift_); }

private:
    TimeInterpolator walk_;
    double shift_;
};

struct Peak {
    double value = 0.0;
    double t = 0.0;  // the first date it is reached
};

// The highest value that is a number, at its first date; none without one.
std::optional<Peak> peak_of(std::span<const double> dates, std::span<const double> values);

// The date a curve first reaches `threshold` (a value at or above it): on the
// way up, linearly between the last point below and the first one at or
// above; the first point's own date when the curve starts there, or after a
// value that is not a number. None when it never does.
std::optional<double> first_reaching(std::span<const double> dates, std::span<const double> values, double threshold);

}  // namespace analysis

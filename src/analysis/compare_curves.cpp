/*
 * These routines compute three things from spans of doubles: a curve blended between two
 * neighbours by the match's upper weight, the highest value that is a number, and the date of a
 * first threshold crossing. Each one walks only the shorter of its two spans, so extra elements in
 * the longer one are ignored.
 */
#include "compare_curves.hpp"

#include <cmath>

namespace analysis {

std::vector<double> curve_between(const PkMatch& match, std::span<const double> lower, std::span<const double> upper) {
    const std::size_t n = std::min(lower.size(), upper.size());
    std::vector<double> out(n);
    const double w = match.upper_weight;
    for (std::size_t i = 0; i < n; ++i) {
        // For example, with w = 0.25, lower 10 and upper 14, the result is 11.
        out[i] = match.kind == PkMatch::Kind::same ? lower[i] : lower[i] + w * (upper[i] - lower[i]);
    }
    return out;
}

std::optional<Peak> peak_of(std::span<const double> dates, std::span<const double> values) {
    std::optional<Peak> peak;
    const std::size_t n = std::min(dates.size(), values.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isnan(values[i])) continue;
        if (!peak || values[i] > peak->value) peak = Peak{values[i], dates[i]};
    }
    return peak;
}

std::optional<double> first_reaching(std::span<const double> dates, std::span<const double> values, double threshold) {
    const std::size_t n = std::min(dates.size(), values.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A NaN value fails this test and is skipped.
        if (!(values[i] >= threshold)) continue;
        if (i == 0 || std::isnan(values[i - 1])) return dates[i];
        // The previous point is below: the crossing lies between the two.
        const double weight = (threshold - values[i - 1]) / (values[i] - values[i - 1]);
        return dates[i - 1] + weight * (dates[i] - dates[i - 1]);
    }
    return std::nullopt;
}

}  // namespace analysis

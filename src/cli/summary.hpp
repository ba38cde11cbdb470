// A curve told in a few figures instead of its values: how many points, the
// first and last dates, the extremes and their dates, the mean.
#pragma once

#include <cstddef>
#include <optional>

#include "results/requests.hpp"

namespace cli {

struct CurveExtreme {
    float value = 0.0f;
    double t = 0.0;  // seconds, as stored: the first point that has the value
};

struct CurveSummary {
    std::size_t points = 0;
    std::optional<double> first_t, last_t;  // seconds, of the first and last points (none without points)
    // Over the points that are numbers: none when every point is NaN.
    std::optional<CurveExtreme> max, min;
    std::optional<double> mean;  // arithmetic, in double precision
};

// The summary of `count` points in the order they are written.
CurveSummary summarize(const results::SeriesPoint* points, std::size_t count);

}  // namespace cli

/*
 * Integrates the values over the dates by the trapezoidal rule, over the shorter span's length;
 * fewer than two points give 0.
 */
#include <algorithm>

#include "results/requests.hpp"

namespace results {

double hydrograph_volume(std::span<const double> dates, std::span<const double> values) {
    double vol = 0.0;
    const std::size_t n = std::min(dates.size(), values.size());
    for (std::size_t k = 0; k + 1 < n; ++k) {
        vol += 0.5 * (values[k] + values[k + 1]) * (dates[k + 1] - dates[k]);
    }
    return vol;
}

}  // namespace results

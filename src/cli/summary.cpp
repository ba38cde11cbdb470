#include "cli/summary.hpp"

#include <cmath>

namespace cli {

CurveSummary summarize(const results::SeriesPoint* points, std::size_t count) {
    CurveSummary s;
    s.points = count;
    if (count == 0) return s;
    s.first_t = points[0].t;
    s.last_t = points[count - 1].t;
    double sum = 0.0;
    std::size_t numbers = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const results::SeriesPoint& p = points[k];
        // A NaN is a value the run did not have: passed over, as a gap.
        if (std::isnan(p.value)) continue;
        if (!s.max || p.value > s.max->value) s.max = CurveExtreme{p.value, p.t};
        if (!s.min || p.value < s.min->value) s.min = CurveExtreme{p.value, p.t};
        sum += static_cast<double>(p.value);
        ++numbers;
    }
    if (numbers > 0) s.mean = sum / static_cast<double>(numbers);
    return s;
}

}  // namespace cli

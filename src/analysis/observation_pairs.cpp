/*
 * Pairs each observation dated inside the span with the model's value at that date, using one
 * forward walk of a TimeInterpolator over the model's stored curve. Observations that find no pair
 * are counted by cause. dates_in_order checks that a list of dates never decreases.
 */
#include "analysis/observation_pairs.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/time_interpolation.hpp"

namespace analysis {

Pairing pair_observations(std::span<const double> observed_dates, std::span<const double> observed_values,
                          std::span<const double> model_dates, std::span<const double> model_values, DateSpan span) {
    // Only as many model dates as there are model values are used, so the longer list is cut to
    // the shorter before the interpolator and the range test see it.
    const std::size_t stored = std::min(model_dates.size(), model_values.size());
    model_dates = model_dates.first(stored);
    model_values = model_values.first(stored);
    TimeInterpolator model(model_dates, model_values);
    Pairing p;
    const std::size_t count = std::min(observed_dates.size(), observed_values.size());
    for (std::size_t k = 0; k < count; ++k) {
        const double date = observed_dates[k];
        if (!span.contains(date)) continue;
        // stored is tested first because front() and back() need a non-empty span. A date outside
        // the model counts as outside_model even when the observation itself is missing.
        if (stored == 0 || date < model_dates.front() || date > model_dates.back()) {
            ++p.outside_model;
            continue;
        }
        const double observed = observed_values[k];
        // The walk is kept in step even for an observation left out.
        const std::optional<double> modelled = model.at(date);
        // An observation that is not a number counts as observed_missing even when the model's
        // value is also missing.
        if (!std::isfinite(observed)) {
            ++p.observed_missing;
        } else if (!modelled) {
            ++p.model_missing;
        } else {
            p.pairs.push_back({date, observed, *modelled});
        }
    }
    return p;
}

bool dates_in_order(std::span<const double> dates) {
    // !(a <= b) is also true when either neighbour is NaN, so a list holding a NaN is not in
    // order, while equal neighbours pass.
    return std::adjacent_find(dates.begin(), dates.end(), [](double a, double b) { return !(a <= b); }) == dates.end();
}

}  // namespace analysis

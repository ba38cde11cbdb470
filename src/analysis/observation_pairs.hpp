// Observations of a gauge set against a modelled curve: each observation is
// paired with the model's value at its own date, taken linearly between the
// model's stored dates. The observations are neither resampled nor moved, and
// the model is never extended beyond its first or last stored date: an
// observation it cannot answer is left out, and counted.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace analysis {

// Dates from `from` to `to`, both included (seconds).
struct DateSpan {
    double from = 0.0;
    double to = 0.0;
    bool contains(double date) const { return from <= date && date <= to; }
};

struct ObservationPair {
    double date = 0.0;  // seconds, the observation's own
    double observed = 0.0;
    double modelled = 0.0;
};

struct Pairing {
    std::vector<ObservationPair> pairs;  // in the order of the observations
    // Observations inside the span that have no pair, by cause. A date the
    // model does not reach is told before a missing value.
    std::size_t outside_model = 0;     // before the model's first or after its last stored date
    std::size_t observed_missing = 0;  // the observation is not a number (a missing mark)
    std::size_t model_missing = 0;     // a stored value the model's value would be taken from is not a number
    std::size_t left_out() const { return outside_model + observed_missing + model_missing; }
};

// Pairs the observations dated inside `span`. The observed dates must be in
// increasing order, the model's stored dates in order with none decreasing
// (a date may be stored twice: its first value counts); a value that is not
// a number is missing. Observations outside `span` are not asked for and
// not counted.
Pairing pair_observations(std::span<const double> observed_dates, std::span<const double> observed_values,
                          std::span<const double> model_dates, std::span<const double> model_values, DateSpan span);

// Whether stored dates can be walked in order: none decreases.
bool dates_in_order(std::span<const double> dates);

}  // namespace analysis

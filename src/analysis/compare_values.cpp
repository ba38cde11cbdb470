/*
 * compare_values returns an empty Compared when either input is absent or not finite. Verdict::add
 * counts such empty results as missing, tallies the rest by change, and keeps the largest rise and
 * fall with their index.
 */
#include "compare_values.hpp"

#include <cmath>

namespace analysis {

namespace {

std::optional<double> number(std::optional<double> v) {
    if (v && std::isfinite(*v)) return v;
    return std::nullopt;
}

}  // namespace

Compared compare_values(std::optional<double> reference, std::optional<double> scenario, const Tolerance& tolerance) {
    reference = number(reference);
    scenario = number(scenario);
    Compared c;
    if (!reference || !scenario) return c;
    c.difference = *scenario - *reference;
    c.change = change_of(*reference, *c.difference, tolerance);
    return c;
}

void Verdict::add(std::size_t index, const Compared& c) {
    if (!c.difference || !c.change) {
        ++missing;
        return;
    }
    ++compared;
    switch (*c.change) {
        case Change::raised: ++raised; break;
        case Change::lowered: ++lowered; break;
        case Change::unchanged: ++unchanged; break;
    }
    const double d = *c.difference;
    // The strict comparison keeps the first index on ties, and a zero difference updates neither
    // the rise nor the fall.
    if (d > 0.0 && (!rise || d > rise->difference)) rise = Largest{d, index};
    if (d < 0.0 && (!fall || d < fall->difference)) fall = Largest{d, index};
}

}  // namespace analysis

/*
 * Finds the nearest section by a linear scan over the reach's sections in stored order, keeping
 * the running minimum distance as a double and the section that set it.
 */
#include "results/network.hpp"

#include <cmath>

namespace results {

std::optional<std::int32_t> nearest_section(const Network& net, std::int32_t reach, float pk) {
    const auto [first, last] = net.sections_of(reach);
    std::optional<std::int32_t> nearest;
    double running_min = static_cast<double>(1.0e30f);
    for (std::int32_t s = first; s <= last; ++s) {
        const double d = std::fabs(static_cast<double>(net.pk(s)) - static_cast<double>(pk));
        if (d < running_min) {
            running_min = d;
            nearest = s;
        }
    }
    return nearest;
}

}  // namespace results

#include "results/network.hpp"

#include <cmath>

namespace results {

std::optional<std::int32_t> nearest_section(const data_rododori& net, std::int32_t reach, float pk) {
    const auto [first, last] = net.reach_sections(reach);
    std::optional<std::int32_t> nearest;
    double running_min = static_cast<double>(1.0e30f);
    for (std::int32_t s = first; s <= last; ++s) {
        const double d = std::fabs(static_cast<double>(net.xl[static_cast<std::size_t>(s)]) - static_cast<double>(pk));
        if (d < running_min) {
            running_min = d;
            nearest = s;
        }
    }
    return nearest;
}

}  // namespace results

// The order of a profile along a reach: from its first section to its last,
// or the reverse when the first lies at a larger Pk; none when the last comes
// first.
#pragma once

#include <cstdint>

#include "results/network.hpp"

namespace results {

template <class Each>
void in_profile_order(const Network& net, std::int32_t first, std::int32_t last, Each&& each) {
    const bool reversed = net.pk(first) > net.pk(last);
    const std::int32_t n = last - first + 1;
    for (std::int32_t k = 1; k <= n; ++k) each(reversed ? last - k + 1 : first + k - 1);
}

}  // namespace results

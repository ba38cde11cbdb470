/*
 * Builds the two networks declared in networks.hpp: one through the kit's chain, the other set
 * field by field.
 */
#include "support/networks.hpp"

namespace fixture {

Network two_reaches(std::int32_t kbl, const std::vector<float>& second_reach) {
    return chain({{0.0f, 100.0f, 200.0f}, second_reach}, kbl);
}

Network two_reaches_in_reverse_order(std::int32_t kbl) {
    Network net;
    net.kbl = kbl;
    net.ibu = {2, 1};
    net.bounds = {{1, 3}, {4, 5}};
    net.xl = {900.0f, 600.0f, 300.0f, 0.0f, 250.5f};
    return net;
}

}  // namespace fixture

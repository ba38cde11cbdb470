// The small networks that many whole-program tests write their runs on.
#pragma once

#include <cstdint>
#include <vector>

#include "support/fixtures.hpp"

namespace fixture {

// Two consecutive reaches: reach 1 with sections 1-3 at Pk 0, 100, 200, and
// reach 2 with the sections that follow at the given Pks (by default sections
// 4-5 at Pk 900 and 800). A negative block size gives 8-byte dates.
Network two_reaches(std::int32_t kbl = 3, const std::vector<float>& second_reach = {900.0f, 800.0f});

// Two reaches stored in reverse order: reach 1 (sections 4-5, Pk 0 and 250.5,
// increasing) at position 2, reach 2 (sections 1-3, Pk 900, 600, 300,
// decreasing) at position 1.
Network two_reaches_in_reverse_order(std::int32_t kbl = 3);

}  // namespace fixture

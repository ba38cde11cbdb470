// What the pieces of compare series share beyond the class: the flags of
// what a cell of a compared curve holds, and the name a place is told by.
#pragma once

#include <cstdint>
#include <string>

#include "cli/values.hpp"

namespace cli {

// What a cell of a curve's columns holds.
enum CompareCell : std::uint8_t {
    has_scenario = 1,
    scenario_stored = 2,  // a value the scenario stores, written as stored
    has_difference = 4,
    has_point = 32,  // the row has a point of the curve
    change_mask = 24,  // the Change of the difference, plus one
    change_shift = 3,
};

// The place's label, or REACH:PK.
std::string place_name(const Place& p);

}  // namespace cli

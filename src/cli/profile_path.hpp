// A profile may follow a path of several reaches, one after the other (a main
// stem made of reaches 1 then 3): its sections are those of each reach in the
// reach's own order, and each has its distance along the path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// The reaches of --reach, repeated or given as lists (1,3), in the order given.
// A reach given twice is refused: a path passes through a reach once.
std::vector<std::int32_t> parse_reaches(const std::vector<std::string>& items);

// The distance of each section from the path's first section: within a reach,
// the sum of the absolute Pk steps from section to section (a reach may run
// with Pk decreasing, or go back and forth); from the last section of one reach
// to the first of the next, nothing is added, as the two sections stand at the
// same junction of the network. `pks` holds the Pk of each reach's sections in
// the path's order; the result is flat, reach after reach.
std::vector<double> distances_along(const std::vector<std::vector<float>>& pks);

}  // namespace cli

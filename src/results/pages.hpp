// The unit in which the reading of a results file counts pages.
#pragma once

#include <cstdint>

namespace results {

inline constexpr std::int64_t page_bytes = 4096;

}  // namespace results

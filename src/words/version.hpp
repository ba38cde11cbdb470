// The version both front ends tell (--version, and the head of every document).
#pragma once

namespace words {

inline constexpr const char* version = "1.0.0";

}  // namespace words

// Rounding to a whole number, halves away from zero, with the same result and
// the same floating-point flags on every system.
//
// The C library's round does not give that: the one linked into the Windows
// build subtracts the value from its ceiling and compares, so an infinity
// (inf - inf) or a not-a-number raises the invalid flag, and the run then ends
// with a floating-point note that the Linux build, whose round raises nothing
// there, does not write.
#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

inline double round_half_away(double x) {
    // Infinities and not-a-numbers stay as they are, untouched by any
    // arithmetic or ordered comparison; from 2^52 on every value is whole.
    if (!std::isfinite(x) || std::fabs(x) >= 0x1p52) return x;
    const double whole = static_cast<double>(static_cast<std::int64_t>(x));  // toward zero, exact
    const double rest = x - whole;                                           // exact: same sign, same scale
    double r = whole;
    if (rest >= 0.5) r += 1.0;
    if (rest <= -0.5) r -= 1.0;
    return std::copysign(r, x);  // -0.25 rounds to -0, as round does
}

}  // namespace platform

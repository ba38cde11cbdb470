// The floating-point status flags: those of the C library and, on processors
// with SSE, the denormal-operand bit that only the status register records.
#include <cfenv>

#include "platform/platform.hpp"

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#include <xmmintrin.h>
#define RODODORI_HAS_SSE_STATUS 1
#endif

namespace platform {

namespace {
#ifdef RODODORI_HAS_SSE_STATUS
constexpr unsigned sse_denormal = 0x0002u;  // DE bit of the SSE status register
constexpr std::uint32_t denormal_bit = 1u << 31;
#endif
}  // namespace

FpFlags fp_raised() {
    FpFlags f;
    const int e = std::fetestexcept(FE_ALL_EXCEPT);
    f.invalid = (e & FE_INVALID) != 0;
    f.divide_by_zero = (e & FE_DIVBYZERO) != 0;
    f.overflow = (e & FE_OVERFLOW) != 0;
    f.underflow = (e & FE_UNDERFLOW) != 0;
#ifdef RODODORI_HAS_SSE_STATUS
    f.denormal = (_mm_getcsr() & sse_denormal) != 0;
#endif
    return f;
}

void fp_clear() {
    std::feclearexcept(FE_ALL_EXCEPT);
#ifdef RODODORI_HAS_SSE_STATUS
    _mm_setcsr(_mm_getcsr() & ~0x003Fu);
#endif
}

std::uint32_t fp_status() {
    std::uint32_t s = static_cast<std::uint32_t>(std::fetestexcept(FE_ALL_EXCEPT));
#ifdef RODODORI_HAS_SSE_STATUS
    if (_mm_getcsr() & sse_denormal) s |= denormal_bit;
#endif
    return s;
}

void fp_restore(std::uint32_t status) {
    const std::uint32_t now = fp_status();
    if (now == status) return;
    const int raised = static_cast<int>(now & ~status & static_cast<std::uint32_t>(FE_ALL_EXCEPT));
    if (raised != 0) std::feclearexcept(raised);
#ifdef RODODORI_HAS_SSE_STATUS
    if ((now & denormal_bit) && !(status & denormal_bit)) _mm_setcsr(_mm_getcsr() & ~sse_denormal);
#endif
}

}  // namespace platform

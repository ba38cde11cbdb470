/*
 * Keeps one optional error kind per call in a table that tests set and clear and the platform
 * layer reads before doing that call's work.
 */
#include "platform/injected_failures.hpp"

#include <array>

namespace platform::injected {

namespace {
// A function-local static, created on first use with every entry empty and indexed by the Call's
// value, 0 to call_count - 1.
std::array<std::optional<ErrorKind>, call_count>& failures() {
    static std::array<std::optional<ErrorKind>, call_count> asked;
    return asked;
}
}  // namespace

void fail(Call call, ErrorKind kind) { failures()[static_cast<std::size_t>(call)] = kind; }

void clear() { failures().fill(std::nullopt); }

std::optional<ErrorKind> failure_of(Call call) { return failures()[static_cast<std::size_t>(call)]; }

}  // namespace platform::injected

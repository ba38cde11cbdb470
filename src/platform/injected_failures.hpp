// Failures of the calls that change a file, made to happen by tests: such a
// call fails as the system would with that kind of error, without doing its
// work (a close still releases the handle, as a failed close does). Nothing
// fails this way unless a test asks for it.
#pragma once

#include <optional>

#include "platform/platform.hpp"

namespace platform::injected {

enum class Call { truncate, write, flush, close, replace, remove };
inline constexpr int call_count = 6;

// From now on every call of this kind fails with this kind of error.
void fail(Call call, ErrorKind kind = ErrorKind::other);
// Every call does its work again.
void clear();
// The failure asked for a call, if any (asked by the platform layer).
std::optional<ErrorKind> failure_of(Call call);

// A failure for the life of a scope.
struct Failing {
    Failing(Call call, ErrorKind kind = ErrorKind::other) { fail(call, kind); }
    ~Failing() { clear(); }
    Failing(const Failing&) = delete;
    Failing& operator=(const Failing&) = delete;
};

}  // namespace platform::injected

// The reasons a reading of a results file fails with, as the failure report
// words them. The three that a damaged record gives are the record reader's
// own; the kit and the tests take them from there.
#pragma once

#include "results/errors.hpp"

namespace kit {

inline constexpr const char* reason_corrupt = results::reason_corrupt;      // 1 to 3 bytes where a marker should be
inline constexpr const char* reason_past_end = results::reason_past_end;    // a field beyond the record's payload
inline constexpr const char* reason_structure = results::reason_structure;  // the file ends inside a record
// A record is required (a header record) and the file ends where it would begin.
inline constexpr const char* reason_eof = results::reason_end_of_file;

}  // namespace kit

// The unit numbers of the run's streams and files, as the failure reports have
// always named them.
#pragma once

namespace textio {

inline constexpr int unit_stderr = 0;
inline constexpr int unit_stdin = 5;
inline constexpr int unit_stdout = 6;
// The run index is read on the unit of the results file, before it is opened.
inline constexpr int unit_index = 10;
inline constexpr int unit_results = 10;
inline constexpr int unit_table = 11;        // the output table
inline constexpr int unit_final_state = 12;  // Rivo_fin.ini
// A field read from memory: no unit is connected to it.
inline constexpr int unit_none = -1;

}  // namespace textio

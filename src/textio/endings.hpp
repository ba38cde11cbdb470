// The endings of the process. Code that meets a failure writes its own
// message, then calls one of the stop functions below, which throw an Ending.
// The driver catches it and ends the process: it flushes every open unit,
// writes the floating-point note and the stop line, or the failure report, and
// gives the exit status.
#pragma once

#include <optional>
#include <source_location>
#include <string>

namespace textio {

struct Ending {
    enum class Kind { plain, numeric, text, io_failure };
    Kind kind = Kind::plain;
    int code = 0;                     // numeric stop; exit status of a plain stop
    std::string text;                 // text stop: the bytes after "STOP "
    std::string reason;               // failure report: the reason line
    int unit = 0;                     // failure report: unit of the failing operation
    std::optional<std::string> file;  // failure report: file connected to the unit
    std::source_location where;       // failure report: the failing statement
};

// Exit status of a text stop: a text stop reports a failure, never a success.
inline constexpr int text_stop_status = 1;
// Exit statuses of the plain stops that report a failure, and a wrong command line.
inline constexpr int plain_failure_status = 1;
inline constexpr int usage_status = 2;
// Exit status of an input/output failure report.
inline constexpr int failure_report_status = 2;

// Numeric stop codes of the files that cannot be opened.
inline constexpr int stop_results_missing = 998;   // the results file
inline constexpr int stop_run_file_missing = 999;  // the run index or Rivo_fin.ini
// Numeric stop codes of the memory that cannot be had.
inline constexpr int stop_no_memory_series = 1;        // the first lists of a time series
inline constexpr int stop_no_memory_series_grown = 5;  // their enlargement
inline constexpr int stop_no_memory_profile = 11;      // the lists of a profile
// Numeric stop codes of the refusals that guard the fixed tables.
inline constexpr int stop_header_refused = 20;      // results file header cannot be held
inline constexpr int stop_record_too_long = 21;     // time record with more than 15001 values
inline constexpr int stop_record_too_short = 22;    // time record without a value the request needs

// A plain stop (no stop line) that reports a failure with exit status 1.
[[noreturn]] void stop_plain_failure();
// A plain stop for a command line that cannot be understood: exit status 2.
[[noreturn]] void stop_usage();
[[noreturn]] void stop_numeric(int code);
[[noreturn]] void stop_text(std::string text);
[[noreturn]] void io_failure(std::string reason, int unit, std::optional<std::string> file,
                             std::source_location where = std::source_location::current());

// The text of the input/output failure report of an ending.
std::string failure_report(const Ending& ending);

}  // namespace textio

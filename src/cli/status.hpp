// Exit statuses of the command line, the same for every command.
#pragma once

namespace cli {

enum class Status : int {
    done = 0,     // done, warnings allowed
    refused = 1,  // the run cannot serve the request (reach, Pk, variable, date, a section missing
                  // from a record), or a warning under --strict
    usage = 2,    // the command line is wrong
    files = 3,    // a file cannot be opened, read or written, or a header cannot be held
    partial = 4,  // written, but a results file is readable only up to a record
};

inline constexpr Status status_done = Status::done;
inline constexpr Status status_refused = Status::refused;
inline constexpr Status status_usage = Status::usage;
inline constexpr Status status_files = Status::files;
inline constexpr Status status_partial = Status::partial;

inline constexpr int exit_code(Status s) { return static_cast<int>(s); }

}  // namespace cli

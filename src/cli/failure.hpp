// How the command line ends when it cannot do what it was asked: a French
// message on standard error and an exit status.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "results/errors.hpp"
#include "results/requests.hpp"

namespace cli {

// Exit statuses of the command line, the same for every command.
inline constexpr int status_done = 0;     // done, warnings allowed
inline constexpr int status_refused = 1;  // the run cannot serve the request (reach, Pk, variable, date,
                                          // a section missing from a record), or a warning under --strict
inline constexpr int status_usage = 2;    // the command line is wrong
inline constexpr int status_files = 3;    // a file cannot be opened, read or written, or a header cannot be held
inline constexpr int status_partial = 4;  // written, but a results file is readable only up to a record

struct Failure : std::runtime_error {
    Failure(int s, std::string message, std::string hint_command = {})
        : std::runtime_error(std::move(message)), status(s), help(std::move(hint_command)) {}
    int status;
    // For a wrong command line: the command whose --help to suggest ("" for the tool).
    std::string help;
};

[[noreturn]] void refuse(std::string message);
[[noreturn]] void file_failure(std::string message);

// The reader of standard output has gone (a closed pipe): the tool ends quietly.
struct ReaderGone {};

// A text file of the run (its index) that cannot be read.
struct RunFileUnreadable : std::runtime_error {
    RunFileUnreadable(std::string f, std::string why) : std::runtime_error(why), file(std::move(f)), reason(std::move(why)) {}
    std::string file;
    std::string reason;  // the system's text
};

// The index names no results file on a BIN line.
struct NoResultsFile : std::runtime_error {
    explicit NoResultsFile(std::string index_file)
        : std::runtime_error("no results file named"), index(std::move(index_file)) {}
    std::string index;
};

// The failures of the run's files, worded in French for the command line.
Failure failure_of(const results::OpenFailure& e);
Failure failure_of(const results::ReadFailure& e);
Failure failure_of(const results::HeaderRefused& e);
Failure failure_of(const results::RecordRefused& e);
Failure failure_of(const RunFileUnreadable& e);
Failure failure_of(const NoResultsFile& e);

// The warning for a results file readable only up to a record (a run still
// being written, stopped by a crash, or damaged): where it stops being
// readable and why, and the date of the last whole record of each of
// `letters` (of every variable read when none is given).
std::string unreadable_warning(const std::string& file, std::int64_t file_size,
                               const results::UnreadableRecord& at,
                               const std::vector<results::VariableSummary>& read, const std::vector<char>& letters);

// Runs `work`, turning the failures of the run's files into Failure.
template <class Work>
decltype(auto) with_cli_failures(Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const results::OpenFailure& e) {
        throw failure_of(e);
    } catch (const results::ReadFailure& e) {
        throw failure_of(e);
    } catch (const results::HeaderRefused& e) {
        throw failure_of(e);
    } catch (const results::RecordRefused& e) {
        throw failure_of(e);
    } catch (const RunFileUnreadable& e) {
        throw failure_of(e);
    } catch (const NoResultsFile& e) {
        throw failure_of(e);
    }
}

}  // namespace cli

// How the command line ends when it cannot do what it was asked: a French
// message on standard error and an exit status.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "results/errors.hpp"

namespace cli {

// Exit statuses of the command line, the same for every command.
inline constexpr int status_done = 0;     // done, warnings allowed
inline constexpr int status_refused = 1;  // the run cannot serve the request (reach, Pk, variable, date),
                                          // or a warning under --strict
inline constexpr int status_usage = 2;    // the command line is wrong
inline constexpr int status_files = 3;    // a file cannot be opened, read or written, or is corrupt or refused
inline constexpr int status_partial = 4;  // written, but a results file ends inside a record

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

// A results file that ends inside a record or inside a marker: a run still
// being written, or stopped by a crash. What was read whole can be given.
bool ends_inside_a_record(const results::ReadFailure& e);
// The warning for such a file, naming the date of its last whole record.
std::string cut_warning(const results::ReadFailure& e, const std::optional<double>& last_whole_date);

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

// How the command line ends when it cannot do what it was asked: a French
// message on standard error and an exit status.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cli/status.hpp"
#include "results/errors.hpp"
#include "results/requests.hpp"
#include "run/run_files.hpp"

namespace cli {

struct Failure : std::runtime_error {
    Failure(Status s, std::string message, std::string hint_command = {})
        : std::runtime_error(std::move(message)), status(s), help(std::move(hint_command)) {}
    Status status;
    // For a wrong command line: the command whose --help to suggest ("" for the tool).
    std::string help;
};

[[noreturn]] void refuse(std::string message);
[[noreturn]] void file_failure(std::string message);

// The reader of standard output has gone (a closed pipe): the tool ends quietly.
struct ReaderGone {};

using run::NoResultsFile;
using run::RunFileUnreadable;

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

// The results library's errors turned into the dialogue's endings: the same
// messages, stop codes and failure reports the tool has always given.
#pragma once

#include <string>
#include <utility>

#include "results/errors.hpp"

namespace driver {

// A file of the run that cannot be opened: its name as the dialogue holds it
// (padded), then the stop `code` (998 for a results file, 999 for a text file).
[[noreturn]] void end_unopened(const std::string& name, int code);

[[noreturn]] void end_with(const results::ReadFailure& e, int unit);
[[noreturn]] void end_with(const results::HeaderRefused& e);
[[noreturn]] void end_with(const results::RecordRefused& e);

// Runs `work`, which reads the results file open on `unit`, and ends the run
// the legacy way when the file fails.
template <class Work>
decltype(auto) with_legacy_endings(int unit, Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const results::ReadFailure& e) {
        end_with(e, unit);
    } catch (const results::HeaderRefused& e) {
        end_with(e);
    } catch (const results::RecordRefused& e) {
        end_with(e);
    }
}

}  // namespace driver

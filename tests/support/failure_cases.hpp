// Tables of dialogue runs that a damaged results file ends: the records
// written, the bytes cut from the end of the file, and how the run ends (a
// numeric stop after one message line of the tool's own, or the failure
// report on the results file).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/endings_assertions.hpp"
#include "support/fixtures.hpp"

namespace fixture {

// The reasons of the failure report for a damaged record.
inline const std::string past_end = "I/O past end of record on unformatted file";
inline const std::string corrupted = "Unformatted file structure has been corrupted";

// `Record` is the test file's own description of a time record.
template <class Record>
struct FailureCase {
    const char* name;
    std::int32_t kbl;
    const char* typed;                     // typed after the reach: a series' window, a profile's hours
    std::vector<Record> recs;
    std::size_t cut;                       // bytes dropped from the end of the file
    int stop;                              // 21 or 22; 0: the failure report on the results file (run.bin)
    std::vector<std::string> message_has;  // pieces of the message line before the stop line
    std::string reason;                    // of the failure report
};

template <class Record>
void PrintTo(const FailureCase<Record>& c, std::ostream* os) {
    *os << c.name;
}

template <class Record>
std::string failure_case_name(const testing::TestParamInfo<FailureCase<Record>>& i) {
    return i.param.name;
}

// The run ended as the case says.
template <class Record>
testing::AssertionResult ends_as_said(const RunResult& r, const FailureCase<Record>& c) {
    if (c.stop == 0) return endings::is_failure_report(r, 10, "run.bin", c.reason);
    testing::AssertionResult stopped = endings::is_numeric_stop(r, c.stop, c.message_has);
    if (!stopped) return stopped;
    // The message line is the tool's own.
    if (r.err.rfind("Erreur", 0) != 0) return testing::AssertionFailure() << "message not the tool's own:\n" << r.err;
    return testing::AssertionSuccess();
}

}  // namespace fixture

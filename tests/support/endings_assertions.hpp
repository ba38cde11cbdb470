// Assertions on how a run ends, shared by every test file: a normal end, a
// plain stop, a numeric or text stop, or the input/output failure report that
// names a unit, its file and a reason.
//
// Each one comes twice: for a whole run, seen from outside (anything with an
// exit `status` and the bytes of standard error `err`, such as
// fixture::RunResult), and for a textio::Ending caught in-process. They return
// an AssertionResult, so that a failure points at the test's own line:
//   EXPECT_TRUE(is_failure_report(r, 5, "stdin", "End of file"));
//   EXPECT_TRUE(is_text_stop(ending_of([&] { check_reach(req, net); }), " Erreur de donn\xE9" "es"));
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "textio/endings.hpp"

namespace endings {

// What a parent process sees of a run.
template <class R>
concept Run = requires(const R& r) {
    { r.status } -> std::convertible_to<int>;
    { r.err } -> std::convertible_to<std::string>;
};

// For a stop whose floating-point note may or may not be written.
inline const std::optional<std::string> any_note = std::nullopt;

// The status a parent sees for a stop code: its low 8 bits (998 is seen as 230).
inline int seen_status(int code) { return code & 0xFF; }

// Runs `f` and gives the Ending it throws; a failure of the test when it throws none.
template <class F>
textio::Ending ending_of(F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const textio::Ending& e) {
        return e;
    }
    ADD_FAILURE() << "the run did not end";
    return {};
}

namespace detail {

inline bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// `s` is the floating-point note `note` ("" for none), or, with any_note,
// one note line or nothing.
inline bool is_note(const std::string& s, const std::optional<std::string>& note) {
    if (note) return s == *note;
    return s.empty() || (s.rfind("Note: The following floating-point exceptions are signalling:", 0) == 0 &&
                         s.find('\n') == s.size() - 1);
}

inline std::string unit_text(int unit, const std::optional<std::string>& file) {
    if (unit <= 0) return "no unit";
    return "unit " + std::to_string(unit) + (file ? ", file '" + *file + "'" : ", no file");
}

inline std::string digits_after(const std::string& s, std::size_t at) {
    std::size_t end = at;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
    return s.substr(at, end - at);
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Whole runs.

// `s` ends with `tail` (the last lines of standard output, say).
inline testing::AssertionResult ends_with(const std::string& s, const std::string& tail) {
    if (!detail::ends_with(s, tail)) return testing::AssertionFailure() << "[" << s << "] does not end with [" << tail << "]";
    return testing::AssertionSuccess();
}

// Status 0 and nothing on standard error.
template <Run R>
testing::AssertionResult is_normal_end(const R& r) {
    if (r.status != 0 || !std::string(r.err).empty())
        return testing::AssertionFailure() << "expected a normal end; status " << r.status << ", standard error ["
                                           << r.err << "]";
    return testing::AssertionSuccess();
}

// The end of a dialogue whose curve code (upper-cased, 3 characters) is
// neither a time series nor a profile: the usual lines on standard output,
// then on standard error the line saying that no curve was written, and
// status 1, without a stop line.
template <Run R>
testing::AssertionResult is_unknown_code_end(const R& r, const std::string& code) {
    const std::string want = "Erreur : type de courbe " + code + " inconnu (troisieme caractere T ou X) : aucune courbe n'a ete ecrite\r\n";
    if (r.status != 1 || std::string(r.err) != want)
        return testing::AssertionFailure() << "expected the end of an unknown curve code " << code << "; status "
                                           << r.status << ", standard error [" << r.err << "]";
    return testing::AssertionSuccess();
}

// A stop without a stop line: the status, and on standard error nothing but
// `note` (a floating-point note, "" for none, any_note for any or none).
template <Run R>
testing::AssertionResult is_plain_stop(const R& r, int status, const std::optional<std::string>& note = "") {
    const std::string err = r.err;
    if (r.status != status || !detail::is_note(err, note))
        return testing::AssertionFailure() << "expected a plain stop with status " << status << "; status " << r.status
                                           << ", standard error [" << err << "]";
    return testing::AssertionSuccess();
}

// Standard error ends with the line "STOP <code>" (a single line feed), and the
// status is the code, whole or as a parent sees it (its low 8 bits). With `message_has`, the stop line
// follows exactly one line of the run's own (ending with carriage return and
// line feed) that holds each of these pieces; without, what comes before the
// stop line is the test's business.
template <Run R>
testing::AssertionResult is_numeric_stop(const R& r, int code, const std::vector<std::string>& message_has = {}) {
    const std::string err = r.err;
    const std::string stop = "STOP " + std::to_string(code) + "\n";
    const std::string before = detail::ends_with(err, stop) ? err.substr(0, err.size() - stop.size()) : err;
    bool ok = (r.status == code || r.status == seen_status(code)) && detail::ends_with(err, stop) &&
              (before.empty() || before.back() == '\n');
    if (ok && !message_has.empty()) {
        ok = before.size() >= 2 && before.find("\r\n") == before.size() - 2;
        for (const std::string& piece : message_has) ok = ok && before.find(piece) != std::string::npos;
    }
    if (!ok) {
        testing::AssertionResult failure = testing::AssertionFailure();
        failure << "expected the stop line [STOP " << code << "] and status " << seen_status(code);
        if (!message_has.empty()) {
            failure << " after one line holding";
            for (const std::string& piece : message_has) failure << " [" << piece << "]";
        }
        return failure << "; status " << r.status << ", standard error [" << err << "]";
    }
    return testing::AssertionSuccess();
}

// Standard error is the line "STOP <text>" (a single line feed) after `note`
// (as for a plain stop), and the status 1.
template <Run R>
testing::AssertionResult is_text_stop(const R& r, const std::string& text, const std::optional<std::string>& note = "") {
    const std::string err = r.err;
    const std::string stop = "STOP " + text + "\n";
    if (r.status != textio::text_stop_status || !detail::ends_with(err, stop) ||
        !detail::is_note(err.substr(0, err.size() - stop.size()), note))
        return testing::AssertionFailure() << "expected the stop line [STOP " << text << "] and status "
                                           << textio::text_stop_status << "; status " << r.status
                                           << ", standard error [" << err << "]";
    return testing::AssertionSuccess();
}

// The parts of a failure report on standard error, empty when it is not one:
//   At line <n> of file <source>[ (unit = <u>[, file = '<file>'])]
//   Runtime error: <reason>
//   (empty line)
//   Error termination. Backtrace:
//   #0  in <function>
//   <tab>at <source>:<n>
struct FailureReport {
    bool valid = false;
    std::string source, line;  // the failing statement
    std::string location;      // what follows the source name on the first line
    std::string reason;
};

inline FailureReport parse_failure_report(const std::string& err) {
    FailureReport f;
    const std::string at = "At line ";
    if (err.rfind(at, 0) != 0) return f;
    f.line = detail::digits_after(err, at.size());
    const std::string of = " of file ";
    std::size_t p = at.size() + f.line.size();
    if (f.line.empty() || err.compare(p, of.size(), of) != 0) return f;
    p += of.size();
    const std::size_t eol = err.find('\n', p);
    if (eol == std::string::npos) return f;
    const std::size_t blank = err.find(' ', p);
    const std::size_t name_end = blank < eol ? blank : eol;
    f.source = err.substr(p, name_end - p);
    f.location = err.substr(name_end, eol - name_end);
    const std::string runtime = "Runtime error: ";
    if (err.compare(eol + 1, runtime.size(), runtime) != 0) return f;
    const std::size_t reason_at = eol + 1 + runtime.size();
    const std::size_t reason_end = err.find('\n', reason_at);
    if (reason_end == std::string::npos) return f;
    f.reason = err.substr(reason_at, reason_end - reason_at);
    const std::string termination = "\nError termination. Backtrace:\n#0  in ";
    if (err.compare(reason_end + 1, termination.size(), termination) != 0) return f;
    const std::string frame_end = "\n\tat " + f.source + ":" + f.line + "\n";
    const std::size_t function_at = reason_end + 1 + termination.size();
    const std::size_t function_end = err.find('\n', function_at);
    f.valid = function_end != std::string::npos && function_end > function_at &&
              err.compare(function_end, std::string::npos, frame_end) == 0;
    return f;
}

// The failure report of an input/output failure on `unit` (none when 0),
// connected to `file` (none when nullopt), for `reason`; status 2.
template <Run R>
testing::AssertionResult is_failure_report(const R& r, int unit, const std::optional<std::string>& file,
                                           const std::string& reason) {
    const std::string err = r.err;
    const FailureReport f = parse_failure_report(err);
    std::string location;
    if (unit > 0) location = " (unit = " + std::to_string(unit) + (file ? ", file = '" + *file + "'" : "") + ")";
    if (r.status != 2 || !f.valid || f.location != location || f.reason != reason)
        return testing::AssertionFailure() << "expected the failure report on " << detail::unit_text(unit, file)
                                           << ": " << reason << "; status " << r.status << ", standard error ["
                                           << err << "]";
    return testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------
// Endings caught in-process.

inline testing::AssertionResult is_numeric_stop(const textio::Ending& e, int code) {
    if (e.kind != textio::Ending::Kind::numeric || e.code != code)
        return testing::AssertionFailure() << "expected the numeric stop " << code << "; kind "
                                           << static_cast<int>(e.kind) << ", code " << e.code;
    return testing::AssertionSuccess();
}

inline testing::AssertionResult is_text_stop(const textio::Ending& e, const std::string& text) {
    if (e.kind != textio::Ending::Kind::text || e.text != text)
        return testing::AssertionFailure() << "expected the text stop [" << text << "]; kind "
                                           << static_cast<int>(e.kind) << ", text [" << e.text << "]";
    return testing::AssertionSuccess();
}

inline testing::AssertionResult is_plain_stop(const textio::Ending& e, int status) {
    if (e.kind != textio::Ending::Kind::plain || e.code != status)
        return testing::AssertionFailure() << "expected a plain stop with status " << status << "; kind "
                                           << static_cast<int>(e.kind) << ", code " << e.code;
    return testing::AssertionSuccess();
}

inline testing::AssertionResult is_failure_report(const textio::Ending& e, int unit,
                                                  const std::optional<std::string>& file, const std::string& reason) {
    if (e.kind != textio::Ending::Kind::io_failure || e.unit != unit || e.file != file || e.reason != reason)
        return testing::AssertionFailure() << "expected the failure report on " << detail::unit_text(unit, file)
                                           << ": " << reason << "; kind " << static_cast<int>(e.kind) << ", "
                                           << detail::unit_text(e.unit, e.file) << ": " << e.reason;
    return testing::AssertionSuccess();
}

}  // namespace endings

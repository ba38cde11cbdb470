// The endings of a run, in-process: what each stop throws, and what finish()
// writes on standard error and gives as exit status for it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "driver/finish.hpp"
#include "platform/platform.hpp"
#include "support/endings_assertions.hpp"
#include "textio/endings.hpp"
#include "textio/units.hpp"

namespace {

using namespace endings;

// What finish() makes of an ending: the bytes on standard error and the status.
struct Finished {
    std::string err;
    // Starts at -1, so a status that finish_of never set cannot pass for 0, 1 or 2.
    int status = -1;
};

// Both streams are captured while finish runs, then released in reverse order. Standard output is
// captured only to keep it out of the test's own output, and it is dropped.
Finished finish_of(const textio::Ending& e) {
    std::string out, err;
    textio::console_out().capture(&out);
    textio::console_err().capture(&err);
    Finished f;
    f.status = driver::finish(e);
    textio::console_err().capture(nullptr);
    textio::console_out().capture(nullptr);
    f.err = err;
    return f;
}

void raise_underflow() {
    // 1e-30 squared is 1e-60, far below the smallest float, so the product underflows. volatile
    // keeps the compiler from folding it, so the flag is raised when the test runs.
    volatile float tiny = 1e-30f;
    volatile float r = tiny * tiny;
    (void)r;
}

TEST(Endings, EachStopThrowsItsEnding) {
    // ending_of catches the Ending each stop throws: a bare Ending stands for status 0, the plain
    // failure for 1 and the usage stop for 2.
    EXPECT_TRUE(is_plain_stop(ending_of([] { throw textio::Ending{}; }), 0));
    EXPECT_TRUE(is_plain_stop(ending_of([] { textio::stop_plain_failure(); }), 1));
    EXPECT_TRUE(is_plain_stop(ending_of([] { textio::stop_usage(); }), 2));
    EXPECT_TRUE(is_numeric_stop(ending_of([] { textio::stop_numeric(998); }), 998));
    EXPECT_TRUE(is_text_stop(ending_of([] { textio::stop_text(" Erreur : Pk non trouve !!!"); }),
                             " Erreur : Pk non trouve !!!"));
    // io_failure records the unit, the file name when there is one, and the reason; with
    // std::nullopt the report has no file.
    EXPECT_TRUE(is_failure_report(ending_of([] { textio::io_failure("End of file", 5, "stdin"); }), 5, "stdin",
                                  "End of file"));
    EXPECT_TRUE(is_failure_report(ending_of([] { textio::io_failure("Disk full", 11, std::nullopt); }), 11,
                                  std::nullopt, "Disk full"));
}

TEST(Endings, FinishWritesTheStopLineAndGivesTheStatus) {
    // Flags left by an earlier test would add the floating-point note to every output checked
    // here.
    platform::fp_clear();
    EXPECT_TRUE(is_normal_end(finish_of(ending_of([] { throw textio::Ending{}; }))));
    EXPECT_TRUE(is_plain_stop(finish_of(ending_of([] { textio::stop_plain_failure(); })), 1));
    EXPECT_TRUE(is_plain_stop(finish_of(ending_of([] { textio::stop_usage(); })), 2));

    const Finished numeric = finish_of(ending_of([] { textio::stop_numeric(21); }));
    EXPECT_TRUE(is_numeric_stop(numeric, 21));
    EXPECT_EQ(numeric.err, "STOP 21\n");
    // The whole code: a parent on Windows sees 998, one on Linux its low 8 bits.
    const Finished wide = finish_of(ending_of([] { textio::stop_numeric(998); }));
    EXPECT_EQ(wide.status, 998);
    // The numeric stop line is STOP, a space and the code, ended by a bare LF.
    EXPECT_EQ(wide.err, "STOP 998\n");

    const Finished text = finish_of(ending_of([] {
        textio::stop_text(" Erreur de donn\xE9"
                          "es");
    }));
    EXPECT_TRUE(is_text_stop(text, " Erreur de donn\xE9"
                                   "es"));
    // The text goes out byte for byte after "STOP ", with the \xE9 byte unchanged; the text's own
    // leading blank gives two spaces.
    EXPECT_EQ(text.err, "STOP  Erreur de donn\xE9"
                        "es\n");
}

// Only the failure report is checked without the note; the three other endings expect the note
// ahead of their STOP line or as their whole output.
TEST(Endings, FloatingPointNoteComesBeforeAStopButNotBeforeAReport) {
    const std::string note = "Note: The following floating-point exceptions are signalling: IEEE_UNDERFLOW_FLAG\n";
    struct Case {
        const char* what;
        std::function<void()> end;
        std::function<testing::AssertionResult(const Finished&)> is_expected;
    };
    const std::vector<Case> cases = {
        {"normal end", [] { throw textio::Ending{}; }, [&](const Finished& f) { return is_plain_stop(f, 0, note); }},
        {"numeric stop", [] { textio::stop_numeric(20); },
         [&](const Finished& f) {
             // Built by hand because is_numeric_stop is called here without a note: the exact
             // bytes are checked first, then the status.
             return f.err == note + "STOP 20\n" ? is_numeric_stop(f, 20) : testing::AssertionFailure() << f.err;
         }},
        {"text stop", [] { textio::stop_text("x"); }, [&](const Finished& f) { return is_text_stop(f, "x", note); }},
        {"failure report", [] { textio::io_failure("End of file", 5, "stdin"); },
         [](const Finished& f) { return is_failure_report(f, 5, "stdin", "End of file"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::fp_clear();
        raise_underflow();
        const Finished f = finish_of(ending_of(c.end));
        // Cleared again at once, so the raised underflow flag does not reach the next case or
        // test.
        platform::fp_clear();
        EXPECT_TRUE(c.is_expected(f));
    }
}

// The location on the first line depends on unit and file. Both appear in parentheses, the unit
// appears alone when there is no file, and nothing appears when the unit is 0.
TEST(Endings, FailureReportNamesTheStatementTheUnitAndItsFile) {
    struct Case {
        int unit;
        std::optional<std::string> file;
        std::string location;  // what follows the source name on the first line
    };
    const std::vector<Case> cases = {
        {5, "stdin", " (unit = 5, file = 'stdin')"},
        {10, "run.bin", " (unit = 10, file = 'run.bin')"},
        {11, std::nullopt, " (unit = 11)"},
        {0, std::nullopt, ""},  // a field read from memory: no unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        textio::Ending e;
        // The report must name the line of the io_failure call itself, the one just below, so the
        // source location is taken where io_failure is called.
        const int line = __LINE__ + 1;
        e = ending_of([&] { textio::io_failure("Bad value during floating point read", c.unit, c.file); });
        const Finished f = finish_of(e);
        EXPECT_TRUE(is_failure_report(f, c.unit, c.file, "Bad value during floating point read"));
        const FailureReport report = parse_failure_report(f.err);
        EXPECT_EQ(report.location, c.location);
        // Only the file's base name is written, not its directory.
        EXPECT_EQ(report.source, "endings_test.cpp");
        EXPECT_EQ(report.line, std::to_string(line));
        // The whole report has a location line, a runtime error line, an empty line and a
        // backtrace header. It ends with one frame giving the function from e.where and its file
        // and line.
        EXPECT_EQ(f.err, "At line " + report.line + " of file endings_test.cpp" + c.location +
                             "\nRuntime error: Bad value during floating point read\n\nError termination. Backtrace:\n#0  in " +
                             e.where.function_name() + "\n\tat endings_test.cpp:" + report.line + "\n");
    }
}

// The assertions themselves refuse what is not the ending they name.
TEST(EndingsAssertions, RefuseOtherEndings) {
    const Finished stop{"STOP 21\n", 21};
    EXPECT_FALSE(is_numeric_stop(stop, 22));
    EXPECT_FALSE(is_numeric_stop(Finished{"STOP 21\n", 2}, 21));
    // Anything before STOP that is not allowed is refused.
    EXPECT_FALSE(is_numeric_stop(Finished{"xSTOP 21\n", 21}, 21));
    EXPECT_FALSE(is_numeric_stop(Finished{"Erreur run.bin\r\nSTOP 21\n", 21}, 21, {"other.bin"}));
    // With a file list, a line before STOP that names another file is refused, and so is the name
    // on a line of its own. "Erreur run.bin" on one line before the STOP line is accepted.
    EXPECT_FALSE(is_numeric_stop(Finished{"Erreur\r\nrun.bin\r\nSTOP 21\n", 21}, 21, {"run.bin"}));
    EXPECT_TRUE(is_numeric_stop(Finished{"Erreur run.bin\r\nSTOP 21\n", 21}, 21, {"run.bin"}));
    // 998 with status 230 passes, because 998 - 3 * 256 = 230, its low 8 bits as a Linux parent
    // sees them.
    EXPECT_TRUE(is_numeric_stop(Finished{"STOP 998\n", 230}, 998));
    EXPECT_FALSE(is_text_stop(stop, "21"));
    EXPECT_FALSE(is_text_stop(Finished{"STOP x\n", 1}, "y"));
    // any_note allows a note line before STOP, but not other text.
    EXPECT_FALSE(is_text_stop(Finished{"other\nSTOP x\n", 1}, "x", any_note));
    EXPECT_FALSE(is_normal_end(Finished{"", 1}));
    // A normal end is status 0 with nothing at all on standard error, not even a note.
    EXPECT_FALSE(is_normal_end(Finished{"Note: x\n", 0}));
    EXPECT_FALSE(is_plain_stop(Finished{"text\n", 1}, 1));
    const std::string report =
        "At line 34 of file src/driver/dialogue.cpp (unit = 5, file = 'stdin')\nRuntime error: End of file\n\n"
        "Error termination. Backtrace:\n#0  in void driver::dialogue(Request&)\n\tat src/driver/dialogue.cpp:34\n";
    // A report is expected with status 2. Unit, file and reason must all match, the reason whole,
    // and an expected absent file refuses a report that names one.
    EXPECT_TRUE(is_failure_report(Finished{report, 2}, 5, "stdin", "End of file"));
    EXPECT_FALSE(is_failure_report(Finished{report, 1}, 5, "stdin", "End of file"));
    EXPECT_FALSE(is_failure_report(Finished{report, 2}, 5, "stdin", "End"));
    EXPECT_FALSE(is_failure_report(Finished{report, 2}, 5, std::nullopt, "End of file"));
    EXPECT_FALSE(is_failure_report(Finished{report, 2}, 10, "stdin", "End of file"));
    // The backtrace names the same statement as the first line.
    std::string other_line = report;
    // Only the line in the backtrace frame changes, to 35, so the check compares both places where
    // the line appears.
    other_line.replace(other_line.rfind(":34"), 3, ":35");
    EXPECT_FALSE(is_failure_report(Finished{other_line, 2}, 5, "stdin", "End of file"));
    // Text after the report is refused.
    EXPECT_FALSE(is_failure_report(Finished{report + "more\n", 2}, 5, "stdin", "End of file"));
}

}  // namespace

namespace {

// Raises one flag by doing what raises it, as a run would.
void raise_invalid() {
    // 0/0 gives NaN and raises the invalid flag.
    volatile float zero = 0.0f;
    volatile float r = zero / zero;
    (void)r;
}
void raise_divide_by_zero() {
    volatile float zero = 0.0f;
    // 1/0 gives infinity and raises divide by zero.
    volatile float r = 1.0f / zero;
    (void)r;
}
void raise_overflow() {
    volatile float big = 1e30f;
    // 1e30 squared is 1e60, beyond the largest float, so the result overflows.
    volatile float r = big * big;
    (void)r;
}
void raise_denormal() {
    // 1e-40 is below the smallest normal float, about 1.18e-38, so it is a subnormal operand. x86
    // records that in a flag of its own, hence the guard on the cases that use it.
    volatile float denormal = 1e-40f;
    volatile float r = denormal + 1.0f;
    (void)r;
}

// Each case raises its flags between two clears, and fp_note must name them in one fixed order
// whatever the raising order. Underflow and overflow also raise inexact, which the note leaves
// out.
TEST(Endings, FloatingPointNoteNamesEachFlagInItsOrder) {
    struct Case {
        const char* what;
        std::vector<void (*)()> raise;
        std::string names;
    };
    const std::vector<Case> cases = {
        {"invalid", {raise_invalid}, " IEEE_INVALID_FLAG"},
        {"divide by zero", {raise_divide_by_zero}, " IEEE_DIVIDE_BY_ZERO"},
        {"overflow", {raise_overflow}, " IEEE_OVERFLOW_FLAG"},
        {"underflow", {raise_underflow}, " IEEE_UNDERFLOW_FLAG"},
        // Raised in another order, written in this one.
        {"all four", {raise_underflow, raise_overflow, raise_divide_by_zero, raise_invalid},
         " IEEE_INVALID_FLAG IEEE_DIVIDE_BY_ZERO IEEE_OVERFLOW_FLAG IEEE_UNDERFLOW_FLAG"},
#if defined(__x86_64__) || defined(__i386__)
        // Where the processor records it, after every other.
        {"denormal", {raise_denormal}, " IEEE_DENORMAL"},
        {"overflow and denormal", {raise_denormal, raise_overflow}, " IEEE_OVERFLOW_FLAG IEEE_DENORMAL"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::fp_clear();
        for (auto raise : c.raise) raise();
        const std::string note = driver::fp_note();
        platform::fp_clear();
        EXPECT_EQ(note, "Note: The following floating-point exceptions are signalling:" + c.names + "\n");
    }
    // The inexact flag alone is never reported.
    volatile float third = 1.0f;
    // After the last clear, 1/3 raises only inexact, since the result is not exact in binary, so
    // the note is empty.
    volatile float r = third / 3.0f;
    (void)r;
    EXPECT_EQ(driver::fp_note(), "");
}

}  // namespace

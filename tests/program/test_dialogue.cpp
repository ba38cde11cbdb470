// The dialogue seen from outside: what the program writes on standard output
// for whole runs, and how it ends when an answer is missing or cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/endings_assertions.hpp"
#include "support/fixtures.hpp"
#include "support/networks.hpp"

using namespace fixture;
using namespace endings;

namespace {

// The banner alone ends in CR LF; the prompts carry no line end, so the expected output glues the
// prompts together until the first CR LF of the header report.
const std::string banner = " Programme Rivo6_Rododori \r\n";
const std::string ask_base = " Nom de base des fichiers de resultats : ";
const std::string ask_code = " Type de la courbe a rododori : ";
const std::string ask_reach = " Numero du bief : ";
const std::string ask_pk = " Pk de la section a rododori : ";
const std::string ask_dates = " dates de debut et de fin en heures : ";
const std::string ask_date = " Date de la ligne d'eau a rododori en heures : ";

// Builds the runs of blanks that pad the numbers and file names in the expected reports.
std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Header report of the usual network: 2 reaches, 5 sections, blocks of 3.
std::string header_report(const std::string& results_name = "run.bin") {
    // The numbers are the reach count, section count and block size, then the first and last
    // section of each reach (1-3 and 4-5); the file name is padded to 32 characters, so run.bin
    // gets 25 blanks.
    return " " + blanks(10) + "2 " + blanks(10) + "5 " + blanks(10) + "3\r\n" +
           " " + blanks(10) + "1 " + blanks(10) + "3\r\n" +
           " " + blanks(10) + "4 " + blanks(10) + "5\r\n" +
           " fin de la lecture de l'entete de " + results_name + blanks(32 - results_name.size()) + "\r\n";
}

// Padded to 32 characters like the header line, so run.res is followed by 25 blanks before CR LF.
std::string final_message(const std::string& ficout) {
    return " Fin ecriture de " + ficout + blanks(32 - ficout.size()) + "\r\n";
}

// Reach 1: sections 1-3 at Pk 0, 100, 200; reach 2: sections 4-5 at Pk 1000, 1500.
Network usual_network() { return two_reaches(3, {1000.0f, 1500.0f}); }

ResultsImage usual_results() {
    ResultsImage results(usual_network());
    // The V record between the two discharges ends a window that closes at 0 h.
    results.record(0.0, 'Q', {1, 2, 3, 10.0f, 11.0f}).record(1800.0, 'V', {1, 2, 3, 4, 5});
    // The Z record at 86400 s is the 24 h line of water that the profile runs read; its last two
    // values, 12.5 and 12.25, are the elevations of reach 2 expected in the table.
    results.record(3600.0, 'Q', {1, 2, 3, 20.0f, 21.0f}).record(86400.0, 'Z', {1, 2, 3, 12.5f, 12.25f});
    return results;
}

}  // namespace

TEST(Dialogue, TimeSeriesRunWritesPromptsOnOneLineThenTheReports) {
    TempDir dir;
    write_run(dir, usual_results());
    const RunResult r = run_program(dir.path(), "run\nqdt\n2\n1250\n0 1\n");
    EXPECT_TRUE(is_normal_end(r));
    EXPECT_EQ(r.out, banner + ask_base + ask_code + ask_reach + ask_pk + ask_dates + header_report() +
                         " lecture de run.bin pour une QDT\r\n"
                         " Fin de lecture pour QDT\r\n" +
                         final_message("run.res"));
}

// A profile code asks for one date in place of the Pk and the two dates; write_final_state is
// given 1440.0, which the catalogue reports as a last simulated date of 24 h.
TEST(Dialogue, ProfileRunWritesFourPromptsAndNoClosingLine) {
    TempDir dir;
    write_run(dir, usual_results());
    write_final_state(dir, 1440.0);
    const RunResult r = run_program(dir.path(), "run\nzdx\n2\n24\n");
    EXPECT_TRUE(is_normal_end(r));
    EXPECT_EQ(r.out, banner + ask_base + ask_code + ask_reach + ask_date + header_report() +
                         " lecture de run.bin pour une ZDX\r\n" + final_message("run.res"));
    // A header line with the reach and the date, a column title, then one line per section of
    // reach 2 with its Pk and its elevation at 24 h.
    EXPECT_EQ(read_file(dir / "run.res"),
              "* numero du bief :   2   date (heures):     24.0000\r\n"
              "*   Pk         Cotes   \r\n"
              "   1000.00000       12.5000000    \r\n"
              "   1500.00000       12.2500000    \r\n");
}

TEST(Dialogue, CodeInLowerCaseRunsLikeUpperCase) {
    struct Case {
        std::string lower, upper;
    };
    for (const Case& c : {Case{"run\nqdt\n2\n1250\n0 1\n", "run\nQDT\n2\n1250\n0 1\n"},
                          Case{"run\nzdx\n2\n24\n", "run\nZDX\n2\n24\n"}}) {
        SCOPED_TRACE(c.lower);
        // Two separate directories keep each run's table apart; both get the final state, so the
        // profile case can run in either.
        TempDir a, b;
        for (const TempDir* d : {&a, &b}) {
            write_run(*d, usual_results());
            write_final_state(*d, 1440.0);
        }
        const RunResult ra = run_program(a.path(), c.lower);
        const RunResult rb = run_program(b.path(), c.upper);
        EXPECT_EQ(ra.status, 0);
        EXPECT_EQ(ra.out, rb.out);
        EXPECT_EQ(ra.err, rb.err);
        EXPECT_EQ(read_file(a / "run.res"), read_file(b / "run.res"));
        // Without this check, two empty tables would also compare equal and the case would prove
        // nothing.
        EXPECT_NE(read_file(a / "run.res"), "");
    }
}

TEST(Dialogue, AnswersEndingInCarriageReturnReadLikeLineFeedOnly) {
    TempDir a, b;
    write_run(a, usual_results());
    write_run(b, usual_results());
    const RunResult ra = run_program(a.path(), "run\r\nqdt\r\n2\r\n1250\r\n0 1\r\n");
    const RunResult rb = run_program(b.path(), "run\nqdt\n2\n1250\n0 1\n");
    EXPECT_EQ(ra.status, 0);
    EXPECT_EQ(ra.out, rb.out);
    EXPECT_EQ(read_file(a / "run.res"), read_file(b / "run.res"));
}

TEST(Dialogue, CodeNeitherSeriesNorProfileAsksNothingMoreWritesNoCurveAndFails) {
    struct Case {
        std::string typed;
        std::string code;  // upper-cased, in 3 characters
    };
    // Codes shorter than three characters are reported blank-padded and an empty answer as three
    // blanks; QDY is full length but is neither a series nor a profile code.
    for (const Case& c : {Case{"z", "Z  "}, Case{"zd", "ZD "}, Case{"", "   "}, Case{"qdy", "QDY"}}) {
        for (const bool older_table : {false, true}) {
            SCOPED_TRACE("code [" + c.typed + "]" + (older_table ? ", older table" : ""));
            TempDir dir;
            write_run(dir, usual_results());
            const std::string older = "* an older curve\r\n     1.000     2.000\r\n";
            if (older_table) write_text(dir / "run.res", older);
            // Whatever follows the code is never read.
            const RunResult r = run_program(dir.path(), "run\n" + c.typed + "\nnot a reach\n");
            // Standard output as it always was; the failure on standard error.
            EXPECT_TRUE(is_unknown_code_end(r, c.code));
            // The header is read and the final message written even though the code was refused;
            // no prompt follows the code prompt.
            EXPECT_EQ(r.out, banner + ask_base + ask_code + header_report() + final_message("run.res"));
            // An older table is left as it was, a new one stays empty.
            ASSERT_TRUE(std::filesystem::exists(dir / "run.res"));
            EXPECT_EQ(read_file(dir / "run.res"), older_table ? older : "");
        }
    }
}

TEST(Dialogue, BaseNameMakesBothFileNames) {
    struct Case {
        std::string answer;  // the base-name line typed
        std::string base;    // the base the files are named from
    };
    const std::vector<Case> cases = {
        {"  run", "  run"},                                   // leading blanks are part of the name
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqr"},  // cut to 18 characters
        {"abcdefghijklmnopqr", "abcdefghijklmnopqr"},
        {"run   ", "run"},                                   // trailing blanks are not
        {"", ""},                                             // the extension alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("base [" + c.answer + "]");
        TempDir dir;
        write_run(dir, usual_results(), c.base);
        // The unknown code z ends the run right after the files are named, so only the naming is
        // exercised; write_run gets c.base so the results file carries the same base.
        const RunResult r = run_program(dir.path(), c.answer + "\nz\n");
        EXPECT_TRUE(is_unknown_code_end(r, "Z  "));
        EXPECT_EQ(r.out, banner + ask_base + ask_code + header_report() + final_message(c.base + ".res"));
        EXPECT_TRUE(std::filesystem::exists(dir / (c.base + ".res")));
    }
}

TEST(Dialogue, InputEndingBeforeAnAnswerEndsTheRunAfterItsPrompt) {
    struct Case {
        std::string input;
        std::string out_tail;  // standard output ends with the prompt left open
    };
    // Each input stops one answer short; in the zdt case with 0 alone, the date list keeps reading
    // past the line end, so end of file is met under the dates prompt.
    const std::vector<Case> cases = {
        {"", ask_base},
        {"run\n", ask_code},
        {"run\nzdt\n", ask_reach},
        {"run\nzdt\n2\n", ask_pk},
        {"run\nzdt\n2\n1250\n", ask_dates},
        {"run\nzdt\n2\n1250\n0\n", ask_dates},  // the second date never comes
        {"run\nzdx\n2\n", ask_date},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        TempDir dir;
        write_run(dir, usual_results());
        const RunResult r = run_program(dir.path(), c.input);
        EXPECT_TRUE(is_failure_report(r, 5, "stdin", "End of file"));
        EXPECT_TRUE(ends_with(r.out, c.out_tail));
        // The run ends before the table is opened, so no run.res is created.
        EXPECT_FALSE(std::filesystem::exists(dir / "run.res"));
    }
}

TEST(Dialogue, AnswerThatCannotBeReadEndsTheRunWithItsReason) {
    struct Case {
        std::string input;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"run\nzdt\nab\n1250\n0 1\n", "Bad value during integer read"},
        {"run\nzdt\n-\n1250\n0 1\n", "Bad value during integer read"},
        {"run\nzdx\nx1\n24\n", "Bad value during integer read"},
        {"run\nzdt\n2\n12.5x\n0 1\n", "Bad real number in item 1 of list input"},
        {"run\nzdt\n2\n1250\n0 x\n", "Bad real number in item 2 of list input"},
        {"run\nzdt\n2\n1250\n0\nx\n", "Bad real number in item 2 of list input"},
        {"run\nzdt\n2\n1250\n0*5 1\n", "Zero repeat count in item 1 of list input"},
        {"run\nzdx\n2\nabc\n", "Bad value during floating point read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        TempDir dir;
        write_run(dir, usual_results());
        const RunResult r = run_program(dir.path(), c.input);
        EXPECT_TRUE(is_failure_report(r, 5, "stdin", c.reason));
        // Nothing is asked again and nothing after the dialogue runs.
        EXPECT_EQ(r.out.find("fin de la lecture"), std::string::npos);
        // Past the banner no CR LF appears at all: the failure comes before the header report,
        // which would bring the first one.
        EXPECT_EQ(r.out.find("\r\n", banner.size()), std::string::npos);
    }
}

TEST(Dialogue, DatesMayRunOverTwoLines) {
    TempDir a, b;
    write_run(a, usual_results());
    write_run(b, usual_results());
    const RunResult ra = run_program(a.path(), "run\nqdt\n2\n1250\n0\n1\n");
    const RunResult rb = run_program(b.path(), "run\nqdt\n2\n1250\n0 1\n");
    EXPECT_EQ(ra.status, 0);
    EXPECT_EQ(ra.out, rb.out);
    EXPECT_EQ(read_file(a / "run.res"), read_file(b / "run.res"));
    // The end date 1 h was read from the second line: the point of 1 h is in the table.
    EXPECT_NE(read_file(a / "run.res").find("\r\n   1.0000000000000000        20.000000000000000     \r\n"),
              std::string::npos)
        << read_file(a / "run.res");
}

TEST(Dialogue, OnlyTheFirstThreeColumnsOfTheReachCount) {
    struct Case {
        std::string reach_line;
        std::string message;
    };
    // 1234 reads as 123, and a number after three blanks as 0: both are refused.
    for (const Case& c : {Case{"1234", " Erreur : le bief 123 n'existe pas\r\n"},
                          Case{"   2", " Erreur : le bief   0 n'existe pas\r\n"}}) {
        SCOPED_TRACE(c.reach_line);
        TempDir dir;
        write_run(dir, usual_results());
        const RunResult r = run_program(dir.path(), "run\nzdt\n" + c.reach_line + "\n1250\n0 1\n");
        // The string is split after \xE9 because a hex escape would otherwise swallow the
        // following e, itself a hex digit.
        EXPECT_TRUE(is_text_stop(r, " Erreur de donn\xE9"
                                    "es"));
        // Output stops after the header report with the error line alone: no reading message and
        // no final message.
        EXPECT_EQ(r.out, banner + ask_base + ask_code + ask_reach + ask_pk + ask_dates + header_report() + c.message);
    }
}

TEST(Dialogue, TinyPkRaisesTheUnderflowNoteBeforeTheStopLine) {
    TempDir dir;
    write_run(dir, usual_results());
    // Reach 3 does not exist in the two-reach network, so the run stops on a data error; 1e-40 is
    // below the smallest normal float, which raises the underflow flag reported before the stop
    // line.
    const RunResult r = run_program(dir.path(), "run\nzdt\n3\n1e-40\n0 1\n");
    EXPECT_TRUE(is_text_stop(r, " Erreur de donn\xE9"
                                "es",
                             "Note: The following floating-point exceptions are signalling: IEEE_UNDERFLOW_FLAG\n"));
}

TEST(Dialogue, TinyPkRaisesTheNoteAloneAtTheNormalEnd) {
    TempDir dir;
    write_run(dir, usual_results());
    // Here reach 2 exists, so the run ends with status 0 and only the note; any_note allows
    // further note lines after it.
    const RunResult r = run_program(dir.path(), "run\nqdt\n2\n1e-40\n0 1\n");
    // One note line and no stop line; the processor may also record the use of the denormal Pk.
    EXPECT_TRUE(is_plain_stop(r, 0, any_note));
    // rfind with position 0 tests that standard error begins with the underflow note.
    EXPECT_EQ(r.err.rfind("Note: The following floating-point exceptions are signalling: IEEE_UNDERFLOW_FLAG", 0),
              0u)
        << r.err;
}

// Whole-program tests of the time series extraction: the window of dates,
// the hydrograph volume, the two date widths, growth of the point lists, and
// the records that end the run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/fixtures.hpp"

using namespace fixture;

namespace {

// Reach 2 holds sections 3 and 4 (Pk 1249.5 and 1300): a request for Pk 1250
// chooses section 3.
constexpr std::size_t chosen = 2;  // 0-based index of section 3 in a record

struct Rec {
    double t;
    char a;
    float v;                      // value of the chosen section
    ResultsFile::Options opt{};   // pieces, extra bytes, npts written instead of the count
    int count = 4;                // values written; the others are filler
};

// A record that ends the run with a read failure if it is ever read: it
// claims more values than it holds.
Rec poison() { return Rec{3600.0, 'Q', 0.0f, {.npts = 50}}; }

ResultsFile results_file(std::int32_t kbl, const std::vector<Rec>& recs) {
    ResultsFile f(chain({{0.0f, 100.0f}, {1249.5f, 1300.0f}}, kbl));
    for (const Rec& r : recs) {
        std::vector<float> y(static_cast<std::size_t>(r.count));
        for (std::size_t s = 0; s < y.size(); ++s) y[s] = -1.0f - static_cast<float>(s);
        if (y.size() > chosen) y[chosen] = r.v;
        f.record(r.t, r.a, y, r.opt);
    }
    return f;
}

struct Outcome {
    RunResult run;
    std::string table;
};

Outcome run_series(const ResultsFile& f, const std::string& code, const std::string& window) {
    TempDir dir;
    write_run(dir, f);
    Outcome r;
    r.run = run_program(dir.path(), "run\n" + code + "\n2\n1250\n" + window + "\n");
    r.table = read_file(dir / "run.res");
    return r;
}

// The driver's header lines for a request of reach 2 at Pk 1250.
std::string head(char letter) {
    std::string h = "* numero du bief:   2 Pk :   1250.00\r\n";
    if (letter == 'Q') h += "*  Date      Debits   \r\n";
    if (letter == 'Z') h += "*  Date      Cotes   \r\n";
    return h;
}

std::string right(const std::string& s, std::size_t w) { return s.size() >= w ? s : std::string(w - s.size(), ' ') + s; }

// One list-directed double item: 17 significant digits in 25 columns.
std::string ld_double(double v) {
    char buf[64];
    if (v == 0.0) {
        std::snprintf(buf, sizeof buf, "%20.16f", v);
        return std::string(buf) + "     ";
    }
    std::snprintf(buf, sizeof buf, "%.16e", std::fabs(v));
    const int e = std::atoi(std::strchr(buf, 'e') + 1);  // exponent of the rounded value
    if (e >= -1 && e <= 16) {
        const int k = e >= 0 ? e + 1 : 0;
        std::snprintf(buf, sizeof buf, "%20.*f", 17 - k, v);
        return std::string(buf) + "     ";
    }
    std::snprintf(buf, sizeof buf, "%.16e", v);
    std::string m(buf, std::strchr(buf, 'e'));
    char ex[16];
    std::snprintf(ex, sizeof ex, "E%c%03d", e < 0 ? '-' : '+', std::abs(e));
    return right(m + ex, 25);
}

std::string ld_line(double hours, double value) { return " " + ld_double(hours) + " " + ld_double(value) + "\r\n"; }

std::string f10_3(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%10.3f", v);
    return std::string(buf).size() > 10 ? std::string(10, '*') : std::string(buf);
}

std::string volume_line(const std::string& digits) { return "* Volume hydrogramme : " + right(digits, 15) + "\r\n"; }

// ---------------------------------------------------------------------------
// Tables written out in full.

struct TableCase {
    const char* name;
    std::int32_t kbl;
    const char* code;
    const char* window;
    std::vector<Rec> recs;
    std::string tail;  // everything after the driver's header lines
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class TimeSeriesTable : public testing::TestWithParam<TableCase> {};

TEST_P(TimeSeriesTable, WritesExactly) {
    const TableCase& c = GetParam();
    const Outcome r = run_series(results_file(c.kbl, c.recs), c.code, c.window);
    EXPECT_EQ(r.run.status, 0);
    EXPECT_EQ(r.run.err, "");
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c.code[0])));
    EXPECT_EQ(r.table, head(letter) + c.tail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeSeriesTable,
    testing::Values(
        TableCase{"CompleteDischargeTable4", 3, "qdt", "0 1",
                  {{0.0, 'Q', 10.0f}, {3600.0, 'Q', 20.0f}},
                  "* Pk =   1249.500\r\n"
                  "* Volume hydrogramme :          54000.\r\n"
                  "*  Date      Debits   \r\n"
                  "   0.0000000000000000        10.000000000000000     \r\n"
                  "   1.0000000000000000        20.000000000000000     \r\n"},
        TableCase{"CompleteDischargeTable8", -3, "qdt", "0 1",
                  {{0.0, 'Q', 10.0f}, {3600.0, 'Q', 20.0f}},
                  "* Pk =   1249.500\r\n"
                  "* Volume hydrogramme :          54000.\r\n"
                  "*  Date      Debits   \r\n"
                  "     0.000    10.000\r\n"
                  "     1.000    20.000\r\n"},
        // The rounded values, halves away from zero, also make the volume.
        TableCase{"RoundsHalfUpwardsAwayFromZero8", -3, "qdt", "0 1000",
                  {{0.0, 'Q', 0.0625f}, {3600000.0, 'Q', 0.0625f}},
                  "* Pk =   1249.500\r\n"
                  "* Volume hydrogramme :         226800.\r\n"
                  "*  Date      Debits   \r\n"
                  "     0.000     0.063\r\n"
                  "  1000.000     0.063\r\n"},
        TableCase{"RoundsHalfDownwardsAwayFromZero8", -3, "qdt", "0 1000",
                  {{0.0, 'Q', -0.0625f}, {3600000.0, 'Q', -0.0625f}},
                  "* Pk =   1249.500\r\n"
                  "* Volume hydrogramme :        -226800.\r\n"
                  "*  Date      Debits   \r\n"
                  "     0.000    -0.063\r\n"
                  "  1000.000    -0.063\r\n"},
        // With 4-byte dates the same values are kept unrounded.
        TableCase{"KeepsTheValueUnrounded4", 3, "qdt", "0 1000",
                  {{0.0, 'Q', 0.0625f}, {3600000.0, 'Q', 0.0625f}},
                  "* Pk =   1249.500\r\n"
                  "* Volume hydrogramme :         225000.\r\n"
                  "*  Date      Debits   \r\n"
                  "   0.0000000000000000        6.2500000000000000E-002\r\n"
                  "   1000.0000000000000        6.2500000000000000E-002\r\n"},
        // A single real is written with the digits of its double widening.
        TableCase{"WidensTheSingleValue4", 3, "zdt", "0 1",
                  {{0.0, 'Z', 0.1f}},
                  "* Pk =   1249.500\r\n"
                  "   0.0000000000000000       0.10000000149011612     \r\n"},
        TableCase{"RoundsTheSingleValue8", -3, "zdt", "0 1",
                  {{0.0, 'Z', 0.1f}},
                  "* Pk =   1249.500\r\n"
                  "     0.000     0.100\r\n"},
        // Values and dates too wide for f10.3 are asterisks; the widest that
        // fit are written in full.
        TableCase{"TooWideFieldsAreAsterisks8", -3, "zdt", "0 1000000",
                  {{0.0, 'Z', 1000000.0f},
                   {3600.0, 'Z', -100000.0f},
                   {7200.0, 'Z', 999999.9375f},
                   {10800.0, 'Z', -99999.9921875f},
                   {3.6e9, 'Z', 1.0f}},
                  "* Pk =   1249.500\r\n"
                  "     0.000**********\r\n"
                  "     1.000**********\r\n"
                  "     2.000999999.938\r\n"
                  "     3.000-99999.992\r\n"
                  "**********     1.000\r\n"},
        TableCase{"SinglePointHasNoVolume", 3, "qdt", "0 2",
                  {{3600.0, 'Q', 10.0f}},
                  "* Pk =   1249.500\r\n"
                  "* Volume hydrogramme :              0.\r\n"
                  "*  Date      Debits   \r\n"
                  "   1.0000000000000000        10.000000000000000     \r\n"},
        TableCase{"NoPointStillWritesTheVolumeAndColumnHeader", -3, "qdt", "0 2",
                  {{3600.0, 'Z', 10.0f}},
                  "* Pk =   1249.500\r\n"
                  "* Volume hydrogramme :              0.\r\n"
                  "*  Date      Debits   \r\n"},
        TableCase{"OtherLetterHasNoVolumeNorSecondColumnHeader", 3, "zdt", "0 1",
                  {{0.0, 'Z', 10.0f}, {3600.0, 'Z', 20.0f}},
                  "* Pk =   1249.500\r\n"
                  "   0.0000000000000000        10.000000000000000     \r\n"
                  "   1.0000000000000000        20.000000000000000     \r\n"}),
    [](const testing::TestParamInfo<TableCase>& i) { return std::string(i.param.name); });

// The console side of the complete table: the progress line, the closing line
// of the extraction and the final message, in this order.
TEST(TimeSeriesConsole, ClosingLineFollowsTheProgressLine) {
    const Outcome r = run_series(results_file(-3, {{0.0, 'Q', 10.0f}, {3600.0, 'Q', 20.0f}}), "qdt", "0 1");
    ASSERT_EQ(r.run.status, 0);
    const std::string tail =
        " lecture de run.bin pour une QDT\r\n"
        " Fin de lecture pour QDT\r\n"
        " Fin ecriture de run.res                         \r\n";
    ASSERT_GE(r.run.out.size(), tail.size());
    EXPECT_EQ(r.run.out.substr(r.run.out.size() - tail.size()), tail);
}

// ---------------------------------------------------------------------------
// The window of dates, run with both date widths.

struct Point {
    double t;  // seconds, as stored in the file
    float v;
};

struct WindowCase {
    const char* name;
    int only;  // 0: both date widths; 4 or 8: that width only
    const char* code;
    const char* window;  // hours
    std::vector<Rec> recs;
    std::vector<Point> points;  // expected, in order
    const char* volume;         // f15.0 text for Q
};

struct WindowRun {
    WindowCase c;
    int width;
};

void PrintTo(const WindowRun& r, std::ostream* os) { *os << r.c.name << " with " << r.width << "-byte dates"; }

class TimeSeriesWindow : public testing::TestWithParam<WindowRun> {};

TEST_P(TimeSeriesWindow, KeepsThePointsOfTheWindow) {
    const WindowCase& c = GetParam().c;
    const bool long_t = GetParam().width == 8;
    const Outcome r = run_series(results_file(long_t ? -3 : 3, c.recs), c.code, c.window);
    EXPECT_EQ(r.run.status, 0);
    EXPECT_EQ(r.run.err, "");

    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c.code[0])));
    std::string want = head(letter) + "* Pk =   1249.500\r\n";
    if (letter == 'Q') want += volume_line(c.volume) + "*  Date      Debits   \r\n";
    for (const Point& p : c.points) {
        if (long_t) {
            want += f10_3(p.t / 3600.0) + f10_3(p.v) + "\r\n";
        } else {
            want += ld_line(static_cast<double>(static_cast<float>(p.t)) / 3600.0, p.v);
        }
    }
    EXPECT_EQ(r.table, want);
}

const WindowCase window_cases[] = {
    // Dates equal to tmin and tmax are inside; reading goes on after a record
    // dated tmax and ends with the first record past it, kept as it is a Q.
    {"BoundsKeptAndFirstRecordPastTmaxKept", 0, "qdt", "1 2",
     {{3600.0, 'Q', 11.0f}, {7200.0, 'Q', 12.0f}, {7200.0, 'Z', 99.0f}, {7200.0, 'Q', 13.0f}, {10800.0, 'Q', 14.0f},
      poison()},
     {{3600.0, 11.0f}, {7200.0, 12.0f}, {7200.0, 13.0f}, {10800.0, 14.0f}},
     "90000."},
    {"QBeforeZGivesFourPoints", 0, "qdt", "0 2",
     {{0.0, 'Q', 10.0f}, {0.0, 'Z', 99.0f}, {3600.0, 'Q', 20.0f}, {3600.0, 'Z', 99.0f}, {7200.0, 'Q', 30.0f},
      {7200.0, 'Z', 99.0f}, {10800.0, 'Q', 40.0f}, poison()},
     {{0.0, 10.0f}, {3600.0, 20.0f}, {7200.0, 30.0f}, {10800.0, 40.0f}},
     "270000."},
    {"ZBeforeQGivesThreePoints", 0, "qdt", "0 2",
     {{0.0, 'Z', 99.0f}, {0.0, 'Q', 10.0f}, {3600.0, 'Z', 99.0f}, {3600.0, 'Q', 20.0f}, {7200.0, 'Z', 99.0f},
      {7200.0, 'Q', 30.0f}, {10800.0, 'Z', 99.0f}, poison()},
     {{0.0, 10.0f}, {3600.0, 20.0f}, {7200.0, 30.0f}},
     "144000."},
    {"FirstRecordAlreadyPastTmaxIsKept", 0, "qdt", "0 1", {{7200.0, 'Q', 5.0f}, poison()}, {{7200.0, 5.0f}}, "0."},
    {"FirstRecordPastTmaxOfOtherLetterEndsReading", 0, "qdt", "0 1", {{7200.0, 'Z', 5.0f}, poison()}, {}, "0."},
    {"TminAfterEveryDate", 0, "qdt", "5 6",
     {{0.0, 'Q', 10.0f}, {3600.0, 'Q', 20.0f}, {10800.0, 'Q', 30.0f}}, {}, "0."},
    {"NoTimeRecord", 0, "qdt", "0 1", {}, {}, "0."},
    // Reading starts from the date -1e30 s: with tmax below it no record is read.
    {"TmaxBeforeTheStartDateReadsNothing", 0, "qdt", "-1e27 -1e27", {poison()}, {}, "0."},
    {"OtherLettersAndSecondBeforeTminSkipped", 0, "qdt", "1 2",
     {{3599.0, 'Q', 1.0f}, {3600.0, 'Z', 99.0f}, {5000.0, 'V', 98.0f}, {3600.0, 'Q', 2.0f}, {6000.0, 'Z', 97.0f},
      {7200.0, 'Q', 3.0f}},
     {{3600.0, 2.0f}, {7200.0, 3.0f}},
     "9000."},
    {"OtherLetterRequested", 0, "zdt", "1 2",
     {{3600.0, 'Q', 1.0f}, {3600.0, 'Z', 2.0f}, {7200.0, 'Q', 3.0f}, {7200.0, 'Z', 4.0f}},
     {{3600.0, 2.0f}, {7200.0, 4.0f}},
     nullptr},
    // Records not needed may be short; a record of 15001 values is read;
    // pieces and extra bytes change nothing.
    {"RecordsNotNeededMayBeShortOrLong", 0, "qdt", "1 2",
     {{3600.0, 'V', 0.0f, {.npts = 2}},
      {3000.0, 'Q', 0.0f, {.npts = 2}},
      {3000.0, 'Z', 0.0f, {.npts = 0}, 0},
      {3600.0, 'Q', 7.0f, {}, 15001},
      {5400.0, 'Z', 0.0f, {.pieces = 3, .extra = 2}},
      {7200.0, 'Q', 8.0f, {.pieces = 4, .extra = 5}}},
     {{3600.0, 7.0f}, {7200.0, 8.0f}},
     "27000."},
    // Dates are compared in the precision of the file: 3599.9999 and
    // 7200.0001 s are 3600 and 7200 s as single reals.
    {"WindowTestsOnSingleDates", 4, "qdt", "1 2",
     {{3599.9999, 'Q', 1.0f}, {7200.0001, 'Q', 2.0f}, {10800.0, 'Q', 3.0f}, poison()},
     {{3599.9999, 1.0f}, {7200.0001, 2.0f}, {10800.0, 3.0f}},
     "14400."},
    {"WindowTestsOnDoubleDates", 8, "qdt", "1 2",
     {{3599.9999, 'Q', 1.0f}, {7200.0001, 'Q', 2.0f}, poison()},
     {{7200.0001, 2.0f}},
     "0."},
};

std::vector<WindowRun> window_runs() {
    std::vector<WindowRun> runs;
    for (const WindowCase& c : window_cases) {
        for (int width : {4, 8}) {
            if (c.only == 0 || c.only == width) runs.push_back({c, width});
        }
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeSeriesWindow, testing::ValuesIn(window_runs()),
                         [](const testing::TestParamInfo<WindowRun>& i) {
                             return std::string(i.param.c.name) + "_" + std::to_string(i.param.width);
                         });

// ---------------------------------------------------------------------------
// Growth of the point lists: 1000 points fit, the 1001st and the 2001st make
// room for 1000 more; every point is written, in reading order.

class TimeSeriesGrowth : public testing::TestWithParam<int> {};

TEST_P(TimeSeriesGrowth, WritesEveryPointInOrder) {
    const int n = GetParam();
    std::vector<Rec> recs;
    for (int k = 0; k < n; ++k) recs.push_back({3600.0 * k, 'Q', static_cast<float>(k) + 0.25f});
    const Outcome r = run_series(results_file(3, recs), "qdt", "0 3000");
    ASSERT_EQ(r.run.status, 0);
    EXPECT_EQ(r.run.err, "");

    // Trapezoids of (k + 0.25, k + 1.25) over one hour each.
    const long long m = n - 1;
    const long long vol = 3600LL * (m * (m - 1) / 2) + 2700LL * m;
    std::string want = head('Q') + "* Pk =   1249.500\r\n" + volume_line(std::to_string(vol) + ".") +
                       "*  Date      Debits   \r\n";
    for (int k = 0; k < n; ++k) want += ld_line(k, static_cast<double>(k) + 0.25);
    EXPECT_EQ(r.table, want);
}

INSTANTIATE_TEST_SUITE_P(Points, TimeSeriesGrowth, testing::Values(1000, 1001, 2001));

// The last section of a network at full capacity: value 15001 of each record.
TEST(TimeSeriesCapacity, LastSectionOfAFullNetwork) {
    const std::vector<float> first_reach(14998, 5.0f);
    ResultsFile f(chain({first_reach, {10.0f, 20.0f, 30.0f}}, 5000));
    std::vector<float> y(15001, -1.0f);
    y[15000] = 5.0f;
    f.record(0.0, 'Q', y, {.pieces = 3});
    y[15000] = 6.0f;
    f.record(3600.0, 'Q', y);
    TempDir dir;
    write_run(dir, f);
    const RunResult r = run_program(dir.path(), "run\nqdt\n2\n30\n0 1\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(dir / "run.res"),
              "* numero du bief:   2 Pk :     30.00\r\n"
              "*  Date      Debits   \r\n"
              "* Pk =     30.000\r\n"
              "* Volume hydrogramme :          19800.\r\n"
              "*  Date      Debits   \r\n"
              "   0.0000000000000000        5.0000000000000000     \r\n"
              "   1.0000000000000000        6.0000000000000000     \r\n");
}

// ---------------------------------------------------------------------------
// Records that end the run. Nothing of the series is written: the table keeps
// the driver's header lines only.

struct FailureCase {
    const char* name;
    std::int32_t kbl;
    const char* window;
    std::vector<Rec> recs;
    std::size_t cut;  // bytes dropped from the end of the file
    int status;
    std::vector<std::string> err_has;  // pieces of standard error
    const char* err_ends;              // end of standard error
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class TimeSeriesFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(TimeSeriesFailure, EndsTheRunWithoutWritingTheSeries) {
    const FailureCase& c = GetParam();
    ResultsFile f = results_file(c.kbl, c.recs);
    f.cut(c.cut);
    const Outcome r = run_series(f, "qdt", c.window);
    EXPECT_EQ(r.run.status, c.status);
    for (const std::string& piece : c.err_has) EXPECT_NE(r.run.err.find(piece), std::string::npos) << piece;
    const std::string ends = c.err_ends;
    ASSERT_GE(r.run.err.size(), ends.size()) << r.run.err;
    EXPECT_EQ(r.run.err.substr(r.run.err.size() - ends.size()), ends);
    EXPECT_EQ(r.table, head('Q'));
    EXPECT_EQ(r.run.out.find("Fin de lecture"), std::string::npos);
    EXPECT_EQ(r.run.out.find("Fin ecriture"), std::string::npos);
    if (c.status == 21 || c.status == 22) {
        // One message line of our own before the stop line.
        const std::string msg = r.run.err.substr(0, r.run.err.size() - ends.size());
        EXPECT_EQ(msg.find("\r\n"), msg.size() - 2) << msg;
        EXPECT_EQ(msg.rfind("Erreur", 0), 0u) << msg;
    }
}

const std::string past_end = "I/O past end of record on unformatted file";
const std::string corrupted = "Unformatted file structure has been corrupted";
const std::string unit10 = "(unit = 10, file = 'run.bin')";

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeSeriesFailure,
    testing::Values(
        // More values than a time record can hold, whatever the letter or the date.
        FailureCase{"TooManyValuesInAKeptRecord", 3, "0 2",
                    {{0.0, 'Q', 1.0f}, {4321.0, 'Q', 2.0f, {}, 15002}}, 0, 21,
                    {"run.bin", "4321", "Q"}, "STOP 21\n"},
        FailureCase{"TooManyValuesInARecordOfOtherLetter", -3, "0 2",
                    {{0.0, 'Q', 1.0f}, {4321.5, 'V', 2.0f, {}, 15002}}, 0, 21,
                    {"run.bin", "4321.5", "V"}, "STOP 21\n"},
        FailureCase{"TooManyValuesBeforeTmin", 3, "2 3",
                    {{0.0, 'Q', 1.0f}, {1234.0, 'Q', 2.0f, {}, 15002}}, 0, 21,
                    {"run.bin", "1234", "Q"}, "STOP 21\n"},
        // A kept point whose record has no value for the chosen section: the
        // value of an earlier, longer record is never written instead.
        FailureCase{"KeptRecordWithoutTheSection", 3, "0 2",
                    {{0.0, 'Q', 1.0f}, {4321.0, 'Q', 2.0f, {.npts = 2}}}, 0, 22,
                    {"run.bin", "4321", "Q"}, "STOP 22\n"},
        FailureCase{"KeptRecordPastTmaxWithoutTheSection", -3, "0 1",
                    {{0.0, 'Q', 1.0f}, {9876.0, 'Q', 2.0f, {.npts = 2}}}, 0, 22,
                    {"run.bin", "9876", "Q"}, "STOP 22\n"},
        // A record that claims more values than it holds fails even when it is
        // not wanted.
        FailureCase{"CountPastThePayloadOfAKeptRecord", 3, "0 2",
                    {{0.0, 'Q', 1.0f, {.npts = 10}}}, 0, 2, {past_end, unit10}, ""},
        FailureCase{"CountPastThePayloadOfOtherLetter", -3, "0 2",
                    {{0.0, 'Q', 1.0f}, {0.0, 'V', 1.0f, {.npts = 10}}, {3600.0, 'Q', 2.0f}}, 0, 2,
                    {past_end, unit10}, ""},
        FailureCase{"CountPastThePayloadBeforeTmin", 3, "1 2",
                    {{0.0, 'Q', 1.0f, {.npts = 10}}, {3600.0, 'Q', 2.0f}}, 0, 2, {past_end, unit10}, ""},
        // The file ends in the middle of the values of its last record: in the
        // value read, in values stepped over, in a record of another letter.
        FailureCase{"FileCutInTheChosenValue", 3, "0 2",
                    {{0.0, 'Q', 1.0f}, {3600.0, 'Q', 2.0f}}, 10, 2, {corrupted, unit10}, ""},
        FailureCase{"FileCutInValuesSteppedOver", -3, "0 2",
                    {{0.0, 'Q', 1.0f}, {3600.0, 'Q', 2.0f}}, 6, 2, {corrupted, unit10}, ""},
        FailureCase{"FileCutInValuesBeforeTheChosenOne", 3, "0 2",
                    {{0.0, 'Q', 1.0f}, {3600.0, 'Q', 2.0f}}, 14, 2, {corrupted, unit10}, ""},
        FailureCase{"FileCutInARecordOfOtherLetter", 3, "0 2",
                    {{0.0, 'Q', 1.0f}, {3600.0, 'V', 2.0f}}, 10, 2, {corrupted, unit10}, ""}),
    [](const testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

}  // namespace

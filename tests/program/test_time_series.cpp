// Whole-program tests of the time series extraction: the window of dates,
// the hydrograph volume, the two date widths, growth of the point lists, and
// the records that end the run.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "support/endings_assertions.hpp"
#include "support/failure_cases.hpp"
#include "support/fixtures.hpp"

using namespace fixture;
using namespace endings;

namespace {

// Reach 2 holds sections 3 and 4 (Pk 1249.5 and 1300): a request for Pk 1250
// chooses section 3.
constexpr std::size_t chosen = 2;  // 0-based index of section 3 in a record

struct Rec {
    double t;
    char a;
    float v;                      // value of the chosen section
    ResultsImage::Options opt{};  // pieces, extra bytes, npts written instead of the count
    int count = 4;                // values written; the others are filler
};

// A record that ends the run with a read failure if it is ever read: it
// claims more values than it holds.
Rec poison() { return Rec{3600.0, 'Q', 0.0f, {.npts = 50}}; }

ResultsImage results_file(std::int32_t kbl, const std::vector<Rec>& recs) {
    ResultsImage f(chain({{0.0f, 100.0f}, {1249.5f, 1300.0f}}, kbl));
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

Outcome run_series(const ResultsImage& f, const std::string& code, const std::string& window) {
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
    EXPECT_TRUE(is_normal_end(r.run));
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
    EXPECT_TRUE(ends_with(r.run.out, tail));
}

// ---------------------------------------------------------------------------
// The window of dates, run with both date widths.

struct WindowCase {
    const char* name;
    const char* code;
    const char* window;  // hours
    std::vector<Rec> recs;
    const char* volume;  // the volume line for Q
    const char* lines4;  // the data lines with 4-byte dates; nullptr: not run with them
    const char* lines8;  // the same with 8-byte dates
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
    EXPECT_TRUE(is_normal_end(r.run));

    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c.code[0])));
    std::string want = head(letter) + "* Pk =   1249.500\r\n";
    if (letter == 'Q') want += std::string(c.volume) + "*  Date      Debits   \r\n";
    want += long_t ? c.lines8 : c.lines4;
    EXPECT_EQ(r.table, want);
}

const char* const no_volume = "* Volume hydrogramme :              0.\r\n";

const WindowCase window_cases[] = {
    // Dates equal to tmin and tmax are inside; reading goes on after a record
    // dated tmax and ends with the first record past it, kept as it is a Q.
    {"BoundsKeptAndFirstRecordPastTmaxKept", "qdt", "1 2",
     {{3600.0, 'Q', 11.0f}, {7200.0, 'Q', 12.0f}, {7200.0, 'Z', 99.0f}, {7200.0, 'Q', 13.0f}, {10800.0, 'Q', 14.0f},
      poison()},
     "* Volume hydrogramme :          90000.\r\n",
     "   1.0000000000000000        11.000000000000000     \r\n"
     "   2.0000000000000000        12.000000000000000     \r\n"
     "   2.0000000000000000        13.000000000000000     \r\n"
     "   3.0000000000000000        14.000000000000000     \r\n",
     "     1.000    11.000\r\n"
     "     2.000    12.000\r\n"
     "     2.000    13.000\r\n"
     "     3.000    14.000\r\n"},
    {"QBeforeZGivesFourPoints", "qdt", "0 2",
     {{0.0, 'Q', 10.0f}, {0.0, 'Z', 99.0f}, {3600.0, 'Q', 20.0f}, {3600.0, 'Z', 99.0f}, {7200.0, 'Q', 30.0f},
      {7200.0, 'Z', 99.0f}, {10800.0, 'Q', 40.0f}, poison()},
     "* Volume hydrogramme :         270000.\r\n",
     "   0.0000000000000000        10.000000000000000     \r\n"
     "   1.0000000000000000        20.000000000000000     \r\n"
     "   2.0000000000000000        30.000000000000000     \r\n"
     "   3.0000000000000000        40.000000000000000     \r\n",
     "     0.000    10.000\r\n"
     "     1.000    20.000\r\n"
     "     2.000    30.000\r\n"
     "     3.000    40.000\r\n"},
    {"ZBeforeQGivesThreePoints", "qdt", "0 2",
     {{0.0, 'Z', 99.0f}, {0.0, 'Q', 10.0f}, {3600.0, 'Z', 99.0f}, {3600.0, 'Q', 20.0f}, {7200.0, 'Z', 99.0f},
      {7200.0, 'Q', 30.0f}, {10800.0, 'Z', 99.0f}, poison()},
     "* Volume hydrogramme :         144000.\r\n",
     "   0.0000000000000000        10.000000000000000     \r\n"
     "   1.0000000000000000        20.000000000000000     \r\n"
     "   2.0000000000000000        30.000000000000000     \r\n",
     "     0.000    10.000\r\n"
     "     1.000    20.000\r\n"
     "     2.000    30.000\r\n"},
    {"FirstRecordAlreadyPastTmaxIsKept", "qdt", "0 1", {{7200.0, 'Q', 5.0f}, poison()}, no_volume,
     "   2.0000000000000000        5.0000000000000000     \r\n",
     "     2.000     5.000\r\n"},
    {"FirstRecordPastTmaxOfOtherLetterEndsReading", "qdt", "0 1", {{7200.0, 'Z', 5.0f}, poison()}, no_volume, "", ""},
    {"TminAfterEveryDate", "qdt", "5 6", {{0.0, 'Q', 10.0f}, {3600.0, 'Q', 20.0f}, {10800.0, 'Q', 30.0f}}, no_volume,
     "", ""},
    {"NoTimeRecord", "qdt", "0 1", {}, no_volume, "", ""},
    // Reading starts from the date -1e30 s: with tmax below it no record is read.
    {"TmaxBeforeTheStartDateReadsNothing", "qdt", "-1e27 -1e27", {poison()}, no_volume, "", ""},
    {"OtherLettersAndSecondBeforeTminSkipped", "qdt", "1 2",
     {{3599.0, 'Q', 1.0f}, {3600.0, 'Z', 99.0f}, {5000.0, 'V', 98.0f}, {3600.0, 'Q', 2.0f}, {6000.0, 'Z', 97.0f},
      {7200.0, 'Q', 3.0f}},
     "* Volume hydrogramme :           9000.\r\n",
     "   1.0000000000000000        2.0000000000000000     \r\n"
     "   2.0000000000000000        3.0000000000000000     \r\n",
     "     1.000     2.000\r\n"
     "     2.000     3.000\r\n"},
    {"OtherLetterRequested", "zdt", "1 2",
     {{3600.0, 'Q', 1.0f}, {3600.0, 'Z', 2.0f}, {7200.0, 'Q', 3.0f}, {7200.0, 'Z', 4.0f}},
     nullptr,
     "   1.0000000000000000        2.0000000000000000     \r\n"
     "   2.0000000000000000        4.0000000000000000     \r\n",
     "     1.000     2.000\r\n"
     "     2.000     4.000\r\n"},
    // Records not needed may be short; a record of 15001 values is read;
    // pieces and extra bytes change nothing.
    {"RecordsNotNeededMayBeShortOrLong", "qdt", "1 2",
     {{3600.0, 'V', 0.0f, {.npts = 2}},
      {3000.0, 'Q', 0.0f, {.npts = 2}},
      {3000.0, 'Z', 0.0f, {.npts = 0}, 0},
      {3600.0, 'Q', 7.0f, {}, 15001},
      {5400.0, 'Z', 0.0f, {.pieces = 3, .extra = 2}},
      {7200.0, 'Q', 8.0f, {.pieces = 4, .extra = 5}}},
     "* Volume hydrogramme :          27000.\r\n",
     "   1.0000000000000000        7.0000000000000000     \r\n"
     "   2.0000000000000000        8.0000000000000000     \r\n",
     "     1.000     7.000\r\n"
     "     2.000     8.000\r\n"},
    // Dates are compared in the precision of the file: 3599.9999 and
    // 7200.0001 s are 3600 and 7200 s as single reals.
    {"WindowTestsOnSingleDates", "qdt", "1 2",
     {{3599.9999, 'Q', 1.0f}, {7200.0001, 'Q', 2.0f}, {10800.0, 'Q', 3.0f}, poison()},
     "* Volume hydrogramme :          14400.\r\n",
     "   1.0000000000000000        1.0000000000000000     \r\n"
     "   2.0000000000000000        2.0000000000000000     \r\n"
     "   3.0000000000000000        3.0000000000000000     \r\n",
     nullptr},
    {"WindowTestsOnDoubleDates", "qdt", "1 2",
     {{3599.9999, 'Q', 1.0f}, {7200.0001, 'Q', 2.0f}, poison()},
     no_volume, nullptr,
     "     2.000     2.000\r\n"},
};

std::vector<WindowRun> window_runs() {
    std::vector<WindowRun> runs;
    for (const WindowCase& c : window_cases) {
        if (c.lines4 != nullptr) runs.push_back({c, 4});
        if (c.lines8 != nullptr) runs.push_back({c, 8});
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

struct GrowthCase {
    int n;
    const char* volume;  // trapezoids of (k + 0.25, k + 1.25) over one hour each
    std::vector<std::pair<std::size_t, std::string>> lines_at;  // data lines by index from 0
};

void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.n << " points"; }

class TimeSeriesGrowth : public testing::TestWithParam<GrowthCase> {};

TEST_P(TimeSeriesGrowth, WritesEveryPointInOrder) {
    const GrowthCase& c = GetParam();
    std::vector<Rec> recs;
    for (int k = 0; k < c.n; ++k) recs.push_back({3600.0 * k, 'Q', static_cast<float>(k) + 0.25f});
    const Outcome r = run_series(results_file(3, recs), "qdt", "0 3000");
    ASSERT_TRUE(is_normal_end(r.run));

    const std::string want_head = head('Q') + "* Pk =   1249.500\r\n" + c.volume + "*  Date      Debits   \r\n";
    ASSERT_EQ(r.table.substr(0, want_head.size()), want_head);
    std::vector<std::string> lines;
    for (std::size_t at = want_head.size(); at < r.table.size();) {
        const std::size_t end = r.table.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "last line without its end";
        lines.push_back(r.table.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.n));
    EXPECT_EQ(lines[0], "   0.0000000000000000       0.25000000000000000     ");
    for (const auto& [k, line] : c.lines_at) EXPECT_EQ(lines[k], line) << "point " << k + 1;
    // Every point, in reading order: read back, line k holds k hours and k + 0.25.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        double hours = -1.0, value = -1.0;
        ASSERT_EQ(std::sscanf(lines[k].c_str(), "%lf %lf", &hours, &value), 2) << lines[k];
        EXPECT_EQ(hours, static_cast<double>(k)) << lines[k];
        EXPECT_EQ(value, static_cast<double>(k) + 0.25) << lines[k];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, TimeSeriesGrowth,
    testing::Values(GrowthCase{1000,
                               "* Volume hydrogramme :     1797300900.\r\n",
                               {{998, "   998.00000000000000        998.25000000000000     "},
                                {999, "   999.00000000000000        999.25000000000000     "}}},
                    GrowthCase{1001,
                               "* Volume hydrogramme :     1800900000.\r\n",
                               {{999, "   999.00000000000000        999.25000000000000     "},
                                {1000, "   1000.0000000000000        1000.2500000000000     "}}},
                    GrowthCase{2001,
                               "* Volume hydrogramme :     7201800000.\r\n",
                               {{999, "   999.00000000000000        999.25000000000000     "},
                                {1000, "   1000.0000000000000        1000.2500000000000     "},
                                {2000, "   2000.0000000000000        2000.2500000000000     "}}}),
    [](const testing::TestParamInfo<GrowthCase>& i) { return std::to_string(i.param.n); });

// The last section of a network at full capacity: value 15001 of each record.
TEST(TimeSeriesCapacity, LastSectionOfAFullNetwork) {
    const std::vector<float> first_reach(14998, 5.0f);
    ResultsImage f(chain({first_reach, {10.0f, 20.0f, 30.0f}}, 5000));
    std::vector<float> y(15001, -1.0f);
    y[15000] = 5.0f;
    f.record(0.0, 'Q', y, {.pieces = 3});
    y[15000] = 6.0f;
    f.record(3600.0, 'Q', y);
    TempDir dir;
    write_run(dir, f);
    const RunResult r = run_program(dir.path(), "run\nqdt\n2\n30\n0 1\n");
    EXPECT_TRUE(is_normal_end(r));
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

using Failure = FailureCase<Rec>;

class TimeSeriesFailure : public testing::TestWithParam<Failure> {};

TEST_P(TimeSeriesFailure, EndsTheRunWithoutWritingTheSeries) {
    const Failure& c = GetParam();
    ResultsImage f = results_file(c.kbl, c.recs);
    f.cut(c.cut);
    const Outcome r = run_series(f, "qdt", c.typed);
    EXPECT_TRUE(ends_as_said(r.run, c));
    EXPECT_EQ(r.table, head('Q'));
    EXPECT_EQ(r.run.out.find("Fin de lecture"), std::string::npos);
    EXPECT_EQ(r.run.out.find("Fin ecriture"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeSeriesFailure,
    testing::Values(
        // More values than a time record can hold, whatever the letter or the date.
        Failure{"TooManyValuesInAKeptRecord", 3, "0 2",
                {{0.0, 'Q', 1.0f}, {4321.0, 'Q', 2.0f, {}, 15002}}, 0, 21,
                {"run.bin", "4321", "Q"}, ""},
        Failure{"TooManyValuesInARecordOfOtherLetter", -3, "0 2",
                {{0.0, 'Q', 1.0f}, {4321.5, 'V', 2.0f, {}, 15002}}, 0, 21,
                {"run.bin", "4321.5", "V"}, ""},
        Failure{"TooManyValuesBeforeTmin", 3, "2 3",
                {{0.0, 'Q', 1.0f}, {1234.0, 'Q', 2.0f, {}, 15002}}, 0, 21,
                {"run.bin", "1234", "Q"}, ""},
        // A kept point whose record has no value for the chosen section: the
        // value of an earlier, longer record is never written instead.
        Failure{"KeptRecordWithoutTheSection", 3, "0 2",
                {{0.0, 'Q', 1.0f}, {4321.0, 'Q', 2.0f, {.npts = 2}}}, 0, 22,
                {"run.bin", "4321", "Q"}, ""},
        Failure{"KeptRecordPastTmaxWithoutTheSection", -3, "0 1",
                {{0.0, 'Q', 1.0f}, {9876.0, 'Q', 2.0f, {.npts = 2}}}, 0, 22,
                {"run.bin", "9876", "Q"}, ""},
        // A record that claims more values than it holds fails even when it is
        // not wanted.
        Failure{"CountPastThePayloadOfAKeptRecord", 3, "0 2",
                {{0.0, 'Q', 1.0f, {.npts = 10}}}, 0, 0, {}, past_end},
        Failure{"CountPastThePayloadOfOtherLetter", -3, "0 2",
                {{0.0, 'Q', 1.0f}, {0.0, 'V', 1.0f, {.npts = 10}}, {3600.0, 'Q', 2.0f}}, 0, 0,
                {}, past_end},
        Failure{"CountPastThePayloadBeforeTmin", 3, "1 2",
                {{0.0, 'Q', 1.0f, {.npts = 10}}, {3600.0, 'Q', 2.0f}}, 0, 0, {}, past_end},
        // The file ends in the middle of the values of its last record: in the
        // value read, in values stepped over, in a record of another letter.
        Failure{"FileCutInTheChosenValue", 3, "0 2",
                {{0.0, 'Q', 1.0f}, {3600.0, 'Q', 2.0f}}, 10, 0, {}, corrupted},
        Failure{"FileCutInValuesSteppedOver", -3, "0 2",
                {{0.0, 'Q', 1.0f}, {3600.0, 'Q', 2.0f}}, 6, 0, {}, corrupted},
        Failure{"FileCutInValuesBeforeTheChosenOne", 3, "0 2",
                {{0.0, 'Q', 1.0f}, {3600.0, 'Q', 2.0f}}, 14, 0, {}, corrupted},
        Failure{"FileCutInARecordOfOtherLetter", 3, "0 2",
                {{0.0, 'Q', 1.0f}, {3600.0, 'V', 2.0f}}, 10, 0, {}, corrupted}),
    failure_case_name<Rec>);

}  // namespace

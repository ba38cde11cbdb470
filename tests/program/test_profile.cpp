// Whole-program tests of the longitudinal profile extraction: the stored
// profile that matches the date, interpolation between the two profiles around
// it, the marker line, the orientation of the reach, both date widths, and the
// runs that end without a profile.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/endings_assertions.hpp"
#include "support/failure_cases.hpp"
#include "support/fixtures.hpp"

using namespace fixture;
using namespace endings;

namespace {

struct Rec {
    double t;
    char a;
    std::vector<float> y;         // values of the sections of reach 2, from its first section
    ResultsImage::Options opt{};  // pieces, extra bytes, npts written instead of the count
    int count = 0;                // values written when more than the reach needs (filler after it)
};

// A record that ends the run with a read failure if it is ever read: it
// claims more values than it holds.
Rec poison() { return Rec{3600.0, 'Z', {0.0f, 0.0f}, {.npts = 50}}; }

// Reach 1 holds sections 1 and 2; reach 2 follows with the given Pks (by
// default sections 3 and 4 at Pk 1000 and 1500).
Network profile_network(std::int32_t kbl, const std::vector<float>& pks = {1000.0f, 1500.0f}) {
    return chain({{0.0f, 100.0f}, pks}, kbl);
}

ResultsImage results_file(const Network& net, const std::vector<Rec>& recs) {
    ResultsImage f(net);
    for (const Rec& r : recs) {
        std::vector<float> values = {-7.0f, -8.0f};
        values.insert(values.end(), r.y.begin(), r.y.end());
        if (static_cast<int>(values.size()) < r.count) values.resize(static_cast<std::size_t>(r.count), -9.0f);
        f.record(r.t, r.a, values, r.opt);
    }
    return f;
}

struct Outcome {
    RunResult run;
    std::string table;
};

Outcome run_profile(const ResultsImage& f, const std::string& hours, double last_minutes = 1.0e6) {
    TempDir dir;
    write_run(dir, f);
    write_final_state(dir, last_minutes);
    Outcome r;
    r.run = run_program(dir.path(), "run\nzdx\n2\n" + hours + "\n");
    r.table = read_file(dir / "run.res");
    return r;
}

// The driver's header lines for a Z profile of reach 2, with the date in
// hours as written in the first line (an f11.4 field).
std::string head(const std::string& date_field = "     1.0000") {
    return "* numero du bief :   2   date (heures): " + date_field + "\r\n*   Pk         Cotes   \r\n";
}

const char* const marker = "!interpolation\r\n";

// ---------------------------------------------------------------------------
// The complete output table of an exact hit.

TEST(ProfileTable, CompleteTableOfAnExactHit) {
    const Outcome r = run_profile(results_file(profile_network(3), {{86400.0, 'Z', {12.5f, 12.25f}}}), "24", 1440.0);
    EXPECT_TRUE(is_normal_end(r.run));
    EXPECT_EQ(r.table,
              "* numero du bief :   2   date (heures):     24.0000\r\n"
              "*   Pk         Cotes   \r\n"
              "   1000.00000       12.5000000    \r\n"
              "   1500.00000       12.2500000    \r\n");
    // The progress line, then at once the final message: no message of the extraction.
    const std::string tail =
        " lecture de run.bin pour une ZDX\r\n"
        " Fin ecriture de run.res                         \r\n";
    EXPECT_TRUE(ends_with(r.run.out, tail));
}

// ---------------------------------------------------------------------------
// Choice of the stored profiles, weight and marker, with both date widths.
// Reach 2 has sections 3 and 4 at Pk 1000 and 1500. Every file ends with a
// record that fails if read, so reading must stop at the upper bracket.

struct ChoiceCase {
    const char* name;
    int only;           // 0: both date widths; 4 or 8: that width only
    const char* hours;  // the date typed
    std::vector<Rec> recs;
    std::string lines;  // the marker line, if any, and the data lines
    const char* date_field = "     1.0000";  // the date in the first header line (f11.4)
};

struct ChoiceRun {
    ChoiceCase c;
    int width;
};

void PrintTo(const ChoiceRun& r, std::ostream* os) { *os << r.c.name << " with " << r.width << "-byte dates"; }

class ProfileChoice : public testing::TestWithParam<ChoiceRun> {};

TEST_P(ProfileChoice, WritesTheChosenOrInterpolatedProfile) {
    const ChoiceCase& c = GetParam().c;
    const bool long_t = GetParam().width == 8;
    std::vector<Rec> recs = c.recs;
    recs.push_back(poison());
    const Outcome r = run_profile(results_file(profile_network(long_t ? -3 : 3), recs), c.hours);
    EXPECT_TRUE(is_normal_end(r.run));
    EXPECT_EQ(r.table, head(c.date_field) + c.lines);
}

// The values of the first record, or of the record at the date, unchanged.
const std::string first_values = "   1000.00000       12.5000000    \r\n"
                                 "   1500.00000       12.2500000    \r\n";

// The two cases of 5555.55556 h below stand on it.
static_assert(5555.55556f * 3600.0f == 20000000.0f);

// Weight w between brackets (t1, y1) and (t2, y2) for the date t: every
// operation rounded to single precision, y1 + ((t - t1) / (t2 - t1)) (y2 - y1).
const ChoiceCase choice_cases[] = {
    // Within 0.5 s of the first record of Z, before or after it: that profile.
    {"WithinHalfSecondBeforeFirst", 0, "1", {{3599.6, 'Z', {12.5f, 12.25f}}}, first_values},
    {"WithinHalfSecondAfterFirst", 0, "1", {{3600.4, 'Z', {12.5f, 12.25f}}, {7200.0, 'Z', {1.0f, 2.0f}}},
     first_values},
    // Exactly 0.5 s away is not a hit: weight 0.5 / (t2 - t1) = 1 / 21.
    {"HalfSecondAfterFirstIsInterpolated", 0, "1",
     {{3599.5, 'Z', {10.0f, 20.0f}}, {3610.0, 'Z', {11.0f, 25.0f}}},
     "!interpolation\r\n"
     "   1000.00000       10.0476189    \r\n"
     "   1500.00000       20.2380943    \r\n"},
    // 0.5 s before the first record: extrapolated from the first two, weight -0.5 / 99.5.
    {"HalfSecondBeforeFirstIsExtrapolated", 0, "1",
     {{3600.5, 'Z', {10.0f, 20.0f}}, {3700.0, 'Z', {12.0f, 18.0f}}},
     "!interpolation\r\n"
     "   1000.00000       9.98995018    \r\n"
     "   1500.00000       20.0100498    \r\n"},
    // Weight -1.
    {"LongBeforeFirstIsExtrapolated", 0, "1",
     {{7200.0, 'Z', {10.0f, 20.0f}}, {10800.0, 'Z', {12.0f, 18.0f}}},
     "!interpolation\r\n"
     "   1000.00000       8.00000000    \r\n"
     "   1500.00000       22.0000000    \r\n"},
    // The tolerance holds for the first record of Z only: between the second
    // and third records, weight 0.4 / 10.4.
    {"FourTenthsAfterSecondIsInterpolated", 0, "1",
     {{0.0, 'Z', {1.0f, 2.0f}}, {3599.6, 'Z', {10.0f, 20.0f}}, {3610.0, 'Z', {11.0f, 25.0f}}},
     "!interpolation\r\n"
     "   1000.00000       10.0384521    \r\n"
     "   1500.00000       20.1922626    \r\n"},
    {"FourTenthsAfterSecondCloseThirdHasNoMarker", 0, "1",
     {{0.0, 'Z', {1.0f, 2.0f}}, {3599.6, 'Z', {10.0f, 20.0f}}, {3600.9, 'Z', {11.0f, 25.0f}}},
     "   1000.00000       10.3076630    \r\n"
     "   1500.00000       21.5383167    \r\n"},
    {"EightTenthsBeforeLaterRecord", 0, "1", {{0.0, 'Z', {10.0f, 20.0f}}, {3600.8, 'Z', {14.0f, 28.0f}}},
     "   1000.00000       13.9991112    \r\n"
     "   1500.00000       27.9982224    \r\n"},
    {"BetweenFirstAndSecond", 0, "1", {{0.0, 'Z', {10.0f, 20.0f}}, {7200.0, 'Z', {20.0f, 10.0f}}},
     "!interpolation\r\n"
     "   1000.00000       15.0000000    \r\n"
     "   1500.00000       15.0000000    \r\n"},
    // The marker is written when the upper bracket is more than 1 s after the date.
    {"UpperBracketOneSecondAfter", 0, "1", {{0.0, 'Z', {10.0f, 20.0f}}, {3601.0, 'Z', {14.0f, 28.0f}}},
     "   1000.00000       13.9988890    \r\n"
     "   1500.00000       27.9977779    \r\n"},
    {"UpperBracketOneAndAHalfSecondsAfter", 0, "1",
     {{0.0, 'Z', {10.0f, 20.0f}}, {3601.5, 'Z', {14.0f, 28.0f}}},
     "!interpolation\r\n"
     "   1000.00000       13.9983339    \r\n"
     "   1500.00000       27.9966679    \r\n"},
    // A later record at the date itself is the upper bracket with weight 1.
    {"DateOfALaterRecord", 0, "1",
     {{0.0, 'Z', {10.0f, 20.0f}}, {1800.0, 'Z', {11.0f, 21.0f}}, {3600.0, 'Z', {12.5f, 12.25f}}}, first_values},
    // Other letters before, between and at the dates change nothing: between
    // the Z of 3000 s and 3700 s, weight 6 / 7.
    {"InterleavedLetters", 0, "1",
     {{0.0, 'Q', {5.0f, 5.0f}},
      {0.0, 'Z', {1.0f, 2.0f}},
      {3600.0, 'Q', {99.0f, 99.0f}},
      {3000.0, 'V', {98.0f, 98.0f}},
      {3000.0, 'Z', {10.0f, 20.0f}},
      {3500.0, 'Q', {97.0f, 97.0f}},
      {3600.2, 'C', {96.0f, 96.0f}},
      {3700.0, 'Z', {11.0f, 22.0f}}},
     "!interpolation\r\n"
     "   1000.00000       10.8571424    \r\n"
     "   1500.00000       21.7142849    \r\n"},
    // Records in pieces, with fields across pieces, extra bytes, records that
    // are not needed and short or long: read like any other.
    {"PiecesExtraBytesAndUnneededRecords", 0, "1",
     {{0.0, 'Q', {5.0f, 5.0f}, {.pieces = 3}},
      {0.0, 'Z', {1.0f, 2.0f}, {.pieces = 4, .extra = 3}},
      {1000.0, 'V', {98.0f, 98.0f}, {.pieces = 2, .extra = 7, .npts = 2}},
      {2000.0, 'M', {}, {.npts = 0}},
      {2500.0, 'C', {97.0f, 97.0f}, {.pieces = 5}, 15001},
      {3000.0, 'Z', {10.0f, 20.0f}, {.extra = 5}},
      {3300.0, 'Q', {96.0f, 96.0f}, {.pieces = 2}},
      {3700.0, 'Z', {11.0f, 22.0f}, {.pieces = 4}}},
     "!interpolation\r\n"
     "   1000.00000       10.8571424    \r\n"
     "   1500.00000       21.7142849    \r\n"},
    // Values whose result depends on rounding every operation to single precision.
    {"RoundsEveryOperationToSingle", 0, "1",
     {{0.3, 'Z', {12.345f, 13.579f}}, {3610.3, 'Z', {0.1f, -3.21f}}},
     "!interpolation\r\n"
     "   1000.00000      0.134938240    \r\n"
     "   1500.00000      -3.16209793    \r\n"},
    {"FirstRecordOfFullLength", 0, "1", {{3600.0, 'Z', {12.5f, 12.25f}, {}, 15001}}, first_values},
    // Brackets at the same date: the upper bracket's values.
    {"EqualBrackets", 0, "1", {{3602.0, 'Z', {10.0f, 20.0f}}, {3602.0, 'Z', {30.0f, 40.0f}}},
     "!interpolation\r\n"
     "   1000.00000       30.0000000    \r\n"
     "   1500.00000       40.0000000    \r\n"},
    // 3599.9999 s is 3600 s as a single real: with 4-byte dates it is the
    // upper bracket at the date; with 8-byte dates it is before the date, the
    // lower bracket, and rounds to the same single date as the upper one.
    {"SingleDateRoundedToTheDate", 4, "1",
     {{0.0, 'Z', {1.0f, 2.0f}}, {3599.9999, 'Z', {10.0f, 20.0f}}, {3600.0, 'Z', {30.0f, 40.0f}}},
     "   1000.00000       10.0000000    \r\n"
     "   1500.00000       20.0000000    \r\n"},
    {"DoubleDatesEqualInSinglePrecision", 8, "1",
     {{0.0, 'Z', {1.0f, 2.0f}}, {3599.9999, 'Z', {10.0f, 20.0f}}, {3600.0, 'Z', {30.0f, 40.0f}}},
     "   1000.00000       30.0000000    \r\n"
     "   1500.00000       40.0000000    \r\n"},
    // The dialogue makes the date in seconds as the hours typed times 3600, in
    // single precision: 5555.55556 h is 20000000 s. 20000000.6 s is 20000000 s
    // as a single real: an exact hit with 4-byte dates; with 8-byte dates it is
    // 0.6 s away, the lower bracket at weight 0.
    {"SingleDateOfAHitWithinHalfSecond", 4, "5555.55556",
     {{20000000.6, 'Z', {10.0f, 20.0f}}, {20000060.0, 'Z', {30.0f, 40.0f}}},
     "   1000.00000       10.0000000    \r\n"
     "   1500.00000       20.0000000    \r\n",
     "  5555.5557"},
    {"DoubleDateNotAHitGivesWeightZero", 8, "5555.55556",
     {{20000000.6, 'Z', {10.0f, 20.0f}}, {20000060.0, 'Z', {30.0f, 40.0f}}},
     "!interpolation\r\n"
     "   1000.00000       10.0000000    \r\n"
     "   1500.00000       20.0000000    \r\n",
     "  5555.5557"},
};

std::vector<ChoiceRun> choice_runs() {
    std::vector<ChoiceRun> runs;
    for (const ChoiceCase& c : choice_cases) {
        for (int width : {4, 8}) {
            if (c.only == 0 || c.only == width) runs.push_back({c, width});
        }
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileChoice, testing::ValuesIn(choice_runs()),
                         [](const testing::TestParamInfo<ChoiceRun>& i) {
                             return std::string(i.param.c.name) + "_" + std::to_string(i.param.width);
                         });

// ---------------------------------------------------------------------------
// Orientation of the reach and the number of lines, from hand-written lines.

struct ShapeCase {
    const char* name;
    std::vector<float> pks;  // of the sections of reach 2
    std::vector<Rec> recs;
    std::string lines;  // everything after the driver's header lines
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ProfileShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(ProfileShape, WritesOneLinePerSection) {
    const ShapeCase& c = GetParam();
    const Outcome r = run_profile(results_file(profile_network(3, c.pks), c.recs), "1");
    EXPECT_TRUE(is_normal_end(r.run));
    EXPECT_EQ(r.table, head() + c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileShape,
    testing::Values(
        ShapeCase{"IncreasingPk", {1000.0f, 1200.0f, 1500.0f}, {{3600.0, 'Z', {1.0f, 2.0f, 3.0f}}},
                  "   1000.00000       1.00000000    \r\n"
                  "   1200.00000       2.00000000    \r\n"
                  "   1500.00000       3.00000000    \r\n"},
        ShapeCase{"DecreasingPkFromLastSectionDown", {1500.0f, 1200.0f, 1000.0f}, {{3600.0, 'Z', {1.0f, 2.0f, 3.0f}}},
                  "   1000.00000       3.00000000    \r\n"
                  "   1200.00000       2.00000000    \r\n"
                  "   1500.00000       1.00000000    \r\n"},
        ShapeCase{"EqualEndPkKeepTheSectionOrder", {1000.0f, 1200.0f, 1000.0f}, {{3600.0, 'Z', {1.0f, 2.0f, 3.0f}}},
                  "   1000.00000       1.00000000    \r\n"
                  "   1200.00000       2.00000000    \r\n"
                  "   1000.00000       3.00000000    \r\n"},
        ShapeCase{"OnlyTheEndPkDecide", {1500.0f, 900.0f, 1000.0f}, {{3600.0, 'Z', {1.0f, 2.0f, 3.0f}}},
                  "   1000.00000       3.00000000    \r\n"
                  "   900.000000       2.00000000    \r\n"
                  "   1500.00000       1.00000000    \r\n"},
        ShapeCase{"DecreasingPkInterpolated", {1500.0f, 1200.0f, 1000.0f},
                  {{0.0, 'Z', {1.0f, 2.0f, 3.0f}}, {7200.0, 'Z', {3.0f, 4.0f, 5.0f}}},
                  "!interpolation\r\n"
                  "   1000.00000       4.00000000    \r\n"
                  "   1200.00000       3.00000000    \r\n"
                  "   1500.00000       2.00000000    \r\n"}),
    [](const testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

// The last sections of a network at full capacity: a profile of sections
// 14999 to 15001, from records of 15001 values.
TEST(ProfileCapacity, ReachEndingAtTheLastSectionOfAFullNetwork) {
    const std::vector<float> first_reach(14998, 5.0f);
    ResultsImage f(chain({first_reach, {10.0f, 20.0f, 30.0f}}, 5000));
    std::vector<float> y0(15001, -1.0f);
    std::vector<float> y1(15001, -2.0f);
    const float lower[] = {1.5f, 2.5f, 3.5f};
    const float upper[] = {2.0f, 4.0f, 8.0f};
    for (std::size_t k = 0; k < 3; ++k) {
        y0[14998 + k] = lower[k];
        y1[14998 + k] = upper[k];
    }
    f.record(0.0, 'Z', y0, {.pieces = 3}).record(7200.0, 'Z', y1);
    const Outcome r = run_profile(f, "1");
    EXPECT_TRUE(is_normal_end(r.run));
    // Halfway between the two records.
    EXPECT_EQ(r.table, head() +
                           "!interpolation\r\n"
                           "   10.0000000       1.75000000    \r\n"
                           "   20.0000000       3.25000000    \r\n"
                           "   30.0000000       5.75000000    \r\n");
}

// A reach whose last section comes before its first: no data line, and its
// records need no value at all; the marker line is still written.
class ProfileEmptyReach : public testing::TestWithParam<int> {};

TEST_P(ProfileEmptyReach, WritesNoDataLine) {
    const bool interpolated = GetParam() == 1;
    Network net = profile_network(3);
    net.bounds[1] = {4, 3};
    ResultsImage f(net);
    f.record(interpolated ? 0.0 : 3600.0, 'Z', {}).record(7200.0, 'Z', {});
    const Outcome r = run_profile(f, "1");
    EXPECT_TRUE(is_normal_end(r.run));
    EXPECT_EQ(r.table, head() + (interpolated ? marker : ""));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileEmptyReach, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& i) {
                             return std::string(i.param == 1 ? "Interpolated" : "ExactHit");
                         });

// ---------------------------------------------------------------------------
// The file ends before the profile is complete: "Pas de donnees suffisantes"
// and the code on standard output, no stop line, exit status 1, and the table
// keeps the driver's header lines only.

struct NoDataCase {
    const char* name;
    std::vector<Rec> recs;
};

struct NoDataRun {
    NoDataCase c;
    int width;
};

void PrintTo(const NoDataRun& r, std::ostream* os) { *os << r.c.name << " with " << r.width << "-byte dates"; }

class ProfileNoData : public testing::TestWithParam<NoDataRun> {};

TEST_P(ProfileNoData, StopsWithoutAProfile) {
    const NoDataCase& c = GetParam().c;
    const Outcome r = run_profile(results_file(profile_network(GetParam().width == 8 ? -3 : 3), c.recs), "1");
    EXPECT_TRUE(is_plain_stop(r.run, 1));
    const std::string tail = " lecture de run.bin pour une ZDX\r\nPas de donnees suffisantesZDX\r\n";
    EXPECT_TRUE(ends_with(r.run.out, tail));
    EXPECT_EQ(r.table, head());
}

const NoDataCase no_data_cases[] = {
    {"OnlyOneRecordOfTheLetterAfterTheDate", {{0.0, 'Q', {1.0f, 1.0f}}, {7200.0, 'Z', {1.0f, 2.0f}}}},
    {"DateAfterEveryRecord", {{0.0, 'Z', {1.0f, 2.0f}}, {1800.0, 'Z', {3.0f, 4.0f}}, {7200.0, 'Q', {1.0f, 1.0f}}}},
    {"NoRecordOfTheLetter", {{3600.0, 'Q', {1.0f, 2.0f}}, {3600.0, 'V', {1.0f, 2.0f}}}},
    {"NoTimeRecord", {}},
};

std::vector<NoDataRun> no_data_runs() {
    std::vector<NoDataRun> runs;
    for (const NoDataCase& c : no_data_cases) {
        for (int width : {4, 8}) runs.push_back({c, width});
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileNoData, testing::ValuesIn(no_data_runs()),
                         [](const testing::TestParamInfo<NoDataRun>& i) {
                             return std::string(i.param.c.name) + "_" + std::to_string(i.param.width);
                         });

// ---------------------------------------------------------------------------
// Records that end the run. No value is written: the table keeps the
// driver's header lines only.

using Failure = FailureCase<Rec>;

class ProfileFailure : public testing::TestWithParam<Failure> {};

TEST_P(ProfileFailure, EndsTheRunWithoutAProfile) {
    const Failure& c = GetParam();
    ResultsImage f = results_file(profile_network(c.kbl), c.recs);
    f.cut(c.cut);
    const Outcome r = run_profile(f, c.typed);
    EXPECT_TRUE(ends_as_said(r.run, c));
    EXPECT_EQ(r.table, head());
    EXPECT_EQ(r.run.out.find("Pas de donnees"), std::string::npos);
    EXPECT_EQ(r.run.out.find("Fin ecriture"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFailure,
    testing::Values(
        // More values than a time record can hold, whatever the letter.
        Failure{"TooManyValuesInARecordOfOtherLetter", 3, "1",
                {{0.0, 'Z', {1.0f, 2.0f}}, {1234.0, 'V', {}, {}, 15002}, {7200.0, 'Z', {3.0f, 4.0f}}}, 0, 21,
                {"run.bin", "1234", "V"}, ""},
        Failure{"TooManyValuesInTheFirstRecordOfTheLetter", -3, "1", {{3600.5, 'Z', {1.0f, 2.0f}, {}, 15002}}, 0, 21,
                {"run.bin", "3600.5", "Z"}, ""},
        // A record used for the profile that has no value for the reach's
        // last section: never a stale value instead.
        Failure{"ExactHitWithoutTheLastSection", 3, "1", {{3600.0, 'Z', {1.0f, 2.0f}, {.npts = 3}}}, 0, 22,
                {"run.bin", "3600", "Z"}, ""},
        Failure{"LowerBracketWithoutTheLastSection", -3, "1",
                {{0.0, 'Z', {1.0f, 2.0f}}, {1234.0, 'Z', {3.0f, 4.0f}, {.npts = 3}}, {7200.0, 'Z', {5.0f, 6.0f}}},
                0, 22, {"run.bin", "1234", "Z"}, ""},
        Failure{"UpperBracketWithoutTheLastSection", 3, "1",
                {{0.0, 'Z', {1.0f, 2.0f}}, {4321.0, 'Z', {3.0f, 4.0f}, {.npts = 3}}}, 0, 22,
                {"run.bin", "4321", "Z"}, ""},
        // A record that claims more values than it holds fails, wanted or not.
        Failure{"CountPastThePayloadOfOtherLetter", 3, "1",
                {{0.0, 'Z', {1.0f, 2.0f}}, {10.0, 'Q', {1.0f, 2.0f}, {.npts = 10}}, {7200.0, 'Z', {3.0f, 4.0f}}},
                0, 0, {}, past_end},
        Failure{"CountPastThePayloadOfTheLetter", -3, "1", {{3600.0, 'Z', {1.0f, 2.0f}, {.npts = 10}}}, 0, 0,
                {}, past_end},
        // The file ends in the middle of the values of a record.
        Failure{"FileCutInTheUpperBracket", 3, "1", {{0.0, 'Z', {1.0f, 2.0f}}, {7200.0, 'Z', {3.0f, 4.0f}}}, 6, 0,
                {}, corrupted},
        Failure{"FileCutInTheFirstRecordOfTheLetter", -3, "1", {{3600.0, 'Z', {1.0f, 2.0f}}}, 10, 0,
                {}, corrupted},
        Failure{"FileCutInARecordOfOtherLetter", 3, "1", {{0.0, 'Z', {1.0f, 2.0f}}, {10.0, 'Q', {1.0f, 2.0f}}}, 10, 0,
                {}, corrupted}),
    failure_case_name<Rec>);

}  // namespace

// Calendar time on the command line: --t0 puts each row's date before its
// hours, windows and profile dates may be given as dates, and units follow
// the letters whose unit is known.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/fixtures.hpp"
#include "support/networks.hpp"

using namespace fixture;

namespace {

// Z and Q at 0 h, 12 h and 36 h on two_reaches() (sections 1-3 of reach 1 at
// Pk 0, 100, 200).
void write_three_dates(const TempDir& dir) {
    ResultsImage results(two_reaches());
    for (float t : {0.0f, 43200.0f, 129600.0f})
        results.record(t, 'Z', {t / 3600 + 1, 0, 0, 0, 0}).record(t, 'Q', {t / 3600 + 2, 0, 0, 0, 0});
    write_run(dir, results);
}

}  // namespace

TEST(CliCalendar, DatesBeforeTheHours) {
    TempDir dir;
    write_three_dates(dir);
    struct Case {
        const char* t0;
        const char* dates[3];
    };
    for (const Case& c : {
             Case{"2024-02-28T12:00", {"2024-02-28T12:00:00", "2024-02-29T00:00:00", "2024-03-01T00:00:00"}},
             Case{"2023-02-28T12:00", {"2023-02-28T12:00:00", "2023-03-01T00:00:00", "2023-03-02T00:00:00"}},
             Case{"2024-12-31T06:00", {"2024-12-31T06:00:00", "2024-12-31T18:00:00", "2025-01-01T18:00:00"}},
             Case{"2024-01-15 06:00+01:00",
                  {"2024-01-15T06:00:00+01:00", "2024-01-15T18:00:00+01:00", "2024-01-16T18:00:00+01:00"}},
             Case{"2024-01-15T06:00:00Z", {"2024-01-15T06:00:00Z", "2024-01-15T18:00:00Z", "2024-01-16T18:00:00Z"}},
             Case{"1962-04-30T20:30", {"1962-04-30T20:30:00", "1962-05-01T08:30:00", "1962-05-02T08:30:00"}},
         }) {
        SCOPED_TRACE(c.t0);
        const RunResult r =
            run_program(dir.path(), "", std::string("series run --var Z --at 1:0 --t0 \"") + c.t0 + "\"");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, std::string("time,hours,Z_1_0\n") + c.dates[0] + ",0,1\n" + c.dates[1] + ",12,13\n" +
                             c.dates[2] + ",36,37\n");
    }
}

TEST(CliCalendar, WindowAndProfileDatesGivenAsDates) {
    TempDir dir;
    write_three_dates(dir);
    // The window's ends as dates; one as hours still mixes with the other.
    const RunResult window = run_program(
        dir.path(), "", "series run --var Q --at 1:0 --t0 2024-02-28T12:00 --from 2024-02-29T00:00 --to 36");
    EXPECT_EQ(window.status, 0) << window.err;
    EXPECT_EQ(window.out, "time,hours,Q_1_0\n2024-02-29T00:00:00,12,14\n2024-03-01T00:00:00,36,38\n");
    // A date without an offset is on --t0's clock; one with an offset is brought to it.
    const RunResult offsets = run_program(dir.path(), "",
                                          "series run --var Q --at 1:0 --t0 2024-01-15T06:00+01:00 "
                                          "--from 2024-01-15T18:00 --to 2024-01-15T17:00Z");
    EXPECT_EQ(offsets.status, 0) << offsets.err;
    EXPECT_EQ(offsets.out, "time,hours,Q_1_0\n2024-01-15T18:00:00+01:00,12,14\n");
    // A profile at a date keeps the column of its hours.
    const RunResult profile = run_program(
        dir.path(), "", "profile run --var Z --reach 1 --time 2024-02-29T00:00 --t0 2024-02-28T12:00 --max");
    EXPECT_EQ(profile.status, 0) << profile.err;
    EXPECT_EQ(profile.out.substr(0, profile.out.find('\n')), "reach,section,pk,Z_12h,Z_max,Z_max_hours,Z_max_time");
    EXPECT_NE(profile.out.find("1,1,0,13,37,36,2024-03-01T00:00:00\n"), std::string::npos) << profile.out;
}

TEST(CliCalendar, DatesRefused) {
    TempDir dir;
    write_three_dates(dir);
    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case& c : {
             Case{"--t0 2024-02-30T00:00", "--t0 attend une date ISO 8601 comme 2024-01-15T06:00"},
             Case{"--t0 15/01/2024", "--t0 attend une date ISO 8601 comme 2024-01-15T06:00"},
             Case{"--from 2024-01-15T06:00", "--from 2024-01-15T06:00 est une date : donnez aussi la date du temps 0"},
             Case{"--t0 2024-01-15T06:00 --to 2024-01-15T07:00Z", "--to 2024-01-15T07:00Z a un decalage horaire"},
             Case{"--t0 2024-01-15T06:00 --from 2024-01-15T09:00 --to 2024-01-15T07:00", "--from est apres --to"},
         }) {
        SCOPED_TRACE(c.args);
        const RunResult r = run_program(dir.path(), "", std::string("series run --var Z --at 1:0 ") + c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(CliCalendar, UnitsOfKnownLetters) {
    TempDir dir;
    ResultsImage results(two_reaches());
    results.record(0, 'Z', {1, 2, 3, 4, 5}).record(0, 'Q', {1, 2, 3, 4, 5}).record(0, 'U', {1, 2, 3, 4, 5});
    write_run(dir, results);
    const RunResult csv = run_program(dir.path(), "", "series run --var Z,Q,U --at 1:0 --units");
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, "hours,Z_1_0 [m],Q_1_0 [m3/s],U_1_0\n0,1,1,1\n");

    const RunResult json =
        run_program(dir.path(), "", "series run --var Z,Q,U --at 1:0 --format json --units --t0 2024-01-15T06:00Z");
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["t0"], "2024-01-15T06:00:00Z");
    EXPECT_EQ(doc["curves"][0]["unit"], "m");
    EXPECT_EQ(doc["curves"][1]["unit"], "m3/s");
    EXPECT_FALSE(doc["curves"][2].contains("unit"));
    EXPECT_EQ(doc["curves"][0]["dates"], nlohmann::json::array({"2024-01-15T06:00:00Z"}));
    // A document names the unit whether or not --units is given: the option
    // only adds it to the CSV's column names.
    const RunResult plain = run_program(dir.path(), "", "series run --var Z --at 1:0 --format json");
    EXPECT_EQ(nlohmann::json::parse(plain.out)["curves"][0]["unit"], "m");

    const RunResult info = run_program(dir.path(), "", "info run --json");
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("\"unit\": \"m3/s\""), std::string::npos) << info.out;
    EXPECT_EQ(info.out.find("\"unit\": \"m/s\""), std::string::npos) << info.out;
}

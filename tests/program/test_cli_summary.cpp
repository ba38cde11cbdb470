// rododori series --summary: one row per curve, the figures of the points
// written.
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "support/fixtures.hpp"

using namespace fixture;

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// One reach, sections 1-3 at Pk 0, 100, 200, a record every hour of 0..3.
// Q at section s: 100 + 10 h + s, NaN at section 2 at 2 h. Z: 5 - h at
// section 2, NaN at every date at section 3.
ResultsImage hourly() {
    ResultsImage results(chain({{0.0f, 100.0f, 200.0f}}, 3));
    for (int h = 0; h <= 3; ++h) {
        const float f = static_cast<float>(h);
        results.record(3600.0 * h, 'Q', {101 + 10 * f, h == 2 ? nan : 102 + 10 * f, 103 + 10 * f});
        results.record(3600.0 * h, 'Z', {0.0f, 5 - f, nan});
    }
    return results;
}

const char* const summary_header =
    "column,variable,reach,pk,section,points,first_hours,last_hours,max,max_hours,min,min_hours,mean,volume\n";

}  // namespace

TEST(CliSeriesSummary, OneRowPerCurve) {
    struct Case {
        const char* args;
        const char* rows;
        bool warned;
    };
    const Case cases[] = {
        // NaN passed over in the extremes and the mean, not in the volume
        // (the document's: not a number); a curve of NaN only has no figure
        // but its points and dates.
        {"--var Q,Z --at 1:100=Mid --section 3",
         "Q_Mid,Q,1,100,2,4,0,3,132,3,102,0,115.33333333333333,NaN\n"
         "Q_s3,Q,1,200,3,4,0,3,133,3,103,0,118,1274400\n"
         "Z_Mid,Z,1,100,2,4,0,3,5,0,2,3,3.5,\n"
         "Z_s3,Z,1,200,3,4,0,3,,,,,,\n",
         false},
        // The window bounds the points summed up.
        {"--var Q --section 3 --from 1 --to 2", "Q_s3,Q,1,200,3,2,1,2,123,2,113,1,118,424800\n", false},
        // A window without a record: no figure at all, and the warning.
        {"--var Q --section 3 --from 10 --to 20", "Q_s3,Q,1,200,3,0,,,,,,,,\n", true},
    };
    TempDir dir;
    write_run(dir, hourly());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run_program(dir.path(), "", std::string("series run --summary ") + c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, std::string(summary_header) + c.rows);
        EXPECT_EQ(r.err.find("attention") != std::string::npos, c.warned) << r.err;
    }
}

TEST(CliSeriesSummary, DocumentAndVolumeAgreeWithTheSeries) {
    TempDir dir;
    write_run(dir, hourly());
    const std::string places = " --var Q,Z --section 1 --section 2 --section 3 --from 0.5 --format json";
    const RunResult full = run_program(dir.path(), "", "series run" + places);
    const RunResult summary = run_program(dir.path(), "", "series run --summary" + places);
    ASSERT_EQ(full.status, 0) << full.err;
    ASSERT_EQ(summary.status, 0) << summary.err;
    const auto a = nlohmann::json::parse(full.out)["curves"];
    const auto doc = nlohmann::json::parse(summary.out);
    EXPECT_EQ(doc["summary"], true);
    const auto b = doc["curves"];
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i]["column"]);
        for (const char* same : {"column", "variable", "reach", "pk", "section", "points"}) EXPECT_EQ(a[i][same], b[i][same]);
        EXPECT_EQ(a[i].contains("volume"), b[i].contains("volume"));
        if (a[i].contains("volume")) {
            EXPECT_EQ(a[i]["volume"], b[i]["volume"]);
        }
        EXPECT_FALSE(b[i].contains("values"));
        EXPECT_EQ(b[i]["first_hours"], a[i]["hours"].front());
        EXPECT_EQ(b[i]["last_hours"], a[i]["hours"].back());
    }
    // Q at section 3 from 1 h: 113, 123, 133, trapezoids of an hour.
    EXPECT_EQ(b[2]["volume"], 3600.0 * (118 + 128));
    EXPECT_EQ(b[2]["mean"], 123);
    // A curve with NaN only: the figures are null.
    EXPECT_EQ(b[5]["max"], nullptr);
    EXPECT_EQ(b[5]["max_hours"], nullptr);
    EXPECT_EQ(b[5]["mean"], nullptr);

    // The same volumes in the table, from the same points.
    const RunResult csv = run_program(dir.path(), "", "series run --summary --var Q --section 3 --from 0.5");
    EXPECT_NE(csv.out.find(",885600\n"), std::string::npos) << csv.out;
}

TEST(CliSeriesSummary, DatesBesideTheHoursWithTimeZero) {
    TempDir dir;
    write_run(dir, hourly());
    const std::string call = "series run --summary --var Q,Z --section 2 --section 3 --t0 2024-02-28T23:00+01:00";
    const RunResult csv = run_program(dir.path(), "", call);
    ASSERT_EQ(csv.status, 0) << csv.err;
    // Across a leap day; a curve of NaN only has dates for its first and last points alone.
    EXPECT_EQ(csv.out,
              "column,variable,reach,pk,section,points,first_hours,first_time,last_hours,last_time,max,max_hours,"
              "max_time,min,min_hours,min_time,mean,volume\n"
              "Q_s2,Q,1,100,2,4,0,2024-02-28T23:00:00+01:00,3,2024-02-29T02:00:00+01:00,132,3,"
              "2024-02-29T02:00:00+01:00,102,0,2024-02-28T23:00:00+01:00,115.33333333333333,NaN\n"
              "Q_s3,Q,1,200,3,4,0,2024-02-28T23:00:00+01:00,3,2024-02-29T02:00:00+01:00,133,3,"
              "2024-02-29T02:00:00+01:00,103,0,2024-02-28T23:00:00+01:00,118,1274400\n"
              "Z_s2,Z,1,100,2,4,0,2024-02-28T23:00:00+01:00,3,2024-02-29T02:00:00+01:00,5,0,"
              "2024-02-28T23:00:00+01:00,2,3,2024-02-29T02:00:00+01:00,3.5,\n"
              "Z_s3,Z,1,200,3,4,0,2024-02-28T23:00:00+01:00,3,2024-02-29T02:00:00+01:00,,,,,,,,\n");

    const RunResult json = run_program(dir.path(), "", call + " --format json");
    ASSERT_EQ(json.status, 0) << json.err;
    const auto curves = nlohmann::json::parse(json.out)["curves"];
    EXPECT_EQ(curves[0]["max_time"], "2024-02-29T02:00:00+01:00");
    EXPECT_EQ(curves[0]["first_time"], "2024-02-28T23:00:00+01:00");
    EXPECT_EQ(curves[3]["last_time"], "2024-02-29T02:00:00+01:00");
    EXPECT_EQ(curves[3]["min_time"], nullptr);
    // Without a date for time 0, hours only.
    const RunResult plain = run_program(dir.path(), "", "series run --summary --var Q --section 2 --format json");
    EXPECT_FALSE(nlohmann::json::parse(plain.out)["curves"][0].contains("max_time"));
}

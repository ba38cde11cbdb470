// rododori profile along a path of several reaches: the rows follow the reaches
// in the order given, each reach from its first section to its last, with the
// distance from the path's first section.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/fixtures.hpp"

using namespace fixture;

namespace {

// Reach 1: sections 1-3 at Pk 0, 100, 200; reach 2: sections 4-6 at Pk 900,
// 850, 800 (Pk falling from its first section); reach 3: sections 7-9 at Pk
// 0, 100, 50 (going back). Z at section s is 10 h + s at each hour h of 0..3.
ResultsImage three_reaches() {
    ResultsImage results(chain({{0.0f, 100.0f, 200.0f}, {900.0f, 850.0f, 800.0f}, {0.0f, 100.0f, 50.0f}}, 3));
    for (int h = 0; h <= 3; ++h) {
        std::vector<float> z;
        for (int s = 1; s <= 9; ++s) z.push_back(static_cast<float>(10 * h + s));
        results.record(3600.0 * h, 'Z', z);
    }
    return results;
}

}  // namespace

TEST(CliProfilePath, RowsFollowTheReachesGivenWithTheirDistance) {
    struct Case {
        const char* reaches;
        const char* csv;
    };
    const Case cases[] = {
        {"--reach 1,2",
         "reach,section,pk,distance,Z_1h,Z_max,Z_max_hours\n"
         "1,1,0,0,11,31,3\n1,2,100,100,12,32,3\n1,3,200,200,13,33,3\n"
         "2,4,900,200,14,34,3\n2,5,850,250,15,35,3\n2,6,800,300,16,36,3\n"},
        // Repeated, in another order: the reach with falling Pk first.
        {"--reach 2 --reach 1",
         "reach,section,pk,distance,Z_1h,Z_max,Z_max_hours\n"
         "2,4,900,0,14,34,3\n2,5,850,50,15,35,3\n2,6,800,100,16,36,3\n"
         "1,1,0,100,11,31,3\n1,2,100,200,12,32,3\n1,3,200,300,13,33,3\n"},
        // A reach going back counts every step.
        {"--reach 3,1",
         "reach,section,pk,distance,Z_1h,Z_max,Z_max_hours\n"
         "3,7,0,0,17,37,3\n3,8,100,100,18,38,3\n3,9,50,150,19,39,3\n"
         "1,1,0,150,11,31,3\n1,2,100,250,12,32,3\n1,3,200,350,13,33,3\n"},
        // One reach: the table it has always been, in the order of its ends' Pk.
        {"--reach 2",
         "reach,section,pk,Z_1h,Z_max,Z_max_hours\n"
         "2,6,800,16,36,3\n2,5,850,15,35,3\n2,4,900,14,34,3\n"},
    };
    TempDir dir;
    write_run(dir, three_reaches());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reaches);
        const RunResult r = run_program(dir.path(), "", std::string("profile run --var Z --time 1 --max ") + c.reaches);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.csv);
    }
}

TEST(CliProfilePath, DocumentGivesThePathAndTheDistances) {
    TempDir dir;
    write_run(dir, three_reaches());
    const RunResult r =
        run_program(dir.path(), "", "profile run --var Z --reach 2,3 --time first --min --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_FALSE(doc.contains("reach"));
    EXPECT_EQ(doc["reaches"], nlohmann::json::parse("[2, 3]"));
    EXPECT_EQ(doc["sections"], nlohmann::json::parse("[4, 5, 6, 7, 8, 9]"));
    EXPECT_EQ(doc["section_reaches"], nlohmann::json::parse("[2, 2, 2, 3, 3, 3]"));
    EXPECT_EQ(doc["pk"], nlohmann::json::parse("[900, 850, 800, 0, 100, 50]"));
    EXPECT_EQ(doc["distance"], nlohmann::json::parse("[0, 50, 100, 100, 200, 250]"));
    EXPECT_EQ(doc["profiles"][0]["values"], nlohmann::json::parse("[4, 5, 6, 7, 8, 9]"));
    EXPECT_EQ(doc["envelopes"][0]["min"], nlohmann::json::parse("[4, 5, 6, 7, 8, 9]"));
    EXPECT_EQ(doc["envelopes"][0]["min_hours"], nlohmann::json::parse("[0, 0, 0, 0, 0, 0]"));

    // One reach keeps its document as it was: "reach", no distance.
    const RunResult one = run_program(dir.path(), "", "profile run --var Z --reach 3 --time first --format json");
    ASSERT_EQ(one.status, 0) << one.err;
    const auto single = nlohmann::json::parse(one.out);
    EXPECT_EQ(single["reach"], 3);
    EXPECT_FALSE(single.contains("reaches"));
    EXPECT_FALSE(single.contains("distance"));

    // The dates of the extremes follow the whole path, as the table's do.
    const std::string dated = "profile run --var Z --reach 2,3 --max --min --t0 2024-01-15T06:00";
    const RunResult table = run_program(dir.path(), "", dated);
    const RunResult with_dates = run_program(dir.path(), "", dated + " --format json");
    ASSERT_EQ(table.status, 0) << table.err;
    ASSERT_EQ(with_dates.status, 0) << with_dates.err;
    EXPECT_EQ(table.out,
              "reach,section,pk,distance,Z_max,Z_max_hours,Z_max_time,Z_min,Z_min_hours,Z_min_time\n"
              "2,4,900,0,34,3,2024-01-15T09:00:00,4,0,2024-01-15T06:00:00\n"
              "2,5,850,50,35,3,2024-01-15T09:00:00,5,0,2024-01-15T06:00:00\n"
              "2,6,800,100,36,3,2024-01-15T09:00:00,6,0,2024-01-15T06:00:00\n"
              "3,7,0,100,37,3,2024-01-15T09:00:00,7,0,2024-01-15T06:00:00\n"
              "3,8,100,200,38,3,2024-01-15T09:00:00,8,0,2024-01-15T06:00:00\n"
              "3,9,50,250,39,3,2024-01-15T09:00:00,9,0,2024-01-15T06:00:00\n");
    const auto envelope = nlohmann::json::parse(with_dates.out)["envelopes"][0];
    EXPECT_EQ(envelope["max_dates"], nlohmann::json(std::vector<std::string>(6, "2024-01-15T09:00:00")));
    EXPECT_EQ(envelope["min_dates"], nlohmann::json(std::vector<std::string>(6, "2024-01-15T06:00:00")));
}

TEST(CliProfilePath, BadPathsAreRefused) {
    struct Case {
        const char* reaches;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--reach 1,1", 2, "le bief 1 est donne deux fois"},
        {"--reach 1 --reach 2 --reach 1", 2, "le bief 1 est donne deux fois"},
        {"--reach 1,", 2, "--reach attend des numeros de bief separes par des virgules"},
        {"--reach ,2", 2, "--reach attend des numeros de bief separes par des virgules"},
        {"--reach 1,x", 2, "--reach attend un numero de bief, pas \"x\""},
        {"--reach 1,4", 1, "bief 4"},
    };
    TempDir dir;
    write_run(dir, three_reaches());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reaches);
        const RunResult r = run_program(dir.path(), "", std::string("profile run --var Z --time 1 ") + c.reaches);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// rododori profile: a row per section of the reach, a column per variable and
// date, envelopes with their dates.
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "support/fixtures.hpp"
#include "support/networks.hpp"

using namespace fixture;

namespace {

// Reach 1: sections 1-3 at Pk 0, 100, 200; reach 2: sections 4-6 at Pk 900, 850, 800
// (listed from its last section, whose Pk is lower).
const std::vector<float> falling_pks = {900.0f, 850.0f, 800.0f};

// Gives one value per section of the six sections of the two reaches, section s getting base + s:
// six(20) is 21 to 26, so index 4 holds section 5.
std::vector<float> six(float base) {
    return {base + 1, base + 2, base + 3, base + 4, base + 5, base + 6};
}

// Z and Q every hour from 0 to 3 h; the Z at 2 h has a NaN at section 5.
ResultsImage hourly(std::int32_t kbl = 3) {
    // Z at section s and hour h is 10 h + s and Q is 100 + 10 h + s, so section 6 has Z 16 at 1 h
    // and 26 at 2 h, and a date between two hours interpolates to a round number.
    ResultsImage results(two_reaches(kbl, falling_pks));
    for (int h = 0; h <= 3; ++h) {
        std::vector<float> z = six(10.0f * static_cast<float>(h));
        if (h == 2) z[4] = std::numeric_limits<float>::quiet_NaN();
        // Each hour stores Z and then Q under the same date; record returns the image, so the two
        // calls chain.
        results.record(3600.0 * h, 'Z', z).record(3600.0 * h, 'Q', six(100.0f + 10.0f * static_cast<float>(h)));
    }
    return results;
}

}  // namespace

TEST(CliProfile, DatesFirstLastAndEnvelopes) {
    TempDir dir;
    write_run(dir, hourly());
    // z is taken as Z. 1.5 and 1.50 name one date, so only one Z_1.5h column is made, in the place
    // of the first. --from 1 --to 2 bounds only the envelopes, to the records at 1 h and 2 h.
    const RunResult r = run_program(dir.path(), "",
                                    "profile run --var z,Q --reach 2 --time 1.5 --time last --time first --time 1.50 "
                                    "--max --min --from 1 --to 2");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Section 6: Z at 1.5 h is (16 + 26) / 2 = 21, its maximum in the window is 26 at 2 h and its
    // minimum is 16 at 1 h. Section 5 is NaN at 1.5 h, next to the NaN at 2 h, while its envelopes
    // pass over that record: max and min are both 15 at 1 h. Rows run from Pk 800 to 900.
    EXPECT_EQ(r.out,
              "reach,section,pk,Z_1.5h,Z_last,Z_first,Z_max,Z_max_hours,Z_min,Z_min_hours,"
              "Q_1.5h,Q_last,Q_first,Q_max,Q_max_hours,Q_min,Q_min_hours\n"
              "2,6,800,21,36,6,26,2,16,1,121,136,106,126,2,116,1\n"
              "2,5,850,NaN,35,5,15,1,15,1,120,135,105,125,2,115,1\n"
              "2,4,900,19,34,4,24,2,14,1,119,134,104,124,2,114,1\n");
}

TEST(CliProfile, JsonTellsHowEachProfileWasMade) {
    // Both values of kbl must give the same document.
    for (const std::int32_t kbl : {3, -3}) {
        SCOPED_TRACE(kbl);
        TempDir dir;
        write_run(dir, hourly(kbl));
        write_final_state(dir, 150.0);  // 2.5 h, which plays no part: 3 h is stored
        const RunResult r = run_program(
            dir.path(), "", "profile run --var Z --reach 1 --time 0 --time 1.25 --time 3 --time last --max --format json");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto doc = nlohmann::json::parse(r.out);
        EXPECT_EQ(doc["reach"], 1);
        EXPECT_EQ(doc["sections"], nlohmann::json::parse("[1, 2, 3]"));
        EXPECT_EQ(doc["pk"], nlohmann::json::parse("[0, 100, 200]"));
        const auto& p = doc["profiles"];
        // --time 3 and --time last both land on the 3 h record yet stay two profiles, each with
        // its own method.
        ASSERT_EQ(p.size(), 4u);
        EXPECT_EQ(p[0]["method"], "exact");
        EXPECT_EQ(p[0]["records_hours"], nlohmann::json::parse("[0]"));
        EXPECT_EQ(p[1]["method"], "interpolated");
        EXPECT_EQ(p[1]["records_hours"], nlohmann::json::parse("[1, 2]"));
        // At 1.25 h, between 11 at 1 h and 21 at 2 h at section 1: 11 + 0.25 x 10 = 13.5.
        EXPECT_EQ(p[1]["values"], nlohmann::json::parse("[13.5, 14.5, 15.5]"));
        EXPECT_EQ(p[2]["column"], "Z_3h");
        EXPECT_EQ(p[2]["time"], 3);
        EXPECT_EQ(p[2]["hours"], 3);
        // A date that is stored is that record, not an interpolation up to it.
        EXPECT_EQ(p[2]["method"], "exact");
        EXPECT_EQ(p[2]["records_hours"], nlohmann::json::parse("[3]"));
        EXPECT_EQ(p[2]["values"], nlohmann::json::parse("[31, 32, 33]"));
        // last is the 3 h record, not the final state written above.
        EXPECT_EQ(p[3]["method"], "last_record");
        EXPECT_EQ(p[3]["hours"], 3);
        const auto& e = doc["envelopes"][0];
        // All four hourly records count, as neither --from nor --to is given.
        EXPECT_EQ(e["records"], 4);
        EXPECT_EQ(e["max"], nlohmann::json::parse("[31, 32, 33]"));
        EXPECT_EQ(e["max_hours"], nlohmann::json::parse("[3, 3, 3]"));
        // Only --max was asked, so the envelope has no min key.
        EXPECT_FALSE(e.contains("min"));
    }
}

TEST(CliProfile, ADateWithinHalfASecondOfAStoredRecordIsThatRecordAsStored) {
    // Dates of 8 bytes, so that a fraction of a second is kept; 2 h asked.
    // The values fall from 1e8 to 2 between the second and the third record:
    // in single precision, an interpolation of weight 1 gives 1e8 + (2 - 1e8) = 0.
    struct Case {
        double stored;  // the date of the third record, seconds
        const char* method;
        std::vector<double> records;  // the records the values come from, seconds
    };
    // 7200.4 and 7199.7 lie within half a second of 2 h and are taken as that record; 7200.6 lies
    // beyond it, so 2 h falls between 3600 s and 7200.6 s and is interpolated.
    for (const Case& c : {Case{7200.0, "exact", {7200.0}}, Case{7200.4, "exact", {7200.4}},
                          Case{7199.7, "exact", {7199.7}}, Case{7200.6, "interpolated", {3600.0, 7200.6}}}) {
        SCOPED_TRACE(c.stored);
        TempDir dir;
        ResultsImage results(two_reaches(-3, falling_pks));
        // The first two records hold 1e8, so any blend with them loses the third record's small
        // values; only the record itself yields 2, 3, 4.
        results.record(0.0, 'Z', six(1.0e8f)).record(3600.0, 'Z', six(1.0e8f)).record(c.stored, 'Z', six(1.0f));
        results.record(10800.0, 'Z', six(2.0f));
        write_run(dir, results);
        const RunResult r = run_program(dir.path(), "", "profile run --var Z --reach 1 --time 2 --format json");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto p = nlohmann::json::parse(r.out)["profiles"][0];
        EXPECT_EQ(p["method"], c.method);
        nlohmann::json hours = nlohmann::json::array();
        // The expected hours come from the same division of the stored seconds, so 7200.6 s
        // matches exactly.
        for (const double t : c.records) hours.push_back(t / 3600.0);
        EXPECT_EQ(p["records_hours"], hours);
        if (std::string(c.method) == "exact") {
            // 2, 3, 4 are six(1.0f) at sections 1 to 3, the stored values unchanged.
            EXPECT_EQ(p["values"], nlohmann::json::parse("[2, 3, 4]"));
        }
    }
}

TEST(CliProfile, ASectionWithoutAValueHasEmptyEnvelopeCells) {
    TempDir dir;
    ResultsImage results(two_reaches(3, falling_pks));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Section 2 is NaN in both records, so it has no minimum; section 3 goes from 3 to 1, so its
    // minimum is 1 at 1 h.
    results.record(0, 'Z', {1, nan, 3, 4, 5, 6}).record(3600, 'Z', {2, nan, 1, 4, 5, 6});
    write_run(dir, results);
    const RunResult r = run_program(dir.path(), "", "profile run --var Z --reach 1 --min");
    EXPECT_EQ(r.status, 0) << r.err;
    // Empty cells, not NaN, mark the section with no value at all.
    EXPECT_EQ(r.out, "reach,section,pk,Z_min,Z_min_hours\n1,1,0,1,0\n1,2,100,,\n1,3,200,1,1\n");
}

TEST(CliProfile, RefusalsAndTheirStatuses) {
    TempDir dir;
    write_run(dir, hourly());
    struct Case {
        const char* args;
        int status;
        const char* message;
    };
    // Status 1 is for a request the run cannot meet, such as an absent reach; status 2 is for a
    // command line that cannot be read, such as a decimal comma, a doubled reach, a missing
    // --reach or --from and --to without an envelope.
    const Case cases[] = {
        {"profile run --var Z --reach 3 --time 1", 1, "rododori : le bief 3 n'existe pas"},
        {"profile run --var Z --reach 1 --time 10,5", 2, "ecrivez 10.5"},
        {"profile run --var Z --reach 1 --time soon", 2, "rododori : --time attend une date en heures, pas \"soon\"\n"},
        {"profile run --var Z --reach x --time 1", 2, "rododori : --reach attend un numero de bief, pas \"x\"\n"},
        {"profile run --var Z --reach 1 --reach 1 --time 1", 2,
         "rododori : le bief 1 est donne deux fois a --reach : un chemin ne passe qu'une fois par un bief\n"},
        {"profile run --var Z --time 1", 2, "rododori : il manque --reach N\n"},
        {"profile run --var Z --reach 1", 2, "rododori : rien a extraire : donnez --time, --requests, --max ou --min\n"},
        {"profile run --var Z --reach 1 --time 1 --to 2", 2,
         "rododori : --from et --to ne servent qu'avec --max ou --min\nEssayez : rododori profile --help\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run_program(dir.path(), "", c.args);
        EXPECT_EQ(r.status, c.status);
        // A refusal writes nothing to standard output.
        EXPECT_EQ(r.out, "");
        // Only a part of each message is matched, so the message may carry more text around it.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(CliProfile, AReachThatTheConcentrationsFileDescribesOtherwiseIsRefused) {
    // The profile's rows are the sections of one reach: each file read must
    // give the reach the same sections at the same Pk, or a column of C would
    // stand beside Z at other places.
    struct Case {
        const char* name;
        Network cct_network;
        int status;
        const char* err;
    };
    const char* const differs = "rododori : le bief 2 n'a pas les memes sections dans run.bin et dans run.cct\n";
    // The fifth case chains two reaches with the same three Pk under sections 3 to 5 instead of 4
    // to 6, so the Pk alone agree while the sections differ.
    const Case cases[] = {
        {"the same reach", two_reaches(-3, falling_pks), 0, ""},
        {"one section more", two_reaches(-3, {900.0f, 850.0f, 800.0f, 750.0f}), 1, differs},
        {"one section less", two_reaches(-3, {900.0f, 800.0f}), 1, differs},
        {"a Pk moved", two_reaches(-3, {900.0f, 850.5f, 800.0f}), 1, differs},
        {"the same Pk at other sections", chain({{0.0f, 100.0f}, falling_pks}, -3), 1, differs},
        {"no such reach", chain({{0.0f, 100.0f, 200.0f}}, -3), 1, "rododori : le bief 2 n'existe pas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Z and Q go in run.bin and C in run.cct; the index names both, so a profile of Z,C reads
        // the two files.
        hourly().save(dir / "run.bin");
        ResultsImage cct(c.cct_network);
        // One value of 7 for each entry counted by c.cct_network.ismax(), at 0 h and 1 h, so an
        // accepted case gives C 7 at --time 1.
        const std::vector<float> values(static_cast<std::size_t>(c.cct_network.ismax()), 7.0f);
        cct.record(0, 'C', values).record(3600, 'C', values);
        cct.save(dir / "run.cct");
        write_text(dir / "run.REP", "BIN run.bin\nCCT run.cct\n");
        const RunResult r = run_program(dir.path(), "", "profile run --var Z,C --reach 2 --time 1");
        EXPECT_EQ(r.status, c.status) << r.err;
        // Compares only the start of standard error; an empty expected text matches any.
        EXPECT_EQ(r.err.substr(0, std::string(c.err).size()), c.err);
        if (c.status == 0) {
            // Z at 1 h is 16, 15, 14 at sections 6, 5, 4, beside C from the other file at the same
            // sections.
            EXPECT_EQ(r.out, "reach,section,pk,Z_1h,C_1h\n2,6,800,16,7\n2,5,850,15,7\n2,4,900,14,7\n");
        } else {
            EXPECT_EQ(r.out, "");
        }
    }
}

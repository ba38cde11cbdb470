// rododori series: a table with a column per curve and a row per stored date,
// or a JSON document, from one pass; its refusals and their statuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "support/fixtures.hpp"
#include "support/networks.hpp"

using namespace fixture;

namespace {

// The runs stand on two_reaches(): reach 1, sections 1-3 at Pk 0, 100, 200;
// reach 2, sections 4-5 at Pk 900, 800.

std::vector<float> five(float base) { return {base + 0.1f, base + 0.2f, base + 0.3f, base + 0.4f, base + 0.5f}; }

}  // namespace

TEST(CliSeries, ColumnPerCurveRowPerDate) {
    // Z every half hour, Q every hour, V not asked; the last Z record, past the
    // window, is not written.
    TempDir dir;
    ResultsImage results(two_reaches());
    // five(base) gives base + 0.1 to base + 0.5 at sections 1 to 5, so five(10) puts 10.2 at
    // section 2 and 10.5 at section 5.
    results.record(0, 'Z', five(10)).record(0, 'V', five(90)).record(0, 'Q', five(20));
    results.record(1800, 'Z', five(11));
    results.record(3600, 'Z', five(12)).record(3600, 'Q', five(22));
    results.record(5400, 'Z', five(13));
    write_run(dir, results);

    // q is read as Q, the second --var Z and 1:1e2 repeat earlier requests and add no column, and
    // --to 1 drops the Z record at 1.5 h.
    const RunResult r =
        run_program(dir.path(), "", "series run --var Z,q --at 1:100 --at 2:810 --at 1:1e2 --var Z --to 1");
    // Columns group by variable in the order of --var, then by location in the order of --at; the
    // 0.5 h row has no Q record, so its Q cells stay empty.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // 2:810 is nearest to Pk 800 (section 5); 1:1e2 is 1:100 again.
    EXPECT_EQ(r.out,
              "hours,Z_1_100,Z_2_810,Q_1_100,Q_2_810\n"
              "0,10.2,10.5,20.2,20.5\n"
              "0.5,11.2,11.5,,\n"
              "1,12.2,12.5,22.2,22.5\n");
}

TEST(CliSeries, RecordsOfOneDateJoinOneRowOnlyOnce) {
    // A date stored twice for one letter gives two rows; a later date back in
    // time is written where the file has it.
    TempDir dir;
    ResultsImage results(two_reaches());
    // File order: Z and Q at 0 h, a second Z at 0 h, Q at 1 h, then Z at 0.5 h.
    results.record(0, 'Z', five(1)).record(0, 'Q', five(2)).record(0, 'Z', five(3));
    results.record(3600, 'Q', five(4)).record(1800, 'Z', five(5));
    write_run(dir, results);
    const RunResult r = run_program(dir.path(), "", "series run --var Z,Q --at 1:0");
    EXPECT_EQ(r.status, 0) << r.err;
    // The second Z at 0 h cannot join the row that already has a Z, so it opens a row with Q
    // empty; 1 h and 0.5 h keep the file's order rather than being sorted.
    EXPECT_EQ(r.out, "hours,Z_1_0,Q_1_0\n0,1.1,2.1\n0,3.1,\n1,,4.1\n0.5,5.1,\n");
}

TEST(CliSeries, NonFiniteValuesAndLongDates) {
    TempDir dir;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The dates take 8 bytes, as the document below reports, so 0.25 s and 7200.5 s keep their
    // fractions.
    ResultsImage results(two_reaches(-3));
    results.record(0.25, 'Q', {nan, inf, -inf, 0.1f, 1e-45f});
    results.record(7200.5, 'Q', {1, 2, 3, 4, 5});
    write_run(dir, results);
    // 1:0, 1:100, 1:200 and 2:900 pick sections 1 to 4, so 1e-45 at section 5 is never written.
    const RunResult csv = run_program(dir.path(), "", "series run --var Q --at 1:0 --at 1:100 --at 1:200 --at 2:900");
    EXPECT_EQ(csv.status, 0) << csv.err;
    // 0.25 s / 3600 = 6.944444444444444e-05 h and 7200.5 s / 3600 = 2.000138888888889 h; NaN and
    // the infinities keep their text forms.
    EXPECT_EQ(csv.out, "hours,Q_1_0,Q_1_100,Q_1_200,Q_2_900\n"
                       "6.944444444444444e-05,NaN,inf,-inf,0.1\n"
                       "2.000138888888889,1,2,3,4\n");

    const RunResult json = run_program(dir.path(), "", "series run --var Q --at 1:0 --at 2:900 --format json");
    ASSERT_EQ(json.status, 0) << json.err;
    const auto doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["run"]["results_files"][0]["date_bytes"], 8);
    // JSON has no NaN, so the first value at section 1 is null.
    EXPECT_TRUE(doc["curves"][0]["values"][0].is_null());
    // A volume over a NaN is not a number either.
    EXPECT_TRUE(doc["curves"][0]["volume"].is_null());
    // The curve at 2:900 is matched in the pretty-printed text, so the float 0.1 must print as 0.1
    // and not as its longer double expansion.
    EXPECT_NE(json.out.find("\"values\": [\n        0.1,\n        4\n      ]"), std::string::npos) << json.out;
}

TEST(CliSeries, JsonTellsWhatEachCurveIs) {
    TempDir dir;
    ResultsImage results(two_reaches());
    results.record(0, 'Q', five(10)).record(3600, 'Q', five(20)).record(7200, 'Q', five(30));
    write_run(dir, results);
    // 1:130 is nearest to section 2 at Pk 100; the window from 0.5 h to 2 h keeps the records at 1
    // h and 2 h and drops 0 h.
    const RunResult r = run_program(dir.path(), "", "series run --var Q --at 1:130 --from 0.5 --to 2 --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["command"], "series");
    EXPECT_EQ(doc["run"]["index"], "run.REP");
    const auto& c = doc["curves"][0];
    EXPECT_EQ(c["column"], "Q_1_130");
    EXPECT_EQ(c["section"], 2);
    EXPECT_EQ(c["section_pk"], 100);
    // distance is 130 - 100 = 30, the gap between the asked Pk and the section chosen.
    EXPECT_EQ(c["distance"], 30);
    EXPECT_EQ(c["window"]["from_hours"], 0.5);
    EXPECT_EQ(c["window"]["to_hours"], 2);
    EXPECT_EQ(c["hours"], nlohmann::json::parse("[1, 2]"));
    // Trapezoid over the two points written, on the stored single reals.
    EXPECT_EQ(c["volume"].get<double>(), 0.5 * (double{20.2f} + double{30.2f}) * 3600.0);
    EXPECT_NE(r.out.find("\"values\": [\n        20.2,\n        30.2\n      ]"), std::string::npos) << r.out;
}

TEST(CliSeries, BaseWithADirectoryAndConcentrationsInTheirOwnFile) {
    TempDir dir;
    std::filesystem::create_directories(dir / "runs");
    ResultsImage main(two_reaches());
    main.record(0, 'Q', five(1)).record(3600, 'Q', five(2)).record(7200, 'Q', five(3));
    ResultsImage cct(two_reaches(-3));
    cct.record(1800, 'C', five(7)).record(3600, 'C', five(8));
    main.save(dir / "runs" / "a.bin");
    cct.save(dir / "runs" / "c.bin");
    // The file names in the index are read beside the index in runs, as the reported runs/c.bin
    // shows; the concentrations have their own dates, 0.5 h and 1 h.
    write_text(dir / "runs" / "run.REP", "BIN a.bin\nCCT c.bin\n");
    // -o sends the table to out.csv, so standard output stays empty.
    const RunResult r = run_program(dir.path(), "", "series runs/run --var Q,C --at 1:0 -o out.csv");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The dates of both files make the rows 0, 0.5, 1 and 2 h: 0 and 2 h hold only Q, 0.5 h only
    // C, and 1 h both.
    EXPECT_EQ(read_file(dir / "out.csv"), "hours,Q_1_0,C_1_0\n0,1.1,\n0.5,,7.1\n1,2.1,8.1\n2,3.1,\n");

    // A request for C alone lists only the concentrations file among the results files.
    const RunResult json = run_program(dir.path(), "", "series runs/run --var C --at 1:0 --format json");
    ASSERT_EQ(json.status, 0) << json.err;
    const auto doc = nlohmann::json::parse(json.out);
    ASSERT_EQ(doc["run"]["results_files"].size(), 1u);
    EXPECT_EQ(doc["run"]["results_files"][0]["file"], "runs/c.bin");
    EXPECT_EQ(doc["run"]["results_files"][0]["date_bytes"], 8);
}

TEST(CliSeries, RefusalsAndTheirStatuses) {
    TempDir dir;
    ResultsImage results(two_reaches());
    results.record(0, 'Q', five(1)).record(3600, 'Q', five(2));
    write_run(dir, results);
    // none.REP has no BIN line and gone.REP names a results file that does not exist, for the
    // status 3 cases.
    write_text(dir / "none.REP", "GEO x\n");
    write_text(dir / "gone.REP", "BIN gone.bin\n");
    struct Case {
        const char* args;
        int status;
        const char* message;
    };
    // Status 1 is for a request the run cannot meet, 3 for an index or results file that cannot be
    // read or opened or an index without a BIN line, and 2 for the command line itself, including
    // an output path that is the run's own file and --max, which series does not take.
    const Case cases[] = {
        {"series run --var Q --at 3:0", 1, "rododori : le bief 3 n'existe pas : le fichier run.bin a 2 bief(s)\n"},
        {"series run --var C --at 1:0", 1,
         "rododori : le calcul run n'a pas de fichier de concentrations (aucune ligne CCT dans run.REP)\n"},
        {"series missing --var Q --at 1:0", 3, "rododori : impossible de lire le fichier missing.REP : "},
        {"series none --var Q --at 1:0", 3, "rododori : none.REP ne nomme aucun fichier de resultats (ligne BIN)\n"},
        {"series gone --var Q --at 1:0", 3, "rododori : impossible d'ouvrir le fichier de resultats gone.bin : "},
        {"series run --var Q --at 1:0 -o run.bin", 2, "rododori : le fichier de sortie run.bin est le fichier run.bin du calcul\n"},
        {"series run --var Q --at 1:0,5", 2, "(le separateur decimal est le point : ecrivez 0.5 ;"},
        {"series run --var Q --at 1", 2, "rododori : --at attend BIEF:PK, par exemple 1:6000 ou 2:-150.5, pas \"1\"\n"},
        {"series run --var QZ --at 1:0", 2, "rododori : --var attend des lettres de variables"},
        {"series run --at 1:0", 2, "rododori : il manque --var\nEssayez : rododori series --help\n"},
        {"series run --var Q", 2, "rododori : il manque --at BIEF:PK (ou --section N, ou --requests FICHIER)\n"},
        {"series run --var Q --at 1:0 --to", 2, "rododori : il manque la date en heures apres --to\n"},
        {"series run --var Q --at 1:0 --from 2 --to 1", 2, "rododori : --from est apres --to\n"},
        {"series run --var Q --at 1:0 --format xml", 2, "rododori : --format attend csv, json, html ou netcdf, pas \"xml\"\n"},
        {"series run --var Q --at 1:0 --max", 2, "rododori : option inconnue : --max\n"},
        {"series run other --var Q --at 1:0", 2, "rododori : argument en trop : other\n"},
        {"sereis run", 2, "rododori : argument en trop : sereis\r\nEssayez : rododori --help\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run_program(dir.path(), "", c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        // Messages are matched as substrings, and standard output stays empty for every refusal.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // A refused request leaves an existing output file as it was.
    write_text(dir / "kept.csv", "old");
    // A status 1 refusal aimed at kept.csv must leave its old contents in place.
    EXPECT_EQ(run_program(dir.path(), "", "series run --var Q --at 3:0 -o kept.csv").status, 1);
    EXPECT_EQ(read_file(dir / "kept.csv"), "old");
}

TEST(CliSeries, HelpInFrench) {
    TempDir dir;
    for (const char* command : {"series", "profile", "info", "skill"}) {
        SCOPED_TRACE(command);
        const RunResult r = run_program(dir.path(), "", std::string(command) + " --help");
        EXPECT_EQ(r.status, 0);
        // rfind from position 0 checks that the help starts with the usage line of that command.
        EXPECT_EQ(r.out.rfind(std::string("Usage : rododori ") + command + " BASE", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("Codes de sortie"), std::string::npos);
    }
    const RunResult top = run_program(dir.path(), "", "--help");
    EXPECT_NE(top.out.find("rododori series  BASE"), std::string::npos) << top.out;
}

TEST(CliSeries, AClosedPipeEndsQuietly) {
    // More than a pipe holds, so that the reader is gone before the end.
    TempDir dir;
    ResultsImage results(two_reaches());
    // 40000 records of four columns make far more text than head reads, so the program is still
    // writing when the pipe closes.
    for (int k = 0; k < 40000; ++k) results.record(60.0 * k, 'Q', five(static_cast<float>(k)));
    write_run(dir, results);
    std::string exe = RODODORI_EXE;
    // The executable named at build time can be replaced through the environment, and an optional
    // runner is put in front of it.
    if (const char* other = std::getenv("RODODORI_EXE")) exe = other;
    std::string runner;
    if (const char* r = std::getenv("RODODORI_RUNNER")) runner = std::string(r) + " ";
    // echo $? runs inside the braces, so status.txt holds the program's own exit status and not
    // the status of head, which ends the pipeline.
    const std::string cmd = "cd '" + dir.path().string() + "' && { " + runner + "'" + exe +
                            "' series run --var Q --at 1:0 --at 1:100 --at 1:200 --at 2:900 2> err.txt; echo $? > "
                            "status.txt; } | head -c 10 > head.txt";
    // The status std::system returns is that of head -c 10, which succeeds once it has read 10
    // bytes.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(read_file(dir / "head.txt"), "hours,Q_1_");
    EXPECT_EQ(read_file(dir / "status.txt"), "0\n");
    // Ending quietly means status 0 and nothing on standard error, even though the rest of the
    // output had nowhere to go.
    EXPECT_EQ(read_file(dir / "err.txt"), "");
}

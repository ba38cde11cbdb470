// rododori info: the text of --info, and the same catalogue as JSON with the
// steps of each variable and the Pk of every section.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/fixtures.hpp"
#include "support/networks.hpp"

using namespace fixture;

namespace {

// The lines of --info, which end with CR LF as the tool's have always done,
// end with LF like every other text of the command line.
std::string with_lf(std::string text) {
    // Each search resumes at the erased position, which now holds the LF, so "a\r\nb" becomes
    // "a\nb" while a CR not followed by LF is kept.
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.erase(at, 1);
    return text;
}

}  // namespace

// The final state passed as 90.0 is expected back in the text as 1.5000 h, that is 90 / 60.
TEST(CliInfo, TextIsTheTextOfInfoOptionWithLfLineEnds) {
    TempDir dir;
    ResultsImage results(two_reaches_in_reverse_order(3));
    const std::vector<float> v(5, 1.0f);
    results.record(0, 'Z', v).record(0, 'Q', v).record(1800, 'Z', v).record(3600, 'Q', v);
    write_run(dir, results);
    write_final_state(dir, 90.0);
    // The legacy option and the subcommand run on the same directory so that their texts can be
    // compared byte for byte once CR LF becomes LF.
    const RunResult legacy = run_program(dir.path(), "", "--info run");
    const RunResult info = run_program(dir.path(), "", "info run");
    EXPECT_EQ(info.status, 0);
    // This proves that the legacy text really ends its lines with CR LF and holds the expected
    // date; without it the comparison below could pass on two texts that both lack that line.
    EXPECT_NE(legacy.out.find(" Derniere date simulee (Rivo_fin.ini) : 1.5000 h\r\n"), std::string::npos) << legacy.out;
    EXPECT_EQ(info.out, with_lf(legacy.out));
    EXPECT_EQ(info.out.find('\r'), std::string::npos);

    // Written to a file with -o, the same text; "-o -" is standard output.
    const RunResult to_file = run_program(dir.path(), "", "info run -o info.txt");
    EXPECT_EQ(to_file.status, 0) << to_file.err;
    // With -o the text goes only to the file, and standard output stays empty.
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(read_file(dir / "info.txt"), info.out);
    EXPECT_EQ(run_program(dir.path(), "", "info run -o -").out, info.out);
}

// The catalogue lists one entry for each results file named by the index, in the order of the
// index lines, with the index's folder prefixed to each file name.
TEST(CliInfo, JsonCatalogueOfBothFiles) {
    TempDir dir;
    std::filesystem::create_directories(dir / "d");
    ResultsImage main(two_reaches_in_reverse_order(3));
    const std::vector<float> v(5, 1.0f);
    // Z is recorded at 0, 1800 and 5400 s, so its steps are 0.5 h and 1 h; Q has a single record
    // of 3 values, so it has no step and its minimum count of values is 3.
    main.record(0, 'Z', v).record(1800, 'Z', v).record(5400, 'Z', v).record(3600, 'Q', {1, 2, 3});
    main.save(dir / "d" / "a.bin");
    // The concentration file comes from the same builder with -3 and is expected further down to
    // report 8 date bytes, where the main file reports 4.
    ResultsImage cct(two_reaches_in_reverse_order(-3));
    cct.record(0, 'C', v);
    cct.save(dir / "d" / "c.bin");
    write_text(dir / "d" / "run.REP", "BIN a.bin\nCCT c.bin\n");
    // A final date of 90 minutes is expected back as last_simulated_hours 1.5.
    write_text(dir / "d" / "Rivo_fin.ini", "Etat final\n$ date en minutes :      90.0\n");

    const RunResult r = run_program(dir.path(), "", "info d/run --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["command"], "info");
    EXPECT_EQ(doc["run"]["index"], "d/run.REP");
    EXPECT_EQ(doc["run"]["last_simulated_hours"], 1.5);
    ASSERT_EQ(doc["files"].size(), 2u);
    const auto& a = doc["files"][0];
    EXPECT_EQ(a["file"], "d/a.bin");
    EXPECT_EQ(a["index_lines"], nlohmann::json::parse(R"(["BIN"])"));
    EXPECT_EQ(a["date_bytes"], 4);
    // The first reach listed starts at section 4, so the reaches keep the order in which the file
    // stores them.
    EXPECT_EQ(a["reaches"][0]["first_section"], 4);
    EXPECT_EQ(a["reaches"][0]["pk"], nlohmann::json::parse("[0, 250.5]"));
    EXPECT_EQ(a["reaches"][1]["pk"], nlohmann::json::parse("[900, 600, 300]"));
    const auto& z = a["variables"][0];
    EXPECT_EQ(z["variable"], "Z");
    EXPECT_EQ(z["records"], 3);
    EXPECT_EQ(z["min_step_hours"], 0.5);
    EXPECT_EQ(z["max_step_hours"], 1);
    const auto& q = a["variables"][1];
    // With a single Q record there is no step between two dates, so the step field is null and not
    // 0.
    EXPECT_TRUE(q["min_step_hours"].is_null());
    EXPECT_EQ(q["min_values"], 3);
    EXPECT_EQ(doc["files"][1]["date_bytes"], 8);
    EXPECT_EQ(doc["files"][1]["variables"][0]["variable"], "C");

    // One file named by both lines is described once.
    write_text(dir / "d" / "one.REP", "BIN a.bin\nCCT a.bin\n");
    const auto once = nlohmann::json::parse(run_program(dir.path(), "", "info d/one --json").out);
    ASSERT_EQ(once["files"].size(), 1u);
    EXPECT_EQ(once["files"][0]["index_lines"], nlohmann::json::parse(R"(["BIN", "CCT"])"));
}

// A header whose kbl byte is zeroed is refused with status 3 and an empty standard output, even
// with --json.
TEST(CliInfo, FailuresInTheCommandLineWords) {
    TempDir dir;
    ResultsImage results(two_reaches_in_reverse_order(3));
    Bytes bytes = results.bytes();
    bytes[12] = 0;  // kbl
    write_run(dir, ResultsImage().raw(bytes));
    const RunResult refused = run_program(dir.path(), "", "info run --json");
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "rododori : entete du fichier de resultats run.bin refuse : taille de bloc kbl nulle\n");
    const RunResult missing = run_program(dir.path(), "", "info nothing");
    EXPECT_EQ(missing.status, 3);
    // Only the prefix is checked, because the system's reason follows the colon.
    EXPECT_EQ(missing.err.rfind("rododori : impossible de lire le fichier nothing.REP : ", 0), 0u) << missing.err;
}

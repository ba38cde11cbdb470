// rododori skill on a small run: observations paired with the model between
// its stored dates, scores per gauge and event, and every refusal with its
// status: a bad gauges' table (status 1, with its line and column), a table
// with no pair in the run (1), one that cannot be read (3), a wrong command
// line (2).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/fixtures.hpp"

using namespace fixture;

namespace {

// Reach 1: sections 1-3 at Pk 0, 100, 200. Z and Q every hour from 0 to 3 h:
// Q at section 2 is 102, 112, 122, 132; Z at section 2 is 2, 12, 22, 32.
void write_hourly_run(const TempDir& dir) {
    ResultsImage results(chain({{0, 100, 200}}));
    for (int h = 0; h <= 3; ++h) {
        const float f = static_cast<float>(h);
        results.record(3600.0 * h, 'Z', {10 * f + 1, 10 * f + 2, 10 * f + 3})
            .record(3600.0 * h, 'Q', {100 + 10 * f + 1, 100 + 10 * f + 2, 100 + 10 * f + 3});
    }
    write_run(dir, results);
}

// The rows of a CSV table by gauge and event, each a map of its cells.
std::map<std::string, std::map<std::string, std::string>> rows_of(const std::string& csv) {
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header;
    std::stringstream h(line);
    for (std::string cell; std::getline(h, cell, ',');) header.push_back(cell);
    std::map<std::string, std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        std::map<std::string, std::string> row;
        std::stringstream cells(line + ",");
        std::size_t k = 0;
        for (std::string cell; std::getline(cells, cell, ',') && k < header.size();) row[header[k++]] = cell;
        rows[row["gauge"] + " " + row["event"]] = row;
    }
    return rows;
}

TEST(CliSkill, ObservationsArePairedBetweenStoredDatesAndScoredPerEvent) {
    TempDir dir;
    write_hourly_run(dir);
    // Half past each hour, the model is halfway: 107, 117, 127. At -1 h and
    // 4 h the run has no value; at 2 h the observation is missing.
    write_text(dir / "obs.csv", "hours,G,other\n-1,1,x\n0.5,108,\n1.5,118,\n2,NA,\n2.5,128,\n4,1,\n");
    const RunResult r = run_program(dir.path(), "", "skill run --obs obs.csv --var Q --at 1:100=G --event 0,2=rise");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    auto rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 2u) << r.out;
    const auto& all = rows["G all"];
    EXPECT_EQ(all.at("n"), "3");
    EXPECT_EQ(all.at("left_out"), "3");
    EXPECT_EQ(all.at("bias"), "-1");
    EXPECT_EQ(all.at("mae"), "1");
    EXPECT_EQ(all.at("rmse"), "1");
    EXPECT_EQ(all.at("nse"), "0.985");  // 1 - 3 / 200
    EXPECT_EQ(all.at("peak_hours_diff"), "0");
    EXPECT_EQ(all.at("volume_obs"), "849600");  // (113 + 123) x 3600
    const auto& rise = rows["G rise"];
    EXPECT_EQ(rise.at("n"), "2");
    EXPECT_EQ(rise.at("left_out"), "1");

    // The same pairs in the document, with the model's stored values.
    const RunResult j = run_program(dir.path(), "", "skill run --obs obs.csv --var Q --at 1:100=G --format json");
    ASSERT_EQ(j.status, 0) << j.err;
    const nlohmann::json doc = nlohmann::json::parse(j.out);
    const nlohmann::json& g = doc["gauges"][0];
    EXPECT_EQ(g["pairs"]["hours"], nlohmann::json::parse("[0.5, 1.5, 2.5]"));
    EXPECT_EQ(g["pairs"]["modelled"], nlohmann::json::parse("[107, 117, 127]"));
    EXPECT_EQ(g["model"]["values"], nlohmann::json::parse("[102, 112, 122, 132]"));
    EXPECT_EQ(g["scores"][0]["left_out_outside_run"], 2);
    EXPECT_EQ(g["scores"][0]["left_out_missing"], 1);
}

TEST(CliSkill, WaterLevelsWithTheGaugesDatumAndSeveralVariables) {
    TempDir dir;
    write_hourly_run(dir);
    // Gauge readings 0.5 m below the run's levels: the datum makes them agree.
    write_text(dir / "obs.csv", "hours;Q_G;Z_G\n0;102;1,5\n1;112;11,5\n3;132;31,5\n");
    const RunResult r = run_program(dir.path(), "", "skill run --obs obs.csv --var Q,Z --at 1:100=G --datum G=+0.5");
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = rows_of(r.out);
    EXPECT_EQ(rows["Z_G all"].at("bias"), "0");
    EXPECT_EQ(rows["Z_G all"].at("nse"), "1");
    EXPECT_EQ(rows["Z_G all"].at("volume_obs"), "");
    EXPECT_EQ(rows["Q_G all"].at("kge"), "1");
}

TEST(CliSkill, RefusalsAndWarnings) {
    TempDir dir;
    write_hourly_run(dir);
    write_text(dir / "obs.csv", "hours,G,H\n0.5,108,\n1.5,118,\n");
    write_text(dir / "late.csv", "hours,G\n10,1\n11,2\n");
    write_text(dir / "bad_date.csv", "time,G\n2024-01-15T06:00,1\n15/01/2024 07:00,2\n");
    write_text(dir / "back.csv", "hours,G\n1,1\n0.5,2\n");
    write_text(dir / "one.csv", "hours,G\n1,1\n");
    struct Case {
        const char* args;
        int status;
        const char* err;  // the start of standard error
    };
    const Case cases[] = {
        {"skill run --obs none.csv --var Q --at 1:100=G", 3, "rododori : impossible de lire le fichier d'observations none.csv"},
        {"skill run --obs late.csv --var Q --at 1:100=G", 1,
         "rododori : late.csv ne donne aucune paire : aucune observation n'a de valeur dans le calcul aux dates du calcul "
         "(de 0 h a 3 h)"},
        {"skill run --obs obs.csv --var Q --at 1:100=K", 1, "rododori : obs.csv ligne 1 : pas de colonne K"},
        {"skill run --obs bad_date.csv --var Q --at 1:100=G --t0 2024-01-15T06:00", 1,
         "rododori : bad_date.csv ligne 3, colonne 1 (time) : \"15/01/2024 07:00\" n'est pas une date ISO 8601"},
        {"skill run --obs back.csv --var Q --at 1:100=G", 1,
         "rododori : back.csv ligne 3, colonne 1 (hours) : la date 0.5 ne vient pas apres celle de la ligne 2"},
        {"skill run --obs obs.csv --var Q --at 1:100", 2, "rododori : --at 1:100 n'a pas de nom"},
        {"skill run --var Q --at 1:100=G", 2, "rododori : il manque --obs FICHIER"},
        {"skill run --obs obs.csv --var Q --at 1:100=G --datum G=0.3", 2, "rododori : --datum decale des cotes"},
        {"skill run --obs obs.csv --var Z --at 1:100=G --datum K=0.3", 2, "rododori : --datum K=0.3 : aucune station"},
        {"skill run --obs obs.csv --var Q --at 1:100=G --event 2,1", 2, "rododori : --event 2,1 : le debut est apres la fin"},
        {"skill run --obs obs.csv --var Q --at 1:100=G --event 1", 2, "rododori : --event attend DEBUT,FIN"},
        {"skill run --obs obs.csv --var Q --at 1:100=G -o obs.csv", 2,
         "rododori : le fichier de sortie obs.csv est le fichier des observations"},
        {"skill run --obs obs.csv --var Q --at 1:900=G", 1, "rododori : "},
        // A gauge without pairs beside one with: a warning, or status 1 under --strict.
        {"skill run --obs obs.csv --var Q --at 1:100=G --at 1:0=H --strict", 1,
         "rododori : attention : H (all) : aucune paire (2 observation(s) laissee(s) de cote) : scores vides"},
        {"skill run --obs one.csv --var Q --at 1:100=G --strict", 1,
         "rododori : attention : G (all) : r, nse, kge, kge_r, kge_alpha, volume_obs, volume_model, volume_diff_pct "
         "sans valeur (une seule paire)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run_program(dir.path(), "", c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        if (c.status != 0) {
            EXPECT_EQ(r.out, "");
        }
    }
    EXPECT_EQ(read_file(dir / "obs.csv"), "hours,G,H\n0.5,108,\n1.5,118,\n");
}

}  // namespace

// rododori compare: a scenario against the reference run, its sections
// matched by reach and Pk, its curves read at the reference's dates.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/fixtures.hpp"

using namespace fixture;

namespace {

// A run of two reaches: reach 1 with sections at Pk 0 to 400 every 100,
// reach 2 at Pk 0, 50, 100; Z and Q every hour from 0 to 5 h. The flood
// rises by f(h) = 0, 1, 3, 2, 1, 0 m; Z grows linearly along the Pk, so that
// a value interpolated between sections is the one a section would have had,
// and every value is a quarter, exact in single precision.
struct Shape {
    std::vector<float> reach1 = {0, 100, 200, 300, 400};
    std::vector<float> reach2 = {0, 50, 100};
    bool two_reaches = true;
    int delay_hours = 0;       // the flood later by this
    float z_added = 0;         // on reach 1 from Pk `from_pk` to `to_pk`
    float from_pk = 0, to_pk = -1;
    bool with_q = true;
    int step_hours = 1;        // between the stored dates
    int first_hour = 0;        // the first stored date
};

float flood(int h) {
    static const float f[] = {0, 1, 3, 2, 1, 0};
    return h >= 0 && h <= 5 ? f[h] : 0.0f;
}

ResultsImage make_run(const Shape& s) {
    std::vector<std::vector<float>> reaches = {s.reach1};
    if (s.two_reaches) reaches.push_back(s.reach2);
    ResultsImage run(chain(reaches));
    for (int h = s.first_hour; h <= s.first_hour + 5; h += s.step_hours) {
        const float rise = flood(h - s.delay_hours);
        std::vector<float> z, q;
        for (std::size_t r = 0; r < reaches.size(); ++r) {
            for (const float pk : reaches[r]) {
                const bool changed = r == 0 && pk >= s.from_pk && pk <= s.to_pk;
                z.push_back(100 + pk / 400 + rise + (changed ? s.z_added : 0.0f));
                q.push_back(10 + 10 * rise + pk / 100);
            }
        }
        run.record(3600.0 * h, 'Z', z);
        if (s.with_q) run.record(3600.0 * h, 'Q', q);
    }
    return run;
}

// The reference and the scenario side by side in one directory.
struct TwoRuns {
    TempDir dir;
    TwoRuns(const Shape& reference, const Shape& scenario) {
        write_run(dir, make_run(reference), "ref", "ref.bin");
        write_run(dir, make_run(scenario), "scen", "scen.bin");
    }
    RunResult compare(const std::string& args) const { return run_program(dir.path(), "", "compare " + args); }
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The cells of a CSV table by column name, row after row (no field is quoted here).
std::vector<std::map<std::string, std::string>> rows_of(const std::string& csv) {
    const std::vector<std::string> lines = lines_of(csv);
    std::vector<std::map<std::string, std::string>> rows;
    if (lines.empty()) return rows;
    const auto split = [](const std::string& line) {
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream in(line);
        while (std::getline(in, cell, ',')) cells.push_back(cell);
        if (!line.empty() && line.back() == ',') cells.emplace_back();
        return cells;
    };
    const std::vector<std::string> header = split(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = split(lines[i]);
        std::map<std::string, std::string> row;
        for (std::size_t c = 0; c < header.size(); ++c) row[header[c]] = c < cells.size() ? cells[c] : "";
        rows.push_back(row);
    }
    return rows;
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST(CliCompare, ARunComparedWithItselfChangesNothing) {
    const TwoRuns runs({}, {});
    for (const char* args : {"profile ref scen --var Z,Q --reach 1,2 --time 1.5 --time last --max --min",
                             "series ref scen --var Z,Q --at 1:150 --at 2:100"}) {
        SCOPED_TRACE(args);
        const RunResult r = runs.compare(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto rows = rows_of(r.out);
        ASSERT_FALSE(rows.empty());
        for (const auto& row : rows) {
            for (const auto& [column, cell] : row) {
                if (ends_with(column, "_diff")) {
                    EXPECT_EQ(cell, "0") << column;
                } else if (ends_with(column, "_change")) {
                    EXPECT_EQ(cell, "unchanged") << column;
                } else if (column == "matched") {
                    EXPECT_EQ(cell, "same");
                } else if (ends_with(column, "_ref")) {
                    EXPECT_EQ(cell, row.at(column.substr(0, column.size() - 4) + "_scen")) << column;
                }
            }
        }
        // The verdict of every column: nothing raised, nothing lowered.
        for (const std::string& line : lines_of(r.err)) {
            EXPECT_EQ(line.rfind("rododori : verdict ", 0), 0u) << line;
            EXPECT_NE(line.find(": 0 "), std::string::npos) << line;
            EXPECT_TRUE(ends_with(line, "aucune hausse ; aucune baisse")) << line;
        }
    }
}

TEST(CliCompare, KnownChangesAreFoundAsMade) {
    // Against the reference, the rows of reach 1 that a change makes differ,
    // by Pk; every other row reads as the run compared with itself.
    const char* header = "reach,section,pk,matched,gap,Z_max_ref,Z_max_scen,Z_max_diff,Z_max_change,"
                         "Z_max_hours_ref,Z_max_hours_scen,Z_max_hours_diff";
    const auto same_row = [](int section, int pk) {
        const float z = 103 + static_cast<float>(pk) / 400;
        std::ostringstream s;
        s << "1," << section << "," << pk << ",same,0," << z << "," << z << ",0,unchanged,2,2,0";
        return s.str();
    };
    Shape raised;
    raised.z_added = 0.5f;
    raised.from_pk = 100;
    raised.to_pk = 200;
    Shape delayed;
    delayed.delay_hours = 1;
    Shape recut;  // a section added at 150, the one at 300 removed
    recut.reach1 = {0, 100, 150, 200, 400};
    Shape shortened;
    shortened.reach1 = {0, 100, 200, 300};
    struct Case {
        const char* what;
        Shape scenario;
        const char* options;
        std::map<int, std::string> rows;  // by Pk, those that differ
        const char* verdict;
        const char* warning;
    };
    const Case cases[] = {
        {"Z raised by 0.5 m from Pk 100 to 200", raised, "",
         {{100, "1,2,100,same,0,103.25,103.75,0.5,raised,2,2,0"},
          {200, "1,3,200,same,0,103.5,104,0.5,raised,2,2,0"}},
         "verdict Z_max (tolerance 0.01 m) : 2 sections relevees, 0 section abaissee, 3 sections inchangees ; "
         "plus forte hausse +0.5 m au bief 1 Pk 100 ; aucune baisse",
         nullptr},
        {"the flood an hour later", delayed, "",
         {{0, "1,1,0,same,0,103,103,0,unchanged,2,3,1"},
          {100, "1,2,100,same,0,103.25,103.25,0,unchanged,2,3,1"},
          {200, "1,3,200,same,0,103.5,103.5,0,unchanged,2,3,1"},
          {300, "1,4,300,same,0,103.75,103.75,0,unchanged,2,3,1"},
          {400, "1,5,400,same,0,104,104,0,unchanged,2,3,1"}},
         "verdict Z_max (tolerance 0.01 m) : 0 section relevee, 0 section abaissee, 5 sections inchangees ; "
         "aucune hausse ; aucune baisse",
         nullptr},
        {"a section added, one removed: interpolated", recut, "",
         {{300, "1,4,300,interpolated,200,103.75,103.75,0,unchanged,2,2,0"}}, nullptr, nullptr},
        {"the neighbours too far apart", recut, " --max-gap 150",
         {{300, "1,4,300,too_far,200,103.75,,,,2,,"}},
         "verdict Z_max (tolerance 0.01 m) : 0 section relevee, 0 section abaissee, 4 sections inchangees, "
         "1 sans comparaison ; aucune hausse ; aucune baisse",
         nullptr},
        {"neighbours close enough", recut, " --max-gap 200",
         {{300, "1,4,300,interpolated,200,103.75,103.75,0,unchanged,2,2,0"}}, nullptr, nullptr},
        {"a Pk beyond the scenario's reach", shortened, "",
         {{400, "1,5,400,outside,,104,,,,2,,"}}, nullptr,
         "rododori : attention : le Pk 400 du bief 1 de la reference est hors du bief 1 du scenario (du Pk 0 au "
         "Pk 300) : cases du scenario vides"},
        {"a tolerance that takes the rise in", raised, " --tolerance Z=0.5",
         {{100, "1,2,100,same,0,103.25,103.75,0.5,unchanged,2,2,0"},
          {200, "1,3,200,same,0,103.5,104,0.5,unchanged,2,2,0"}},
         "verdict Z_max (tolerance 0.5 m) : 0 section relevee, 0 section abaissee, 5 sections inchangees ; "
         "plus forte hausse +0.5 m au bief 1 Pk 100 ; aucune baisse",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TwoRuns runs({}, c.scenario);
        const RunResult r = runs.compare(std::string("profile ref scen --var Z --reach 1 --max") + c.options);
        ASSERT_EQ(r.status, 0) << r.err;
        std::string expected = std::string(header) + "\n";
        int section = 1;
        for (const int pk : {0, 100, 200, 300, 400}) {
            const auto it = c.rows.find(pk);
            expected += (it != c.rows.end() ? it->second : same_row(section, pk)) + "\n";
            ++section;
        }
        EXPECT_EQ(r.out, expected);
        if (c.verdict) {
            EXPECT_NE(r.err.find(std::string("rododori : ") + c.verdict + "\n"), std::string::npos) << r.err;
        }
        EXPECT_EQ(r.err.find("attention") != std::string::npos, c.warning != nullptr) << r.err;
        if (c.warning) {
            EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
        }
    }
}

TEST(CliCompare, ProfileAtADateOfEachRunAndTheLargestFall) {
    // At 3.5 h, between two stored dates of each run.
    Shape lowered;
    lowered.z_added = -0.25f;
    lowered.from_pk = 0;
    lowered.to_pk = 100;
    // A scenario whose time 0 is the reference's 2 h: its hour h holds the
    // reference's hour h + 2.
    Shape later;
    later.delay_hours = -2;
    struct Case {
        const char* what;
        Shape scenario;
        const char* options;
        const char* rows;
    };
    const Case cases[] = {
        {"lowered", lowered, "",
         "1,1,0,same,0,101.5,101.25,-0.25,lowered\n1,2,100,same,0,101.75,101.5,-0.25,lowered\n"},
        {"a scenario that starts 2 h later, aligned", later, " --scen-shift 2",
         "1,1,0,same,0,101.5,101.5,0,unchanged\n1,2,100,same,0,101.75,101.75,0,unchanged\n"},
        {"the same by the dates of time 0", later, " --t0 2024-01-15T06:00 --scen-t0 2024-01-15T08:00",
         "1,1,0,same,0,101.5,101.5,0,unchanged\n1,2,100,same,0,101.75,101.75,0,unchanged\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TwoRuns runs({}, c.scenario);
        const RunResult r = runs.compare(std::string("profile ref scen --var Z --reach 1 --time 3.5") + c.options);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = lines_of(r.out);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "reach,section,pk,matched,gap,Z_3.5h_ref,Z_3.5h_scen,Z_3.5h_diff,Z_3.5h_change");
        EXPECT_EQ(lines[1] + "\n" + lines[2] + "\n", c.rows);
    }
    const TwoRuns runs({}, lowered);
    const RunResult r = runs.compare("profile ref scen --var Z --reach 1 --time 3.5");
    EXPECT_NE(r.err.find("0 section relevee, 2 sections abaissees, 3 sections inchangees ; aucune hausse ; "
                         "plus forte baisse -0.25 m au bief 1 Pk 0\n"),
              std::string::npos)
        << r.err;
    // The reference's 4 h is the scenario's 6 h, past its dates: refused, naming the run.
    const TwoRuns shifted({}, later);
    const RunResult beyond = shifted.compare("profile ref scen --var Z --reach 1 --time 4 --scen-shift -2");
    EXPECT_EQ(beyond.status, 1);
    EXPECT_EQ(beyond.out, "");
    EXPECT_NE(beyond.err.find("la date 4 h (6 h du scenario) est hors des dates stockees de Z dans scen.bin "
                              "(le scenario scen) : de 0 h a 5 h"),
              std::string::npos)
        << beyond.err;
}

TEST(CliCompare, SeriesOnTheReferencesDatesNeverExtrapolated) {
    Shape every_two_hours;
    every_two_hours.step_hours = 2;
    Shape delayed;
    delayed.delay_hours = 1;
    Shape recut;
    recut.reach1 = {0, 100, 150, 200, 400};
    struct Case {
        const char* what;
        Shape scenario;
        const char* options;
        const char* rows;
    };
    const Case cases[] = {
        // Z at Pk 300: 100.75 + f(h). The scenario's odd hours lie between its
        // stored ones; its last date is 4 h.
        {"stored every 2 h", every_two_hours, "",
         "0,100.75,100.75,0\n1,101.75,102.25,0.5\n2,103.75,103.75,0\n"
         "3,102.75,102.75,0\n4,101.75,101.75,0\n5,100.75,,\n"},
        // The flood an hour later, read an hour later: the same, but past the
        // scenario's last date.
        {"aligned by a shift", delayed, " --scen-shift -1",
         "0,100.75,100.75,0\n1,101.75,101.75,0\n2,103.75,103.75,0\n"
         "3,102.75,102.75,0\n4,101.75,101.75,0\n5,100.75,,\n"},
        {"not aligned", delayed, " --from 1 --to 3",
         "1,101.75,100.75,-1\n2,103.75,101.75,-2\n3,102.75,103.75,1\n"},
        // Between the scenario's sections at 200 and 400.
        {"interpolated in Pk", recut, " --to 1", "0,100.75,100.75,0\n1,101.75,101.75,0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TwoRuns runs({}, c.scenario);
        const RunResult r = runs.compare(std::string("series ref scen --var Z --at 1:300") + c.options);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, std::string("hours,Z_1_300_ref,Z_1_300_scen,Z_1_300_diff\n") + c.rows);
    }

    // The document tells how the place was matched, with the tolerance and the verdict.
    const TwoRuns runs({}, recut);
    const RunResult r = runs.compare("series ref scen --var Z --at 1:290 --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["command"], "compare");
    EXPECT_EQ(doc["comparison"], "series");
    EXPECT_EQ(doc["scenario"]["base"], "scen");
    const auto& curve = doc["curves"][0];
    EXPECT_EQ(curve["section"], 4);  // the reference's section nearest to Pk 290
    EXPECT_EQ(curve["section_pk"], 300);
    EXPECT_EQ(curve["matched"], "interpolated");
    EXPECT_EQ(curve["gap"], 200);
    EXPECT_EQ(curve["tolerance"]["amount"], 0.01);
    EXPECT_EQ(curve["tolerance"]["from"], "default");
    EXPECT_EQ(curve["reference"], curve["scenario"]);
    EXPECT_EQ(curve["verdict"]["unchanged"], 6);
    EXPECT_EQ(curve["verdict"]["largest_rise"], nullptr);
}

// Letters stored at different dates share the rows of their common dates;
// a row without a point of a letter leaves its three columns empty, in the
// table as in the document.
TEST(CliCompare, SeriesOfLettersStoredAtDifferentDates) {
    TempDir dir;
    ResultsImage run(chain({{0, 100, 200, 300, 400}}));
    for (int h = 0; h <= 3; ++h) {
        run.record(3600.0 * h, 'Z', std::vector<float>(5, 100.0f + static_cast<float>(h)));
        if (h % 2 == 0) run.record(3600.0 * h, 'Q', std::vector<float>(5, 10.0f + static_cast<float>(h)));
    }
    write_run(dir, run, "ref", "ref.bin");
    write_run(dir, run, "scen", "scen.bin");
    const RunResult r = run_program(dir.path(), "", "compare series ref scen --var Z,Q --at 1:300");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "hours,Z_1_300_ref,Z_1_300_scen,Z_1_300_diff,Q_1_300_ref,Q_1_300_scen,Q_1_300_diff\n"
              "0,100,100,0,10,10,0\n1,101,101,0,,,\n2,102,102,0,12,12,0\n3,103,103,0,,,\n");
    const RunResult j = run_program(dir.path(), "", "compare series ref scen --var Z,Q --at 1:300 --format json");
    ASSERT_EQ(j.status, 0) << j.err;
    const auto q = nlohmann::json::parse(j.out)["curves"][1];
    EXPECT_EQ(q["hours"], nlohmann::json::parse("[0, 2]"));
    EXPECT_EQ(q["scenario"], nlohmann::json::parse("[10, 12]"));
    EXPECT_EQ(q["difference"], nlohmann::json::parse("[0, 0]"));
}

TEST(CliCompare, SeriesSummaryPeaksArrivalsAndVolumes) {
    Shape delayed;
    delayed.delay_hours = 1;
    const TwoRuns runs({}, delayed);
    // Z at Pk 0: 100 + f(h), its peak at 2 h, 3 h in the scenario; 102.5 is
    // reached at 1.75 h (between 101 and 103), 2.75 h in the scenario. Q:
    // 10 + 10 f(h), the scenario's flood cut by the end of the run.
    const RunResult r = runs.compare("series ref scen --var Z,Q --at 1:0 --at 2:50=Aval --summary --threshold Z=102.5");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "place,reach,pk,section,section_pk,matched,gap,Z_peak_ref,Z_peak_scen,Z_peak_diff,Z_peak_change,"
              "Z_peak_hours_ref,Z_peak_hours_scen,Z_peak_hours_diff,Z_threshold,Z_arrival_hours_ref,"
              "Z_arrival_hours_scen,Z_arrival_hours_diff,Q_peak_ref,Q_peak_scen,Q_peak_diff,Q_peak_change,"
              "Q_peak_hours_ref,Q_peak_hours_scen,Q_peak_hours_diff,Q_volume_ref,Q_volume_scen,Q_volume_diff");
    EXPECT_EQ(lines[1], "1:0,1,0,1,0,same,0,103,103,0,unchanged,2,3,1,102.5,1.75,2.75,1,"
                        "40,40,0,unchanged,2,3,1,432000,414000,-18000");
    EXPECT_EQ(lines[2].substr(0, 30), "Aval,2,50,7,50,same,0,103.125,");
    EXPECT_NE(r.err.find("rododori : verdict Z_peak (tolerance 0.01 m) : 0 lieu releve, 0 lieu abaisse, "
                         "2 lieux inchanges"),
              std::string::npos)
        << r.err;

    const RunResult doc = runs.compare("series ref scen --var Q --at 1:0 --summary --format json");
    ASSERT_EQ(doc.status, 0) << doc.err;
    const auto j = nlohmann::json::parse(doc.out);
    EXPECT_EQ(j["summary"], true);
    EXPECT_EQ(j["curves"][0]["reference"]["volume"], 432000);
    EXPECT_EQ(j["curves"][0]["volume_diff"], -18000);
    EXPECT_EQ(j["curves"][0]["peak_hours_diff"], 1);
}

TEST(CliCompare, RunsThatCannotBeComparedAreRefusedBeforeAnythingIsWritten) {
    Shape one_reach;
    one_reach.two_reaches = false;
    Shape without_q;
    without_q.with_q = false;
    Shape elsewhere;  // its reach 1 another stretch of river
    elsewhere.reach1 = {5000, 5100, 5200};
    struct Case {
        const char* what;
        Shape scenario;
        const char* args;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"a reach missing from the scenario", one_reach, "profile ref scen --var Z --reach 1,2 --max", 1,
         "rododori : le bief 2 n'existe pas dans le scenario scen : scen.bin a 1 bief(s), ref.bin (la reference "
         "ref) en a 2 ; seuls les biefs des deux calculs se comparent\n"},
        {"a reach with no Pk in common", elsewhere, "profile ref scen --var Z --reach 1 --max", 1,
         "rododori : le bief 1 n'a aucun Pk en commun entre la reference ref (du Pk 0 au Pk 400) et le scenario scen "
         "(du Pk 5000 au Pk 5200) : ce ne sont pas les memes lieux\n"},
        {"the same for a place", one_reach, "series ref scen --var Z --at 2:50", 1,
         "rododori : le bief 2 n'existe pas dans le scenario scen"},
        {"a letter missing from the scenario", without_q, "profile ref scen --var Z,Q --reach 1 --max", 1,
         "rododori : la variable Q n'a aucun enregistrement dans scen.bin (le scenario scen) ; variables de la "
         "reference : Z, Q ; du scenario : Z\n"},
        {"the same for a series", without_q, "series ref scen --var Q --at 1:0", 1,
         "la variable Q n'a aucun enregistrement dans scen.bin (le scenario scen)"},
        {"a Pk outside the reference's reach", {}, "series ref scen --var Z --at 1:500", 1,
         "rododori : le Pk 500 est hors du bief 1"},
        {"no subcommand", {}, "", 2, "rododori : compare attend profile ou series"},
        {"runs without a subcommand", {}, "ref scen --var Z", 2,
         "rododori : argument en trop : ref\nEssayez : rododori compare --help\n"},
        {"one run only", {}, "profile ref --var Z --reach 1 --max", 2, "il faut deux calculs"},
        {"a tolerance that is no number", {}, "profile ref scen --var Z --reach 1 --max --tolerance Z=abc", 2,
         "--tolerance Z attend une tolerance positive, pas \"abc\""},
        {"a tolerance of a letter not asked", {}, "profile ref scen --var Z --reach 1 --max --tolerance Q=2", 2,
         "--tolerance donne celle de Q, qui n'est pas dans --var"},
        {"a percentage for a level", {}, "profile ref scen --var Z --reach 1 --max --tolerance Z=1%", 2,
         "seule celle de Q est en pourcentage"},
        {"the scenario's time 0 without the reference's", {}, "series ref scen --var Z --at 1:0 --scen-t0 2024-01-15T08:00",
         2, "donnez aussi --t0"},
        {"both ways of aligning", {}, "series ref scen --var Z --at 1:0 --t0 2024-01-15T06:00 --scen-t0 2024-01-15T08:00 --scen-shift 2",
         2, "donnez l'un ou l'autre"},
        {"a threshold without a summary", {}, "series ref scen --var Z --at 1:0 --threshold Z=102", 2,
         "--threshold ne sert qu'avec --summary"},
        {"a section by number", {}, "series ref scen --var Z --at 1:0 --requests sections.txt", 2,
         "compare series prend des lieux BIEF:PK, pas des numeros de section (s3)"},
        {"an option of the other subcommand", {}, "series ref scen --var Z --at 1:0 --max", 2,
         "rododori : option inconnue : --max\nEssayez : rododori compare --help\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TwoRuns runs({}, c.scenario);
        write_text(runs.dir / "sections.txt", "s3\n");
        const RunResult r = runs.compare(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("verdict"), std::string::npos) << r.err;
    }
}

// A letter one run lacks is known from the records' heads, not from a pass:
// the scenario's pass would be refused at its short record (status 3), and
// the refusal of the letter comes first. A letter written only from a later
// date is found further on, and the comparison goes on.
TEST(CliCompare, AMissingLetterIsRefusedBeforeEitherPass) {
    Shape without_q;
    without_q.with_q = false;
    ResultsImage short_record = make_run(without_q);
    short_record.record(6 * 3600.0, 'Z', {100, 101});  // no value for the sections beyond the second
    ResultsImage late_q = make_run(without_q);
    late_q.record(6 * 3600.0, 'Q', {10, 11, 12, 13, 14, 10, 10.5f, 11});
    struct Case {
        const char* what;
        const ResultsImage& scenario;
        const char* args;
        int status;
        const char* said;
    };
    const std::string missing =
        "rododori : la variable Q n'a aucun enregistrement dans scen.bin (le scenario scen) ; variables de la "
        "reference : Z, Q ; du scenario : Z\n";
    const Case cases[] = {
        {"a series", short_record, "series ref scen --var Z,Q --at 1:400", 1, missing.c_str()},
        {"a profile", short_record, "profile ref scen --var Q,Z --reach 1 --max", 1, missing.c_str()},
        {"a letter from a later date", late_q, "series ref scen --var Z,Q --at 1:400 -o out.csv", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_run(dir, make_run({}), "ref", "ref.bin");
        write_run(dir, c.scenario, "scen", "scen.bin");
        const RunResult r = run_program(dir.path(), "", std::string("compare ") + c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, "");
        if (c.status != 0) EXPECT_EQ(r.err, c.said);
    }
}

TEST(CliCompare, NetworksThatDifferElsewhereAndAPartialScenario) {
    // A bypass reach in the scenario only: the reaches asked are compared.
    Shape bypass;
    bypass.reach2 = {0, 50, 100};
    {
        TempDir dir;
        write_run(dir, make_run({}), "ref", "ref.bin");
        ResultsImage scen(chain({{0, 100, 200, 300, 400}, {0, 50, 100}, {0, 10}}));
        for (int h = 0; h <= 5; ++h) {
            std::vector<float> z;
            for (const float pk : {0.0f, 100.0f, 200.0f, 300.0f, 400.0f}) z.push_back(100 + pk / 400 + flood(h));
            for (const float pk : {0.0f, 50.0f, 100.0f}) z.push_back(100 + pk / 400 + flood(h));
            z.insert(z.end(), {1, 2});
            scen.record(3600.0 * h, 'Z', z);
        }
        write_run(dir, scen, "scen", "scen.bin");
        const RunResult r = run_program(dir.path(), "", "compare profile ref scen --var Z --reach 1,2 --max");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("raised"), std::string::npos);
        EXPECT_EQ(r.out.find("lowered"), std::string::npos);
    }
    // A scenario cut inside its last record: what it holds is compared, with
    // the warning and status 4.
    TempDir dir;
    write_run(dir, make_run({}), "ref", "ref.bin");
    ResultsImage cut = make_run({});
    cut.cut(5);
    write_run(dir, cut, "scen", "scen.bin");
    const RunResult r = run_program(dir.path(), "", "compare series ref scen --var Q --at 1:0");
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find("rododori : attention : le fichier de resultats scen.bin est illisible"), std::string::npos)
        << r.err;
    // Q of 5 h is the record cut: the last row has the reference alone.
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[6], "5,10,,");
}

TEST(CliCompare, ProfileDocumentStatesTolerancesAndVerdict) {
    Shape raised;
    raised.z_added = 0.5f;
    raised.from_pk = 300;
    raised.to_pk = 400;
    const TwoRuns runs({}, raised);
    const RunResult r = runs.compare("profile ref scen --var Z,Q --reach 1 --max --tolerance Q=5 --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["comparison"], "profile");
    EXPECT_EQ(doc["reference"]["results_files"][0]["file"], "ref.bin");
    EXPECT_EQ(doc["matched"], nlohmann::json::array({"same", "same", "same", "same", "same"}));
    const auto& z = doc["columns"][0];
    const auto& q = doc["columns"][1];
    EXPECT_EQ(z["column"], "Z_max");
    EXPECT_EQ(z["tolerance"], nlohmann::json::parse(R"({"amount": 0.01, "unit": "m", "from": "default"})"));
    EXPECT_EQ(q["tolerance"], nlohmann::json::parse(R"({"amount": 5, "unit": "%", "from": "asked"})"));
    EXPECT_EQ(z["difference"], nlohmann::json::array({0, 0, 0, 0.5, 0.5}));
    EXPECT_EQ(z["change"], nlohmann::json::array({"unchanged", "unchanged", "unchanged", "raised", "raised"}));
    EXPECT_EQ(z["verdict"]["raised"], 2);
    EXPECT_EQ(z["verdict"]["largest_rise"], nlohmann::json::parse(R"({"difference": 0.5, "reach": 1, "section": 4, "pk": 300})"));
    EXPECT_EQ(z["verdict"]["largest_fall"], nullptr);
    EXPECT_EQ(q["verdict"]["unchanged"], 5);
    // The verdict lines state the tolerance used, one per column.
    EXPECT_NE(r.err.find("rododori : verdict Q_max (tolerance 5 % de la valeur de la reference) : 0 section relevee"),
              std::string::npos)
        << r.err;
}

TEST(CliCompare, CalendarDatesOfBothRuns) {
    // The flood an hour later in the scenario: its peak's date an hour later,
    // in the reference's calendar.
    Shape delayed;
    delayed.delay_hours = 1;
    const TwoRuns runs({}, delayed);
    const RunResult profile = runs.compare("profile ref scen --var Z --reach 2 --max --t0 2024-01-15T06:00+01:00");
    ASSERT_EQ(profile.status, 0) << profile.err;
    const std::vector<std::string> lines = lines_of(profile.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "reach,section,pk,matched,gap,Z_max_ref,Z_max_scen,Z_max_diff,Z_max_change,Z_max_hours_ref,"
                        "Z_max_hours_scen,Z_max_hours_diff,Z_max_time_ref,Z_max_time_scen");
    EXPECT_EQ(lines[1], "2,6,0,same,0,103,103,0,unchanged,2,3,1,2024-01-15T08:00:00+01:00,2024-01-15T09:00:00+01:00");

    // The scenario's time 0 an hour after the reference's: read at the
    // reference's dates, its hour h is the reference's h + 1, and the flood
    // then arrives at the same dates.
    const RunResult series = runs.compare("series ref scen --var Z --at 2:0 --to 3 --t0 2024-01-15T06:00 "
                                          "--scen-t0 2024-01-15T05:00");
    ASSERT_EQ(series.status, 0) << series.err;
    EXPECT_EQ(series.out,
              "time,hours,Z_2_0_ref,Z_2_0_scen,Z_2_0_diff\n"
              "2024-01-15T06:00:00,0,100,100,0\n"
              "2024-01-15T07:00:00,1,101,101,0\n"
              "2024-01-15T08:00:00,2,103,103,0\n"
              "2024-01-15T09:00:00,3,102,102,0\n");
}

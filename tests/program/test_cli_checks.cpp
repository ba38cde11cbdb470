// The command line tells the truth: requests checked before any time record
// is read, refusals and warnings known during the pass (reading on to the end
// of the file when only the end tells), partial runs with status 4, output
// files that a failure leaves as they were, requests from a file, and tables
// for French spreadsheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "support/fixtures.hpp"

using namespace fixture;

namespace {

// Reach 1: sections 1-3 at Pk 0, 100, 200; reach 2: sections 4-5 at Pk 900, 800.
Network two_reaches() { return chain({{0, 100, 200}, {900, 800}}); }

std::vector<float> five(float base) { return {base + 1, base + 2, base + 3, base + 4, base + 5}; }

// Z and Q every hour from 0 to 3 h (Z of hour h: 10h + 1 ... 10h + 5, Q: 100 +
// 10h + 1 ...); V once, in the last record.
ResultsImage hourly() {
    ResultsImage results(two_reaches());
    for (int h = 0; h <= 3; ++h) {
        const float f = static_cast<float>(h);
        results.record(3600.0 * h, 'Z', five(10 * f)).record(3600.0 * h, 'Q', five(100 + 10 * f));
    }
    results.record(3 * 3600.0, 'V', five(50));
    return results;
}

struct Case {
    const char* args;
    int status;
    const char* out;
    const char* err;
};

void run_cases(const TempDir& dir, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run_program(dir.path(), "", c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

std::string program() {
    if (const char* other = std::getenv("RODODORI_EXE")) return other;
    return RODODORI_EXE;
}

std::string runner() {
    if (const char* r = std::getenv("RODODORI_RUNNER")) return std::string(r) + " ";
    return "";
}

std::vector<std::string> names_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(CliChecks, RequestsAreCheckedBeforeAnyTimeRecordIsRead) {
    // The first time record is cut: a request refused before the pass is
    // refused for itself, not for the file (status 4 or its warning).
    TempDir dir;
    ResultsImage broken(two_reaches());
    broken.record(0, 'Q', five(1)).cut(6);
    write_run(dir, broken);
    write_text(dir / "bad.txt", "# places\n1:0\n1:0 2:900\n");
    write_text(dir / "times.txt", "soon\n");
    write_text(dir / "none.txt", "# nothing yet\n\n");
    const std::string pk_above = "rododori : le Pk 200.5 est hors du bief 1, qui va du Pk 0 au Pk 200 : sa section "
                                 "d'extremite n'est pas le lieu demande\n";
    const std::string pk_below = "rododori : le Pk 799 est hors du bief 2, qui va du Pk 800 au Pk 900 : sa section "
                                 "d'extremite n'est pas le lieu demande\n";
    run_cases(dir, {
        {"series run --var Q --at 1:0 --at 1:200.5", 1, "", pk_above.c_str()},
        {"series run --var Q --at 2:799 --to 1", 1, "", pk_below.c_str()},
        {"series run --var Q --at 3:0", 1, "", "rododori : le bief 3 n'existe pas : le fichier run.bin a 2 bief(s)\n"},
        {"profile run --var Z --reach 0 --time 1", 1, "",
         "rododori : le bief 0 n'existe pas : le fichier run.bin a 2 bief(s)\n"},
        // The command line is read before the run: BASE need not even exist.
        {"series nowhere --var Q --at 1:0 --from 2 --to 1", 2, "",
         "rododori : --from est apres --to\nEssayez : rododori series --help\n"},
        {"series nowhere --var Q --requests bad.txt", 2, "",
         "rododori : bad.txt ligne 3 attend BIEF:PK, par exemple 1:6000 ou 2:-150.5, pas \"1:0 2:900\"\n"
         "Essayez : rododori series --help\n"},
        {"profile nowhere --var Z --reach 1 --requests times.txt", 2, "",
         "rododori : times.txt ligne 1 attend une date en heures, pas \"soon\"\nEssayez : rododori profile --help\n"},
        {"series nowhere --var Q --requests none.txt", 2, "",
         "rododori : none.txt ne donne aucune demande BIEF:PK\nEssayez : rododori series --help\n"},
        {"series nowhere --var Q --at 1:0 --sep tab", 2, "",
         "rododori : --sep attend , ou ;, pas \"tab\"\nEssayez : rododori series --help\n"},
        {"series nowhere --var Q --at 1:0 --sep ';' --format json", 2, "",
         "rododori : --sep ne sert qu'avec le format csv\nEssayez : rododori series --help\n"},
    });
    const RunResult missing = run_program(dir.path(), "", "series run --var Q --requests missing.txt");
    EXPECT_EQ(missing.status, 3);
    EXPECT_EQ(missing.err.rfind("rododori : impossible de lire le fichier de demandes missing.txt : ", 0), 0u)
        << missing.err;
}

TEST(CliChecks, AbsentVariablesDatesOutsideAndEmptyWindows) {
    TempDir dir;
    write_run(dir, hourly());
    write_final_state(dir, 60.0);  // 1 h, which plays no part: dates up to 3 h are served
    const std::string q_empty =
        "rododori : attention : la fenetre a partir de 5 h ne contient aucun enregistrement de Q (dates stockees dans "
        "run.bin : de 0 h a 3 h) : colonnes vides Q_1_0, Q_1_200\n";
    const std::string z_empty =
        "rododori : attention : la fenetre a partir de 5 h ne contient aucun enregistrement de Z (dates stockees dans "
        "run.bin : de 0 h a 3 h) : colonnes vides Z_1_0, Z_1_200\n";
    const std::string strict = q_empty + z_empty + "rododori : avertissement sous --strict : rien n'a ete ecrit\n";
    const std::string envelope_empty =
        "rododori : attention : la fenetre de 4 h a 5 h ne contient aucun enregistrement de Z (dates stockees dans "
        "run.bin : de 0 h a 3 h) : colonnes vides Z_max, Z_max_hours\n";
    run_cases(dir, {
        // V is stored only in the last record: the pass, done at the Z record
        // of 2 h, reads on to the end to tell an empty window from a variable
        // the file does not have.
        {"series run --var Q,V --at 1:0 --to 1", 0, "hours,Q_1_0,V_1_0\n0,101,\n1,111,\n",
         "rododori : attention : la fenetre jusqu'a 1 h ne contient aucun enregistrement de V (dates stockees dans "
         "run.bin : de 3 h a 3 h) : colonne vide V_1_0\n"},
        {"series run --var Q,U --at 1:0 --to 1", 1, "",
         "rododori : la variable U n'a aucun enregistrement dans run.bin (variables presentes : Z, Q, V)\n"},
        // The ends of a reach are inside it.
        {"series run --var Q,Z --at 1:0 --at 1:200 --from 5", 0, "hours,Q_1_0,Q_1_200,Z_1_0,Z_1_200\n",
         (q_empty + z_empty).c_str()},
        {"series run --var Q,Z --at 1:0 --at 1:200 --from 5 --strict", 1, "", strict.c_str()},
        {"series run --var Q --at 1:0 --strict", 0, "hours,Q_1_0\n0,101\n1,111\n2,121\n3,131\n", ""},
        {"profile run --var Z --reach 1 --time 3.5", 1, "",
         "rododori : la date 3.5 h est hors des dates stockees de Z dans run.bin : de 0 h a 3 h\n"},
        {"profile run --var Z --reach 1 --time -0.5", 1, "",
         "rododori : la date -0.5 h est hors des dates stockees de Z dans run.bin : de 0 h a 3 h\n"},
        {"profile run --var V --reach 1 --time 0", 1, "",
         "rododori : la date 0 h est hors des dates stockees de V dans run.bin : de 3 h a 3 h\n"},
        {"profile run --var U --reach 1 --time last", 1, "",
         "rododori : la variable U n'a aucun enregistrement dans run.bin (variables presentes : Z, Q, V)\n"},
        {"profile run --var U --reach 1 --max", 1, "",
         "rododori : la variable U n'a aucun enregistrement dans run.bin (variables presentes : Z, Q, V)\n"},
        // The first and the last stored date, and one between them past Rivo_fin.ini's.
        {"profile run --var Q --reach 1 --time 0 --time 3 --time 2.5", 0,
         "reach,section,pk,Q_0h,Q_3h,Q_2.5h\n1,1,0,101,131,126\n1,2,100,102,132,127\n1,3,200,103,133,128\n", ""},
        {"profile run --var Z --reach 1 --max --from 4 --to 5", 0,
         "reach,section,pk,Z_max,Z_max_hours\n1,1,0,,\n1,2,100,,\n1,3,200,,\n", envelope_empty.c_str()},
    });
}

TEST(CliChecks, AFileEndingInsideARecordGivesWhatCameBeforeWithStatus4) {
    // Z and Q every hour to 3 h, then the file ends inside the values of the Q
    // record of 3 h, or inside the marker of a record after it.
    struct Cut {
        const char* name;
        bool in_marker;
        int q_records;  // whole
        const char* series;
        const char* unreadable;  // where and which record
        const char* q_last;      // date of the last whole record of Q
    };
    const Cut cuts[] = {
        {"in the values", false, 3, "hours,Z_1_0,Q_1_0\n0,1,101\n1,11,111\n2,21,121\n3,31,\n",
         "479 (31 octets suivent) : l'enregistrement de resultats numero 8", "2 h"},
        {"in a marker", true, 4, "hours,Z_1_0,Q_1_0\n0,1,101\n1,11,111\n2,21,121\n3,31,131\n",
         "516 (2 octets suivent) : l'enregistrement de resultats numero 9", "3 h"},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ResultsImage results(two_reaches());
        for (int h = 0; h <= 3; ++h) {
            const float f = static_cast<float>(h);
            results.record(3600.0 * h, 'Z', five(10 * f)).record(3600.0 * h, 'Q', five(100 + 10 * f));
        }
        if (c.in_marker) {
            results.raw({0x1c, 0x00});
        } else {
            results.cut(6);
        }
        write_run(dir, results);
        // The last whole record of each variable asked.
        const auto said = [&](const std::string& lasts) {
            return "le fichier de resultats run.bin est illisible a partir de l'octet " + std::string(c.unreadable) +
                   " est coupe par la fin du fichier (calcul en cours ou interrompu) ; resultats jusqu'au dernier "
                   "enregistrement entier de chaque variable : " +
                   lasts;
        };
        const auto warning = [&](const std::string& lasts) { return "rododori : attention : " + said(lasts) + "\n"; };
        const std::string z_and_q = "Z a 3 h, Q a " + std::string(c.q_last);

        const RunResult series = run_program(dir.path(), "", "series run --var Z,Q --at 1:0");
        EXPECT_EQ(series.status, 4);
        EXPECT_EQ(series.out, c.series);
        EXPECT_EQ(series.err, warning(z_and_q));

        const RunResult json = run_program(dir.path(), "", "series run --var Q --at 1:0 --format json");
        EXPECT_EQ(json.status, 4);
        const auto doc = nlohmann::json::parse(json.out);
        EXPECT_EQ(doc["curves"][0]["points"], c.q_records);
        // A saved document keeps the fact that the run was partial, as does a page.
        EXPECT_EQ(doc["warnings"], nlohmann::json::array({said("Q a " + std::string(c.q_last))}));
        EXPECT_EQ(doc["status"], 4);
        const RunResult page = run_program(dir.path(), "", "profile run --var Z --reach 2 --time last --format html");
        EXPECT_EQ(page.status, 4);
        EXPECT_NE(page.out.find("  \"warnings\": [\n    \"" + said("Z a 3 h") + "\"\n  ],\n  \"status\": 4\n}\n</script>"),
                  std::string::npos);

        // The last record of Z is its last whole one; a date after it is not served.
        const RunResult last = run_program(dir.path(), "", "profile run --var Z --reach 2 --time last --time 0.5");
        EXPECT_EQ(last.status, 4);
        EXPECT_EQ(last.out, "reach,section,pk,Z_last,Z_0.5h\n2,5,800,35,10\n2,4,900,34,9\n");
        EXPECT_EQ(last.err, warning("Z a 3 h"));
        const RunResult later = run_program(dir.path(), "", "profile run --var Z --reach 2 --time 3.5");
        EXPECT_EQ(later.status, 1);
        EXPECT_EQ(later.err, warning("Z a 3 h") + "rododori : la date 3.5 h est hors des dates stockees de Z dans run.bin : de "
                                       "0 h a 3 h\n");

        const RunResult info = run_program(dir.path(), "", "info run --json");
        EXPECT_EQ(info.status, 4);
        EXPECT_EQ(nlohmann::json::parse(info.out)["files"][0]["variables"][1]["records"], c.q_records);
        EXPECT_EQ(info.err, warning(z_and_q));

        write_text(dir / "kept.csv", "old");
        const RunResult strict = run_program(dir.path(), "", "series run --var Z --at 1:0 --strict -o kept.csv");
        EXPECT_EQ(strict.status, 1);
        EXPECT_EQ(strict.err, warning("Z a 3 h") + "rododori : avertissement sous --strict : rien n'a ete ecrit\n");
        EXPECT_EQ(read_file(dir / "kept.csv"), "old");
    }

    // Cut in its first time record, the file has no whole record of anything.
    TempDir dir;
    ResultsImage first(two_reaches());
    first.record(0, 'Q', five(1)).cut(6);
    write_run(dir, first);
    const RunResult r = run_program(dir.path(), "", "series run --var Q --at 1:0");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "rododori : attention : le fichier de resultats run.bin est illisible a partir de l'octet 220 (31 octets "
              "suivent) : l'enregistrement de resultats numero 1 est coupe par la fin du fichier (calcul en cours ou "
              "interrompu) ; resultats jusqu'au dernier enregistrement entier de chaque variable : Q sans "
              "enregistrement entier\n"
              "rododori : la variable Q n'a aucun enregistrement dans run.bin (il n'en a d'aucune variable)\n");
}

TEST(CliChecks, AnOutputFileIsReplacedWholeOrLeftAsItWas) {
    TempDir dir;
    write_run(dir, hourly());
    const std::vector<std::string> run_files{"run.REP", "run.bin"};

    write_text(dir / "out.csv", "old");
    const RunResult done = run_program(dir.path(), "", "series run --var Q --at 1:0 --to 1 -o out.csv");
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(read_file(dir / "out.csv"), "hours,Q_1_0\n0,101\n1,111\n");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"out.csv", "run.REP", "run.bin"}));

    // Refused before writing, or under --strict: the older file stays.
    write_text(dir / "out.csv", "old");
    EXPECT_EQ(run_program(dir.path(), "", "series run --var Q --at 1:900 -o out.csv").status, 1);
    EXPECT_EQ(run_program(dir.path(), "", "series run --var Q --at 1:0 --from 9 --strict -o out.csv").status, 1);
    EXPECT_EQ(read_file(dir / "out.csv"), "old");

    const RunResult nowhere = run_program(dir.path(), "", "series run --var Q --at 1:0 -o no/out.csv");
    EXPECT_EQ(nowhere.status, 3);
    EXPECT_EQ(nowhere.err.rfind("rododori : impossible de creer le fichier no/out.csv : ", 0), 0u) << nowhere.err;

    if (under_runner()) return;  // the limits and devices below are the host's
    // A write that fails half-way (a file size limit of 1 KB, the signal it
    // raises ignored): the older file stays whole, and no temporary is left.
    ResultsImage many(two_reaches());
    for (int k = 0; k < 500; ++k) many.record(60.0 * k, 'Q', five(static_cast<float>(k)));
    write_run(dir, many, "many", "many.bin");
    const std::string cmd = "cd '" + dir.path().string() + "' && trap '' XFSZ && ulimit -f 1 && '" + program() +
                            "' series many --var Q --at 1:0 -o out.csv 2> err.txt; echo $? > status.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(read_file(dir / "status.txt"), "3\n");
    EXPECT_EQ(read_file(dir / "err.txt").rfind("rododori : ecriture impossible dans le fichier out.csv : ", 0), 0u)
        << read_file(dir / "err.txt");
    EXPECT_EQ(read_file(dir / "out.csv"), "old");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"err.txt", "many.REP", "many.bin", "out.csv", "run.REP",
                                                              "run.bin", "status.txt"}));

    // A device is written as it is, never replaced.
    const RunResult null = run_program(dir.path(), "", "series run --var Q --at 1:0 -o /dev/null");
    EXPECT_EQ(null.status, 0) << null.err;
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(CliChecks, RequestsFromAFileWithBaseInAnotherDirectory) {
    TempDir dir;
    std::filesystem::create_directories(dir / "runs");
    std::filesystem::create_directories(dir / "lists");
    hourly().save(dir / "runs" / "a.bin");
    write_text(dir / "runs" / "run.REP", "BIN a.bin\n");
    // Comments, blank lines, blanks around, CR LF line ends; the --at come first.
    write_text(dir / "lists" / "places.txt", "# reach:pk\r\n1:100   # bridge\r\n\r\n  2:900\r\n1:200");
    const RunResult r =
        run_program(dir.path(), "", "series runs/run --var Q --at 1:0 --requests lists/places.txt --to 1 -o t.csv");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir / "t.csv"), "hours,Q_1_0,Q_1_100,Q_2_900,Q_1_200\n0,101,102,104,103\n1,111,112,114,113\n");

    // Dates of a profile on standard input.
    const RunResult p = run_program(dir.path(), "last\n0.5 # half past\n", "profile runs/run --var Z --reach 1 --requests -");
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.out, "reach,section,pk,Z_last,Z_0.5h\n1,1,0,31,6\n1,2,100,32,7\n1,3,200,33,8\n");
}

TEST(CliChecks, SemicolonTablesWithDecimalCommas) {
    TempDir dir;
    ResultsImage results(chain({{-150.5, 0.25}}));
    results.record(900, 'Q', {1.5f, std::numeric_limits<float>::quiet_NaN()});
    results.record(1800, 'Q', {-2.25f, 1e-7f});
    write_run(dir, results);
    const RunResult s = run_program(dir.path(), "", "series run --var Q --at 1:-150.5 --at 1:0.25 --sep ';'");
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out, "hours;Q_1_-150.5;Q_1_0.25\n0,25;1,5;NaN\n0,5;-2,25;1e-07\n");
    const RunResult p = run_program(dir.path(), "", "profile run --var Q --reach 1 --time 0.375 --max --sep ';'");
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.out, "reach;section;pk;Q_0.375h;Q_max;Q_max_hours\n1;1;-150,5;-0,375;1,5;0,25\n1;2;0,25;NaN;1e-07;0,5\n");
}

TEST(CliChecks, AClosedPipeOnAPartialRunEndsQuietlyWithStatus4) {
    TempDir dir;
    ResultsImage results(two_reaches());
    for (int k = 0; k < 40000; ++k) results.record(60.0 * k, 'Q', five(static_cast<float>(k)));
    results.cut(6);
    write_run(dir, results);
    const std::string cmd = "cd '" + dir.path().string() + "' && { " + runner() + "'" + program() +
                            "' series run --var Q --at 1:0 --at 1:100 --at 1:200 --at 2:900 2> err.txt; echo $? > "
                            "status.txt; } | head -c 10 > head.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(read_file(dir / "head.txt"), "hours,Q_1_");
    EXPECT_EQ(read_file(dir / "status.txt"), "4\n");
    EXPECT_EQ(read_file(dir / "err.txt"),
              "rododori : attention : le fichier de resultats run.bin est illisible a partir de l'octet 1480183 (31 "
              "octets suivent) : l'enregistrement de resultats numero 40000 est coupe par la fin du fichier (calcul en "
              "cours ou interrompu) ; resultats jusqu'au dernier enregistrement entier de chaque variable : Q a "
              "666.6333333333333 h\n");
}

// Places as a user writes them: named, given by section number, in a requests
// file written by hand or exported by a French spreadsheet; and the columns
// they name in every format.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/fixtures.hpp"

using namespace fixture;

namespace {

// Reach 1: sections 1-3 at Pk 0, 100, 200; reach 2: sections 4-5 at Pk 900, 800.
void write_hourly_run(const TempDir& dir) {
    // Q equals the section number at 0 h and 10 plus it at 1 h, so each output cell shows which
    // section a place resolved to.
    ResultsImage results(chain({{0, 100, 200}, {900, 800}}));
    results.record(0, 'Q', {1, 2, 3, 4, 5}).record(3600, 'Q', {11, 12, 13, 14, 15});
    write_run(dir, results);
}

// Usage errors (status 2) end with this hint; the refusal of a section that does not exist (status
// 1) has none.
const char* const try_series = "Essayez : rododori series --help\n";

}  // namespace

TEST(CliPlaces, NamedPlacesAndSectionsNameTheirColumnsInEveryFormat) {
    TempDir dir;
    write_hourly_run(dir);
    // --at and --section mixed keep the order of the command line.
    const std::string args = "series run --var Q --at '1:100=Pont-de-Cé' --section 5 --at 1:0 --section '4=Amont'";
    const RunResult csv = run_program(dir.path(), "", args);
    ASSERT_EQ(csv.status, 0) << csv.err;
    // 1:100 resolves to section 2 (value 2), --section 5 gives 5, 1:0 gives 1 and section 4 gives
    // 4; a named place takes its name as its column, a section takes sN and any other place takes
    // REACH_PK.
    EXPECT_EQ(csv.out, "hours,Q_Pont-de-Cé,Q_s5,Q_1_0,Q_Amont\n0,2,5,1,4\n1,12,15,11,14\n");
    const RunResult semicolons = run_program(dir.path(), "", args + " --sep ';'");
    // --sep changes only the delimiter, so comparing the header line is enough.
    EXPECT_EQ(semicolons.out.substr(0, semicolons.out.find('\n')), "hours;Q_Pont-de-Cé;Q_s5;Q_1_0;Q_Amont");

    const RunResult json = run_program(dir.path(), "", args + " --format json");
    ASSERT_EQ(json.status, 0) << json.err;
    const auto curves = nlohmann::json::parse(json.out)["curves"];
    ASSERT_EQ(curves.size(), 4u);
    struct Expected {
        const char* column;
        int reach;
        float pk;
        int section;
    };
    // A place given by section number takes its reach and Pk from the network: section 5 is reach
    // 2 at Pk 800, and section 4 is reach 2 at Pk 900.
    const Expected expected[] = {{"Q_Pont-de-Cé", 1, 100, 2}, {"Q_s5", 2, 800, 5}, {"Q_1_0", 1, 0, 1}, {"Q_Amont", 2, 900, 4}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].column);
        EXPECT_EQ(curves[i]["column"], expected[i].column);
        // A section given by its number: its reach and its Pk.
        EXPECT_EQ(curves[i]["reach"], expected[i].reach);
        EXPECT_EQ(curves[i]["pk"], expected[i].pk);
        EXPECT_EQ(curves[i]["section"], expected[i].section);
        // Each place here falls on a section, so the distance is 0, and named places carry their
        // name only in the column, with no label key.
        EXPECT_EQ(curves[i]["distance"], 0);
        EXPECT_FALSE(curves[i].contains("label"));
    }

    const RunResult page = run_program(dir.path(), "", args + " --format html");
    ASSERT_EQ(page.status, 0) << page.err;
    // The HTML page must hold the column name written as a JSON key and value.
    EXPECT_NE(page.out.find("\"column\": \"Q_Pont-de-Cé\""), std::string::npos);
}

TEST(CliPlaces, RefusedPlacesNamesAndSections) {
    TempDir dir;
    write_hourly_run(dir);
    struct Case {
        const char* args;
        int status;
        std::string err;
    };
    // A sign without digits is refused; one name for two places, or a name equal to another
    // place's REACH_PK column, would give duplicate columns; a missing section number is a usage
    // error (2), while a number out of range (0, or 6 when there are 5 sections) fails the lookup
    // (1).
    const Case cases[] = {
        {"--at 1:+", 2, "rododori : --at attend BIEF:PK, par exemple 1:6000 ou 2:-150.5, pas \"1:+\"\n" + std::string(try_series)},
        {"--at 1:+-100", 2,
         "rododori : --at attend BIEF:PK, par exemple 1:6000 ou 2:-150.5, pas \"1:+-100\"\n" + std::string(try_series)},
        {"--at 1:0=A --at 2:900=A", 2,
         "rododori : le nom \"A\" est donne a deux lieux differents : leurs colonnes auraient le meme nom\n" +
             std::string(try_series)},
        // A name chosen like the numbers of another place.
        {"--at 1:0 --at 2:900=1_0", 2,
         "rododori : deux lieux donnent la meme colonne 1_0 : donnez un autre nom a l'un d'eux\n" + std::string(try_series)},
        {"--at '1:0=a b'", 2,
         "rododori : --at : le nom \"a b\" contient un blanc (un nom de lieu ne contient ni blanc, ni caractere de "
         "controle, ni , ; : = # \" ')\n" + std::string(try_series)},
        {"--section", 2, "rododori : il manque le numero de la section apres --section\n" + std::string(try_series)},
        {"--section 6", 1, "rododori : la section 6 n'existe pas : le fichier run.bin a 5 section(s)\n"},
        {"--section 0", 1, "rododori : la section 0 n'existe pas : le fichier run.bin a 5 section(s)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run_program(dir.path(), "", std::string("series run --var Q ") + c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    // The same named place twice is one column.
    EXPECT_EQ(run_program(dir.path(), "", "series run --var Q --at 1:0=A --at 1:0=A --to 0").out, "hours,Q_A\n0,1\n");
    // Dates refused for a lone sign.
    const RunResult time = run_program(dir.path(), "", "profile run --var Q --reach 1 --time +");
    EXPECT_EQ(time.status, 2);
    EXPECT_EQ(time.err, "rododori : --time attend une date en heures, pas \"+\"\nEssayez : rododori profile --help\n");
}

TEST(CliPlaces, RequestsFileFromASpreadsheet) {
    TempDir dir;
    write_hourly_run(dir);
    // Saved by a spreadsheet in French: byte order mark, CR LF, semicolons,
    // decimal commas, rows padded to the widest.
    write_text(dir / "places.csv", "\xEF\xBB\xBF" "1;0;Source\r\n2;850,5;;\r\n1;100,0;\r\n# sections\r\ns5;Aval\r\ns4\r\n");
    const RunResult r = run_program(dir.path(), "", "series run --var Q --requests places.csv --to 0");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "hours,Q_Source,Q_2_850.5,Q_1_100,Q_Aval,Q_s4\n0,1,4,2,5,4\n");
}

TEST(CliPlaces, EveryBadLineOfARequestsFileToldAtOnce) {
    TempDir dir;
    write_hourly_run(dir);
    write_text(dir / "places.txt", "1:0\n1 :100\n2:900=Aval\n1:+\n\n1:100=Aval\ns\n");
    const RunResult r = run_program(dir.path(), "", "series run --var Q --requests places.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "rododori : places.txt ligne 2 attend BIEF:PK, par exemple 1:6000 ou 2:-150.5, pas \"1 :100\"\n"
              "rododori : places.txt ligne 4 attend BIEF:PK, par exemple 1:6000 ou 2:-150.5, pas \"1:+\"\n"
              "rododori : places.txt ligne 7 attend BIEF:PK ou sSECTION, par exemple 1:6000 ou s145, pas \"s\"\n"
              "Essayez : rododori series --help\n");
    // Dates of a profile alike, from standard input.
    const RunResult times = run_program(dir.path(), "soon\n1\nlater\n", "profile run --var Q --reach 1 --requests -");
    EXPECT_EQ(times.status, 2);
    EXPECT_EQ(times.err,
              "rododori : l'entree standard ligne 1 attend une date en heures, pas \"soon\"\n"
              "rododori : l'entree standard ligne 3 attend une date en heures, pas \"later\"\n"
              "Essayez : rododori profile --help\n");
}

// Gauges' tables as people and spreadsheets write them, and the tables that
// cannot be used, each told with its line and column.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/failure.hpp"
#include "cli/observations_csv.hpp"

namespace {

using cli::Observations;
using cli::ObservationsFormat;

// A format's first member is the parsed --t0 date and its second holds extra missing marks, as the
// --missing case shows. This helper sets only the date.
ObservationsFormat with_t0(const char* t0) { return {cli::parse_date("--t0", t0), {}}; }

// The values of a column with missing ones written as "-".
std::vector<std::string> shown(const std::vector<double>& v) {
    // Missing values show as "-". Other values are cut, not rounded, to two digits after the
    // point, so values compare as text rather than by float equality. For example, 12.25 gives
    // "12.250000" from to_string, then "12.25".
    std::vector<std::string> out;
    for (double x : v) out.push_back(std::isnan(x) ? "-" : std::to_string(x).substr(0, std::to_string(x).find('.') + 3));
    return out;
}

TEST(ObservationsCsv, TablesAsTheyAreWritten) {
    struct Case {
        const char* what;
        std::string text;
        ObservationsFormat format;
        std::vector<double> hours;
        std::vector<std::string> a;
    };
    // By default, -9999 and -9999.0 count as missing. Marks from --missing match both as text and
    // as numbers, so "-999.00" matches "-999". With ';' as separator, ',' is a decimal point, so
    // "0,5" reads as 0.5 and "13.5" still reads. A short row leaves its missing cell NaN. A day
    // without a time counts from midnight, 18 hours after a 06:00 t0. A Z date one hour past the
    // +01:00 t0 gives 1. When both a time column and an hours column exist, time wins, giving 1
    // where hours says 0.
    const std::vector<Case> cases = {
        {"hours, commas, other columns left alone", "hours,other,A\n0,x,1.5\n0.5,y,2\n", {}, {0, 0.5}, {"1.50", "2.00"}},
        {"missing marks", "hours,A\n1,\n2,nan\n3,NaN\n4,NA\n5,-9999\n6,-9999.0\n7,7\n", {},
         {1, 2, 3, 4, 5, 6, 7}, {"-", "-", "-", "-", "-", "-", "7.00"}},
        {"marks of --missing, as text and as number", "hours,A\n1,-999\n2,-999.00\n3,manque\n4,4\n",
         {std::nullopt, {"-999", "manque"}}, {1, 2, 3, 4}, {"-", "-", "-", "4.00"}},
        {"a French spreadsheet: semicolons, decimal commas, a byte order mark, CR LF",
         "\xEF\xBB\xBFhours;A\r\n0,5;12,25\r\n1;13.5\r\n", {}, {0.5, 1}, {"12.25", "13.50"}},
        {"quoted cells, blanks around cells, empty lines, a short row", "\"hours\" , \"A\",B\n\n 1 , \"2.5\" \n2\n\n", {},
         {1, 2}, {"2.50", "-"}},
        {"dates against --t0", "time,A\n2024-01-15T06:00,1\n2024-01-15 07:30,2\n2024-01-16,3\n",
         with_t0("2024-01-15T06:00"), {0, 1.5, 18}, {"1.00", "2.00", "3.00"}},
        {"dates with offsets against --t0 with one", "time,A\n2024-01-15T06:00+01:00,1\n2024-01-15T06:00Z,2\n",
         with_t0("2024-01-15T06:00+01:00"), {0, 1}, {"1.00", "2.00"}},
        {"a table written by series --t0: time first, hours kept aside", "time,hours,A\n2024-01-15T06:00:00,0,1\n",
         with_t0("2024-01-15T05:00"), {1}, {"1.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Observations obs = cli::parse_observations(c.text, "obs.csv", {"A"}, c.format);
        std::vector<double> hours;
        // The parser works in seconds. Dividing by 3600 gives the expected hours exactly, for
        // example 5400 s gives 1.5.
        for (double s : obs.seconds) hours.push_back(s / 3600.0);
        EXPECT_EQ(hours, c.hours);
        // Only column A was asked for, so exactly one column must come back; ASSERT stops before
        // indexing an empty list.
        ASSERT_EQ(obs.columns.size(), 1u);
        EXPECT_EQ(shown(obs.columns[0].values), c.a);
    }
}

TEST(ObservationsCsv, BadTablesAreToldWithTheirLineAndColumn) {
    struct Case {
        const char* what;
        std::string text;
        ObservationsFormat format;
        cli::Status status;
        const char* message;
    };
    // One --t0 without an offset and one with Z, so each side of the offset mismatch gets tested.
    const ObservationsFormat t0 = with_t0("2024-01-15T06:00");
    const ObservationsFormat t0_z = with_t0("2024-01-15T06:00Z");
    const cli::Status refused = cli::status_refused;
    const std::vector<Case> cases = {
        {"a date that does not parse", "time,A\n2024-01-15T06:00,1\n2024-01-15T25:00,2\n", t0, refused,
         "obs.csv ligne 3, colonne 1 (time) : \"2024-01-15T25:00\" n'est pas une date ISO 8601"},
        {"hours that are no number", "A,hours\n1,0\n2,1h\n", {}, refused,
         "obs.csv ligne 3, colonne 2 (hours) : \"1h\" n'est pas un nombre d'heures"},
        {"dates not in order", "hours,A\n0,1\n2,1\n1,1\n", {}, refused,
         "obs.csv ligne 4, colonne 1 (hours) : la date 1 ne vient pas apres celle de la ligne 3"},
        {"a date twice", "hours,A\n0,1\n\n0,1\n", {}, refused,
         "obs.csv ligne 4, colonne 1 (hours) : la date 0 ne vient pas apres celle de la ligne 2"},
        {"a column asked that the table does not have", "hours,B,C\n0,1,2\n", {}, refused,
         "obs.csv ligne 1 : pas de colonne A pour la station demandee ; colonnes du fichier : hours, B, C"},
        {"a column asked twice in the table", "hours,A,A\n0,1,2\n", {}, refused,
         "obs.csv ligne 1 : la colonne A est donnee deux fois (colonnes 2 et 3)"},
        {"no column of dates", "date,A\n0,1\n", {}, refused, "obs.csv ligne 1 : ni colonne time"},
        {"dates without --t0", "time,A\n2024-01-15T06:00,1\n", {}, cli::status_usage,
         "obs.csv date ses observations (colonne time) : donnez la date du temps 0 du calcul avec --t0"},
        {"an offset where --t0 has none", "time,A\n2024-01-15T06:00+01:00,1\n", t0, refused,
         "obs.csv ligne 2, colonne 1 (time) : la date 2024-01-15T06:00+01:00 a un decalage horaire alors que --t0 "
         "n'en a pas"},
        {"no offset where --t0 has one", "time,A\n2024-01-15T06:00,1\n", t0_z, refused,
         "obs.csv ligne 2, colonne 1 (time) : la date 2024-01-15T06:00 n'a pas de decalage horaire alors que --t0 en a "
         "un (Z)"},
        {"a value that is neither a number nor a mark", "hours,A\n0,1\n1,n/a\n", {}, refused,
         "obs.csv ligne 3, colonne 2 (A) : \"n/a\" n'est ni un nombre ni une valeur manquante"},
        {"a decimal comma between commas is two cells", "hours,A\n0,1,5\n", {}, refused,
         "obs.csv ligne 2 : 3 cases pour 2 colonnes dans l'en-tete"},
        {"a quote left open", "hours,A\n0,\"1\n", {}, refused, "obs.csv ligne 2 : guillemet non ferme"},
        {"an empty table", "\n \n", {}, refused, "obs.csv est vide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            cli::parse_observations(c.text, "obs.csv", {"A"}, c.format);
            ADD_FAILURE() << "taken";
        } catch (const cli::Failure& f) {
            EXPECT_EQ(f.status, c.status);
            // rfind at position 0 returning 0 means the message starts with the expected text, so
            // messages may continue past what a case lists.
            EXPECT_EQ(std::string(f.what()).rfind(c.message, 0), 0u) << f.what();
        }
    }
}

// A file that cannot be read gets status_files. Faults in a table's content get status_refused or
// status_usage.
TEST(ObservationsCsv, AFileThatCannotBeReadIsStatus3) {
    try {
        cli::read_observations(RODODORI_SOURCE_DIR "/no/such/gauges.csv", {"A"}, {});
        ADD_FAILURE() << "read";
    } catch (const cli::Failure& f) {
        EXPECT_EQ(f.status, cli::status_files);
        EXPECT_EQ(std::string(f.what()).rfind("impossible de lire le fichier d'observations ", 0), 0u) << f.what();
    }
}

}  // namespace

// The files of a run as the whole program finds and uses them: the run index
// file, the final-state file, the reach and section of the request, and the
// output table.
#include <gtest/gtest.h>

#include <cctype>

#include <filesystem>
#include <string>
#include <vector>

#include "support/endings_assertions.hpp"
#include "support/fixtures.hpp"
#include "support/networks.hpp"

using namespace fixture;
using namespace endings;

namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Pads a name to the 32-column name field of the program's messages. For example, "run.bin" has 7
// characters and gets 25 blanks. Every name passed here has at most 32 characters.
std::string padded32(const std::string& name) { return name + blanks(32 - name.size()); }

// The progress line printed once the header of the results file has been read. Its padded name
// shows which results file the program picked.
std::string end_of_header(const std::string& name) {
    return " fin de la lecture de l'entete de " + padded32(name) + "\r\n";
}

// Two literals, because a hex escape takes every hex digit that follows it. Without the split, the
// "e" of "es" would become part of the escape instead of staying text after the single byte.
const std::string no_reach = " Erreur de donn\xE9"
                             "es";
// The text the program stops with when no section of the reach can be chosen for the typed Pk.
const std::string no_pk = " Erreur : Pk non trouve !!!";

// Reach 1: sections 1-3 at Pk 0, 100, 200; reach 2: sections 4-6 at Pk 900, 600, 300.
Network run_network() { return two_reaches(3, {900.0f, 600.0f, 300.0f}); }

// Records of Z at 0, 12 and 24 hours; the value of section s is s, plus 10 at 12 h and 20 at 24 h.
ResultsImage levels(const Network& net) {
    // Dates are 43200 s apart, so k = 0, 1, 2 give 0, 12 and 24 h. For example, section 4 at 12 h
    // (k = 1) holds 4 + 10 = 14.
    ResultsImage results(net);
    for (int k = 0; k < 3; ++k) {
        std::vector<float> v;
        for (int s = 1; s <= 6; ++s) v.push_back(static_cast<float>(s + 10 * k));
        results.record(43200.0 * k, 'Z', v);
    }
    return results;
}

}  // namespace

// ------------------------------------------------------------ run index file

TEST(RunFiles, IndexLineNamesTheResultsFile) {
    // Each case gives the whole index file, the curve code typed after the base name, and the
    // results file name the program must report in its header line.
    struct Case {
        std::string what;
        std::string index;
        std::string code;
        std::string expected;
    };
    // This name has 40 characters, so only its first 32 can be taken from the index line.
    const std::string long_name = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    const std::vector<Case> cases = {
        {"last matching line wins", "Index\nBIN first.bin\nautre ligne\nBIN second.bin\nfin\n", "z", "second.bin"},
        {"lower-case marker", "bin lower.bin\n", "z", "lower.bin"},
        {"mixed case matches nothing", "BIN upper.bin\nBin mixed.bin\nbIN mixed.bin\n", "z", "upper.bin"},
        {"concentrations take CCT", "BIN b.bin\nCCT c.bin\nBIN b2.bin\n", "c", "c.bin"},
        {"concentrations take cct", "cct c.bin\nBIN b.bin\n", "cd", "c.bin"},
        {"other letters take BIN", "BIN b.bin\nCCT c.bin\nBIN b2.bin\ncct c2.bin\n", "q", "b2.bin"},
        {"column 4 is any character", "BIN:data.bin\n", "z", "data.bin"},
        {"column 4 is a letter", "BINxdata.bin\n", "z", "data.bin"},
        {"blanks from column 5 are kept", "BIN  sp.bin\n", "z", " sp.bin"},
        {"lines ending in CR", "Index\rBIN cr.bin\r", "z", "cr.bin"},
        {"lines ending in CR LF", "Index\r\nBIN crlf.bin\r\n", "z", "crlf.bin"},
        {"name cut to 32 characters", "BIN " + long_name + "\n", "z", long_name.substr(0, 32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_text(dir / "run.REP", c.index);
        // Every name a case could pick gets a readable results file. Whichever line the program
        // settles on, it reaches the header line, and the cases are told apart only by the name
        // that line reports.
        for (const std::string name : {"first.bin", "second.bin", "lower.bin", "upper.bin", "mixed.bin", "b.bin",
                                       "b2.bin", "c.bin", "c2.bin", "data.bin", " sp.bin", "cr.bin", "crlf.bin"}) {
            levels(run_network()).save(dir / name);
        }
        // The 32-character cut of the long name also exists, so reading stops at the header and
        // not at a failed open.
        levels(run_network()).save(dir / long_name.substr(0, 32));
        // The curve code names the variable only: no curve is asked for.
        const RunResult r = run_program(dir.path(), "run\n" + c.code + "\n");
        // Builds the code as the program reports it: padded to three characters, then upper-cased.
        // For example, "cd" becomes "CD " and "z" becomes "Z  ".
        std::string code = c.code + "   ";
        code.resize(3);
        for (char& ch : code) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(is_unknown_code_end(r, code));
        EXPECT_NE(r.out.find(end_of_header(c.expected)), std::string::npos) << r.out;
    }
}

TEST(RunFiles, MissingInputFileStopsWithItsName) {
    struct Case {
        std::string what;
        std::string index;  // no index file when empty
        std::string input;
        std::string message_name;
        int stop;
        std::string directory = "";  // a directory made under this name
    };
    // Stop 999 comes from the index or final-state file, and stop 998 from the results file. An
    // empty message name means no usable line named a file, so the message carries 32 blanks. In
    // "name past column 80", 3 + 77 characters fill columns 1 to 80, which puts the name out of
    // reach.
    const std::vector<Case> cases = {
        {"no index file", "", "run\nz\n", "run.REP", 999},
        {"results file missing", "BIN missing.bin\n", "run\nz\n", "missing.bin", 998},
        {"no matching line", "Index\nCCT run.bin\n", "run\nz\n", "", 998},
        {"empty index", "\n", "run\nz\n", "", 998},
        {"marker alone", "BIN\n", "run\nz\n", "", 998},
        {"marker and one character", "BIN:\n", "run\nz\n", "", 998},
        {"name past column 80", "BIN" + blanks(77) + "run.bin\n", "run\nz\n", "", 998},
        {"no final-state file", "BIN run.bin\n", "run\nzdx\n1\n0\n", "Rivo_fin.ini", 999},
        {"index is a directory", "", "run\nz\n", "run.REP", 999, "run.REP"},
        {"results file is a directory", "BIN sub\n", "run\nz\n", "sub", 998, "sub"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // An empty index in a case means no index file is written at all.
        if (!c.index.empty()) write_text(dir / "run.REP", c.index);
        // A directory under the file's name makes opening it as a file fail while the name still
        // exists.
        if (!c.directory.empty()) std::filesystem::create_directory(dir / c.directory);
        // run.bin always exists, so only the cause named by the case can stop the run.
        levels(run_network()).save(dir / "run.bin");
        const RunResult r = run_program(dir.path(), c.input);
        EXPECT_TRUE(is_numeric_stop(r, c.stop));
        // The message names the file padded to 32 columns, then comes the numeric STOP line.
        EXPECT_EQ(r.err, " Erreur d'ouverture du fichier " + padded32(c.message_name) + "\r\nSTOP " +
                             std::to_string(c.stop) + "\n");
        // The header is reported only when the results file was found.
        EXPECT_EQ(r.out.find("fin de la lecture") != std::string::npos, c.message_name == "Rivo_fin.ini");
        // No stop here ever reaches the point of writing the table.
        EXPECT_EQ(r.out.find("Fin ecriture"), std::string::npos);
    }
}

// ------------------------------------------------------------ final-state file

TEST(RunFiles, ProfileDateIsBoundedByTheLastSimulatedDate) {
    struct Case {
        std::string what;
        std::string final_state;
        std::string date;
        std::string hours;  // date shown in header line 1 (f11.4)
    };
    const std::string marker = "$ date en minutes : ";
    // The final state gives 1440 min, that is 24 h, so a typed 36 h is cut to 24 h while -1 h
    // stays. The marker takes 20 columns, so the field ends at column 30: "      720.9999" reads
    // as "      720.", that is 720 min or 12 h.
    const std::vector<Case> cases = {
        {"later date bounded", "Etat\n" + marker + "     1440.\n", "36", "    24.0000"},
        {"earlier date kept", "Etat\n" + marker + "     1440.\n", "10", "    10.0000"},
        {"not-a-number date bounded", "Etat\n" + marker + "     1440.\n", "NaN", "    24.0000"},
        {"no lower bound", "Etat\n" + marker + "     1440.\n", "-1", "    -1.0000"},
        {"not-a-number last date", "Etat\n" + marker + "       NaN\n", "10", "    10.0000"},
        {"first line never examined", marker + "      720.\n" + marker + "     1440.\n", "36", "    24.0000"},
        {"first marker line wins", "Etat\n" + marker + "      720.\n" + marker + "     1440.\n", "36", "    12.0000"},
        {"no blank after the dollar", "Etat\n$date en minutes :       720.\n" + marker + "     1440.\n", "36",
         "    24.0000"},
        {"leading blank", "Etat\n " + marker + "      720.\n" + marker + "     1440.\n", "36", "    24.0000"},
        {"columns past 30 ignored", "Etat\n" + marker + "      720.9999\n", "36", "    12.0000"},
        {"blank field reads 0", "Etat\n" + marker + "\n", "10", "     0.0000"},
        {"lines ending in CR LF", "Etat\r\n" + marker + "     1440.\r\n", "36", "    24.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_run(dir, levels(run_network()));
        write_text(dir / "Rivo_fin.ini", c.final_state);
        // Asks for a Z profile of reach 1 at the typed date in hours. Only the date in the table's
        // first line is checked.
        const RunResult r = run_program(dir.path(), "run\nzdx\n1\n" + c.date + "\n");
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string table = read_file(dir / "run.res");
        const std::string line1 = "* numero du bief :   1   date (heures): " + c.hours + "\r\n";
        // Compares the prefix only, since the data lines depend on the date chosen.
        EXPECT_EQ(table.substr(0, line1.size()), line1) << table;
    }
}

TEST(RunFiles, FinalStateWithoutItsDateEndsTheRun) {
    const std::string marker = "$ date en minutes : ";
    struct Case {
        std::string what;
        std::string final_state;
        int unit;  // 12, the final-state file; 0: none
        std::string reason;
    };
    // The first three cases never find a usable marker line, so reading runs off the end of the
    // file on unit 12.
    const std::vector<Case> cases = {
        {"empty file", "", 12, "End of file"},
        {"one line", "Etat\n", 12, "End of file"},
        {"marker only on the first line", marker + "     1440.\n", 12, "End of file"},
        {"no marker line", "Etat\n$date en minutes :      1440.\n $ date en minutes :      1440.\n", 12, "End of file"},
        // The date field is read from memory: the location line names no unit.
        {"date field not a number", "Etat\n" + marker + "   abc    \n", 0, "Bad value during floating point read"},
        // A comma does not end a field held in memory.
        {"comma in the date field", "Etat\n" + marker + "    1440,5\n", 0, "Bad value during floating point read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_run(dir, levels(run_network()));
        write_text(dir / "Rivo_fin.ini", c.final_state);
        const RunResult r = run_program(dir.path(), "run\nzdx\n1\n10\n");
        // A failure on the file names unit 12 and Rivo_fin.ini. A failure converting the field
        // held in memory names no unit, and its source is a .cpp file.
        if (c.unit != 0) {
            EXPECT_TRUE(is_failure_report(r, c.unit, "Rivo_fin.ini", c.reason));
        } else {
            EXPECT_TRUE(is_failure_report(r, 0, std::nullopt, c.reason));
            EXPECT_TRUE(ends_with(parse_failure_report(r.err).source, ".cpp")) << r.err;
        }
        // The output table is already created but holds no line.
        ASSERT_TRUE(std::filesystem::exists(dir / "run.res"));
        EXPECT_EQ(read_file(dir / "run.res"), "");
    }
}

// ------------------------------------------------------------ reach and section

TEST(RunFiles, ReachOutsideTheNetworkIsRefusedBeforeTheTableIsCreated) {
    struct Case {
        std::string reach;
        std::string shown;
    };
    // Both curve kinds check the reach. zdt then wants a Pk and a window in hours, and zdx wants a
    // date.
    for (const std::string code : {"zdt", "zdx"}) {
        // shown is the reach as the program prints it in a 3-column field: "12" becomes " 12", and
        // "-99" fills the field exactly.
        for (const Case& c : {Case{"3", "  3"}, Case{"12", " 12"}, Case{"0", "  0"}, Case{"-1", " -1"},
                              Case{"-99", "-99"}}) {
            SCOPED_TRACE(code + " reach " + c.reach);
            TempDir dir;
            write_run(dir, levels(run_network()));
            write_final_state(dir, 1440.0);
            const std::string rest = code == "zdt" ? "100\n0 24\n" : "24\n";
            const RunResult r = run_program(dir.path(), "run\n" + code + "\n" + c.reach + "\n" + rest);
            EXPECT_TRUE(is_text_stop(r, no_reach));
            // The refusal message follows the header line directly, and run.res does not exist
            // afterwards. The reach is checked before the table is created.
            EXPECT_TRUE(ends_with(r.out, end_of_header("run.bin") + " Erreur : le bief " + c.shown + " n'existe pas\r\n"));
            EXPECT_FALSE(std::filesystem::exists(dir / "run.res"));
        }
    }
}

TEST(RunFiles, LastReachIsAccepted) {
    // Reach 2 is the network's last reach, and both curve kinds must accept it and end normally.
    for (const std::string input : {"run\nzdt\n2\n100\n0 24\n", "run\nzdx\n2\n24\n"}) {
        SCOPED_TRACE(input);
        TempDir dir;
        write_run(dir, levels(run_network()));
        write_final_state(dir, 1440.0);
        const RunResult r = run_program(dir.path(), input);
        EXPECT_TRUE(is_normal_end(r));
    }
}

TEST(RunFiles, TimeSeriesTakesTheSectionNearestToThePk) {
    struct Case {
        std::string what;
        std::string reach, pk;
        std::string head;   // the first three lines of the table
        std::string lines;  // the data lines: the chosen section's value is its number at 0 h, plus 10 at 12 h
    };
    const std::string title = "*  Date      Cotes   \r\n";
    // At equal distance the lower-numbered section wins: Pk 50 lies 50 from sections 1 and 2 and
    // takes section 1. On the falling reach, Pk 451 lies 149 from Pk 600 and 151 from Pk 300, so
    // section 5 is chosen, with values 5 and 15.
    const std::vector<Case> cases = {
        {"halfway: lower-numbered", "1", "50", "* numero du bief:   1 Pk :     50.00\r\n" + title + "* Pk =      0.000\r\n",
         "   0.0000000000000000        1.0000000000000000     \r\n"
         "   12.000000000000000        11.000000000000000     \r\n"},
        {"nearest inside", "1", "149.5", "* numero du bief:   1 Pk :    149.50\r\n" + title + "* Pk =    100.000\r\n",
         "   0.0000000000000000        2.0000000000000000     \r\n"
         "   12.000000000000000        12.000000000000000     \r\n"},
        {"halfway on a falling reach", "2", "750", "* numero du bief:   2 Pk :    750.00\r\n" + title + "* Pk =    900.000\r\n",
         "   0.0000000000000000        4.0000000000000000     \r\n"
         "   12.000000000000000        14.000000000000000     \r\n"},
        {"falling reach", "2", "451", "* numero du bief:   2 Pk :    451.00\r\n" + title + "* Pk =    600.000\r\n",
         "   0.0000000000000000        5.0000000000000000     \r\n"
         "   12.000000000000000        15.000000000000000     \r\n"},
        {"below the reach", "1", "-1000", "* numero du bief:   1 Pk :  -1000.00\r\n" + title + "* Pk =      0.000\r\n",
         "   0.0000000000000000        1.0000000000000000     \r\n"
         "   12.000000000000000        11.000000000000000     \r\n"},
        {"above the reach", "1", "1e5", "* numero du bief:   1 Pk : 100000.00\r\n" + title + "* Pk =    200.000\r\n",
         "   0.0000000000000000        3.0000000000000000     \r\n"
         "   12.000000000000000        13.000000000000000     \r\n"},
        {"past the far end of a falling reach", "2", "0", "* numero du bief:   2 Pk :      0.00\r\n" + title + "* Pk =    300.000\r\n",
         "   0.0000000000000000        6.0000000000000000     \r\n"
         "   12.000000000000000        16.000000000000000     \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_run(dir, levels(run_network()));
        // The window "0 0" asks for 0 h only.
        const RunResult r = run_program(dir.path(), "run\nzdt\n" + c.reach + "\n" + c.pk + "\n0 0\n");
        EXPECT_TRUE(is_normal_end(r));
        // Window 0 to 0 h: the point at 0 h, and the record of 12 h that ends the reading.
        EXPECT_EQ(read_file(dir / "run.res"), c.head + c.lines);
    }
}

TEST(RunFiles, SecondHeaderLineTitlesTheVariable) {
    struct Case {
        char letter;
        std::string series, profile;  // the second line, none for a letter without a title
    };
    const std::vector<Case> cases = {
        {'z', "*  Date      Cotes   ", "*   Pk         Cotes   "},
        {'q', "*  Date      Debits   ", "*   Pk      Debits   "},
        {'v', "*  Date     Vitesses   ", "*   Pk     Vitesses   "},
        {'c', "*  Date    Concentrations ", "*   Pk     Concentrations "},
        {'u', "*  Date    V mineur ", "*   Pk     V mineur "},
        {'w', "*  Date    V moyen ", "*   Pk     V moyen "},
        {'m', "*  Date    Q moyen ", "*   Pk     Q moyen "},
        {'h', "", ""},
    };
    for (const Case& c : cases) {
        for (const bool profile : {false, true}) {
            SCOPED_TRACE(std::string(1, c.letter) + (profile ? " profile" : " time series"));
            TempDir dir;
            // BIN and CCT both name run.bin, so the concentration code reads the same records as
            // the other letters.
            write_text(dir / "run.REP", "BIN run.bin\nCCT run.bin\n");
            levels(run_network()).save(dir / "run.bin");
            write_final_state(dir, 1440.0);
            const std::string code = std::string(1, c.letter) + (profile ? "dx" : "dt");
            // A profile at 24 h, or a time series at Pk 100 over 0 to 1 h, both of reach 1.
            const RunResult r = run_program(dir.path(), "run\n" + code + "\n1\n" + (profile ? "24\n" : "100\n0 1\n"));
            const std::string line1 = profile ? "* numero du bief :   1   date (heures):     24.0000\r\n"
                                              : "* numero du bief:   1 Pk :    100.00\r\n";
            const std::string title = profile ? c.profile : c.series;
            const std::string table = read_file(dir / "run.res");
            // When a letter has a title, the first line is followed by that title as the second
            // line.
            if (!title.empty()) {
                EXPECT_EQ(table.substr(0, line1.size() + title.size() + 2), line1 + title + "\r\n") << table;
            } else if (profile) {
                EXPECT_EQ(table, line1);  // no record of H: the profile ends without data
            } else {
                // With no title, a time series goes straight to its "* Pk =" line after the first
                // line.
                EXPECT_EQ(table.substr(0, line1.size() + 6), line1 + "* Pk =") << table;
            }
        }
    }
}

TEST(RunFiles, TimeSeriesWithoutANearSectionStops) {
    Network net = run_network();
    net.bounds[1] = {6, 4};  // reach 2: last section before the first
    struct Case {
        std::string what, reach, pk;
    };
    // The same stop comes when the reach has no section, or when the Pk makes each distance not a
    // number, infinite or about 1e30.
    for (const Case& c : {Case{"reach without sections", "2", "600"}, Case{"Pk not a number", "1", "NaN"},
                          Case{"Pk infinite", "1", "Inf"}, Case{"every section 1e30 away", "1", "1e30"}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_run(dir, levels(net));
        const RunResult r = run_program(dir.path(), "run\nzdt\n" + c.reach + "\n" + c.pk + "\n0 24\n");
        // Comparing with a Pk that is not a number may raise the invalid flag.
        EXPECT_TRUE(is_text_stop(r, no_pk, any_note));
        EXPECT_TRUE(ends_with(r.out, end_of_header("run.bin")));
        // Unlike a refused reach, the search for the Pk comes after the table is created, so
        // run.res exists but stays empty.
        ASSERT_TRUE(std::filesystem::exists(dir / "run.res"));
        EXPECT_EQ(read_file(dir / "run.res"), "");
    }
}

// A profile of an empty reach ends normally, with the two header lines only, where a time series
// of it stops.
TEST(RunFiles, ProfileOfAReachWithoutSectionsHasNoDataLine) {
    Network net = run_network();
    net.bounds[1] = {6, 4};
    TempDir dir;
    write_run(dir, levels(net));
    write_final_state(dir, 1440.0);
    const RunResult r = run_program(dir.path(), "run\nzdx\n2\n12\n");
    EXPECT_TRUE(is_normal_end(r));
    EXPECT_EQ(read_file(dir / "run.res"),
              "* numero du bief :   2   date (heures):     12.0000\r\n"
              "*   Pk         Cotes   \r\n");
}

// ------------------------------------------------------------ output table

TEST(RunFiles, ExistingTableIsReplacedOnlyWhenALineIsWritten) {
    // The old content is longer than any new table. A table written over it without being cut
    // would keep its tail and differ from the fresh run's table.
    const std::string old = "ancien contenu, plus long que tout ce que la nouvelle table contiendra\n"
                            + std::string(5000, 'x') + "\n";
    struct Case {
        std::string what;
        std::string input;
        bool replaced;
    };
    Network net = run_network();
    // Reach 2 gets no section, so the "Pk not found" case stops after the table is opened.
    net.bounds[1] = {6, 4};
    // Old content stays whenever no line is written: no curve asked, reach 7 refused, or no
    // section for the Pk.
    const std::vector<Case> cases = {
        {"no curve asked", "run\nz\n", false},
        {"reach refused", "run\nzdt\n7\n100\n0 24\n", false},
        {"Pk not found", "run\nzdt\n2\n100\n0 24\n", false},
        {"time series", "run\nzdt\n1\n100\n0 24\n", true},
        {"profile", "run\nzdx\n1\n24\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir fresh, used;
        for (const TempDir* d : {&fresh, &used}) {
            write_run(*d, levels(net));
            write_final_state(*d, 1440.0);
        }
        write_text(used / "run.res", old);
        // The same input runs once in an empty directory and once over an old table, and both runs
        // must end with the same status.
        const RunResult a = run_program(fresh.path(), c.input);
        const RunResult b = run_program(used.path(), c.input);
        EXPECT_EQ(b.status, a.status);
        if (c.replaced) {
            EXPECT_NE(read_file(fresh / "run.res"), "");
            // Once a line is written, the old table is gone entirely: the two tables must be
            // equal.
            EXPECT_EQ(read_file(used / "run.res"), read_file(fresh / "run.res"));
        } else {
            EXPECT_EQ(read_file(used / "run.res"), old);
        }
    }
}

TEST(RunFiles, TableThatCannotBeCreatedIsReportedOnUnit11) {
    // The reason text comes from the host system, so it is only checked when not under the runner.
    if (fixture::under_runner()) GTEST_SKIP() << "the reason is the host system's text (Windows: Access denied.)";
    // Even "run\nz\n", which asks for no curve, opens the table, so the failure shows for both
    // inputs.
    for (const std::string input : {"run\nz\n", "run\nzdt\n1\n100\n0 24\n"}) {
        SCOPED_TRACE(input);
        TempDir dir;
        write_run(dir, levels(run_network()));
        // A directory named run.res makes opening the table on unit 11 fail.
        std::filesystem::create_directory(dir / "run.res");
        const RunResult r = run_program(dir.path(), input);
        EXPECT_TRUE(is_failure_report(r, 11, std::nullopt, "Cannot open file 'run.res': Is a directory"));
        // The open failure comes right after the header has been read.
        EXPECT_TRUE(ends_with(r.out, end_of_header("run.bin")));
    }
}

TEST(RunFiles, ResultsFileIsNeverTakenAsTheOutputTable) {
    // The index names run.res, the name of the output table of base run.
    for (const std::string input : {"run\nz\n", "run\nzdt\n1\n100\n0 24\n"}) {
        SCOPED_TRACE(input);
        TempDir dir;
        const ResultsImage results = levels(run_network());
        // The index names run.res, so the results file is the very file the table would be written
        // to.
        write_run(dir, results, "run", "run.res");
        const RunResult r = run_program(dir.path(), input);
        // The reason ends with the host system's text.
        EXPECT_EQ(r.status, 2);
        const FailureReport report = parse_failure_report(r.err);
        EXPECT_TRUE(report.valid) << r.err;
        EXPECT_EQ(report.location, " (unit = 11)");
        // rfind with position 0 checks only that the reason starts with the host-independent
        // prefix.
        EXPECT_EQ(report.reason.rfind("Cannot open file 'run.res': ", 0), 0u) << r.err;
        const std::string kept = read_file(dir / "run.res");
        // The results file must be left byte for byte as written.
        EXPECT_TRUE(kept == std::string(results.bytes().begin(), results.bytes().end()));
    }
}

TEST(RunFiles, WriteFailureOnTheTableIsReported) {
    if (fixture::under_runner()) GTEST_SKIP() << "the reason is the host system's text (Windows: Disk full.)";
    // Writes to /dev/full fail with no space left, which stands for a disk filling up during the
    // table.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device";
    struct Case {
        std::string what;
        std::string input;
    };
    const std::vector<Case> cases = {
        {"time series", "run\nzdt\n1\n100\n0 24\n"},
        {"profile", "run\nzdx\n1\n12\n"},
        // The profile ends without data after its header lines are written.
        {"profile without data", "run\nqdx\n1\n12\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_run(dir, levels(run_network()));
        write_final_state(dir, 1440.0);
        // The link makes every write to the table fail while opening it still succeeds.
        std::filesystem::create_symlink("/dev/full", dir / "run.res");
        const RunResult r = run_program(dir.path(), c.input);
        // The failure must name unit 11 and run.res, whichever curve kind wrote.
        EXPECT_TRUE(is_failure_report(r, 11, "run.res", "No space left on device"));
        // No final message is printed once a write has failed.
        EXPECT_EQ(r.out.find("Fin ecriture"), std::string::npos) << r.out;
    }
}

TEST(RunFiles, NoWriteNoWriteFailure) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device";
    TempDir dir;
    write_run(dir, levels(run_network()));
    std::filesystem::create_symlink("/dev/full", dir / "run.res");
    // Code z asks for no curve, so no line is written, and the full device is never reached: the
    // run ends on the unknown code "Z  ".
    const RunResult r = run_program(dir.path(), "run\nz\n");
    EXPECT_TRUE(is_unknown_code_end(r, "Z  "));
}

// The catalogue of a run (--info), and the other command-line options.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/endings_assertions.hpp"
#include "support/fixtures.hpp"
#include "support/networks.hpp"

using namespace fixture;
using namespace endings;

namespace {

// Every line, the last included, gets CR LF, matching the catalogue's line ends.
std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

}  // namespace

TEST(Info, DescribesReachesAndInterleavedLetters) {
    // A negative kbl makes the results file use 8-byte dates, as the expected Dates line shows;
    // the layout of reaches and sections is otherwise the same.
    for (const std::int32_t kbl : {3, -3}) {
        SCOPED_TRACE(kbl);
        TempDir dir;
        ResultsImage results(two_reaches_in_reverse_order(kbl));
        const std::vector<float> v(5, 1.0f);
        results.record(0.0, 'Z', v).record(0.0, 'Q', v).record(1800.0, 'Z', v).record(1800.0, 'Q', v);
        // Q then has records of 5 and 3 values, listed as 3 a 5; Z keeps a single count of 5.
        results.record(3600.0, 'Q', {1, 2, 3});  // a shorter record of Q
        write_run(dir, results);
        write_final_state(dir, 1440.0);

        const RunResult r = run_program(dir.path(), "", "--info run");
        EXPECT_TRUE(is_normal_end(r));
        // The size is taken from the image's own bytes, so markers and header count in the
        // expected Taille line.
        const std::string size = std::to_string(results.bytes().size());
        EXPECT_EQ(r.out, crlf({
                             " Fichier de resultats : run.bin",
                             " Taille : " + size + " octets",
                             std::string(" Dates sur ") + (kbl < 0 ? "8" : "4") + " octets",
                             " Biefs : 2   Sections : 5",
                             " Bief  Premiere  Derniere  Nombre      Pk premiere       Pk derniere",
                             "    1         4         5       2            0.000           250.500",
                             "    2         1         3       3          900.000           300.000",
                             " Variable  Titre            Enregistrements Premiere date (h)  Derniere date (h)  Valeurs",
                             " Z         Cotes                          2          0.0000             0.5000  5",
                             " Q         Debits                         3          0.0000             1.0000  3 a 5",
                             " Derniere date simulee (Rivo_fin.ini) : 24.0000 h",
                         }));
    }
}

TEST(Info, WarnsOfDecreasingDatesAndNamesOtherLetters) {
    TempDir dir;
    ResultsImage results(two_reaches_in_reverse_order(3));
    const std::vector<float> v(5, 1.0f);
    results.record(7200.0, 'H', v).record(3600.0, 'H', v).record(0.0, 'V', v);
    write_run(dir, results);

    const RunResult r = run_program(dir.path(), "", "--info run");
    EXPECT_TRUE(is_normal_end(r));
    // The H dates are shown in record order, first 2 h and last 1 h, and its title is blank; V has
    // one record and so cannot decrease.
    EXPECT_NE(r.out.find(" H                                        2          2.0000             1.0000  5\r\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" Attention : les dates de la variable H decroissent par endroits\r\n"), std::string::npos);
    EXPECT_EQ(r.out.find("variable V decroissent"), std::string::npos);
    // No final-state file: no last simulated date, and no failure.
    EXPECT_EQ(r.out.find("Derniere date simulee"), std::string::npos);
}

TEST(Info, DescribesTheConcentrationFileToo) {
    TempDir dir;
    ResultsImage results(two_reaches_in_reverse_order(3));
    results.record(0.0, 'Q', std::vector<float>(5, 1.0f));
    ResultsImage conc(two_reaches_in_reverse_order(-3));
    conc.record(0.0, 'C', std::vector<float>(5, 0.1f));
    results.save(dir / "run.bin");
    conc.save(dir / "run.cct");
    // The index names the two files on BIN and CCT lines; the results file is catalogued before
    // the concentrations file.
    write_text(dir / "run.REP", "BIN run.bin\r\nCCT run.cct\r\n");

    const RunResult r = run_program(dir.path(), "", "--info run");
    EXPECT_TRUE(is_normal_end(r));
    const auto bin = r.out.find(" Fichier de resultats : run.bin\r\n");
    const auto cct = r.out.find(" Fichier de resultats : run.cct\r\n");
    ASSERT_NE(bin, std::string::npos) << r.out;
    ASSERT_NE(cct, std::string::npos) << r.out;
    EXPECT_LT(bin, cct);
    EXPECT_NE(r.out.find(" C         Concentrations                 1"), std::string::npos);
    // The concentrations file was built with kbl -3, hence its 8-byte dates.
    EXPECT_NE(r.out.find(" Dates sur 8 octets"), std::string::npos);
}

TEST(Info, FailsAsTheDialogueDoes) {
    struct Case {
        const char* name;
        bool index;
        bool results;
        std::size_t cut;
        // Stops 999 and 998 answer a missing index and a missing results file; a zero stop selects
        // the failure report on unit 10 instead.
        int stop;          // the numeric stop; 0 for the failure report on the results file
        const char* text;  // the message before the stop line, or the reason of the report
    };
    const Case cases[] = {
        {"missing index", false, false, 0, 999, " Erreur d'ouverture du fichier run.REP"},
        {"missing results file", true, false, 0, 998, " Erreur d'ouverture du fichier run.bin"},
        {"record cut inside its values", true, true, 6, 0, "Unformatted file structure has been corrupted"},
        {"file ending inside a marker", true, true, 10, 0, "Corrupt unformatted sequential file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ResultsImage results(two_reaches_in_reverse_order(3));
        results.record(0.0, 'Q', std::vector<float>(5, 1.0f));
        // The cut of 10 writes the two raw bytes 1 and 2, a file ending inside a record marker;
        // the other cut goes through cut, ending the record inside its values.
        if (c.cut == 10) {
            results.raw({1, 2});
        } else {
            results.cut(c.cut);
        }
        if (c.index) write_text(dir / "run.REP", "BIN run.bin\n");
        if (c.results) results.save(dir / "run.bin");
        const RunResult r = run_program(dir.path(), "", "--info run");
        if (c.stop != 0) {
            EXPECT_TRUE(is_numeric_stop(r, c.stop));
            EXPECT_EQ(r.err.rfind(c.text, 0), 0u) << r.err;
        } else {
            EXPECT_TRUE(is_failure_report(r, 10, "run.bin", c.text));
        }
    }
}

TEST(Info, RefusesAHeaderAsTheDialogueDoes) {
    TempDir dir;
    ResultsImage results(two_reaches_in_reverse_order(3));
    Bytes bytes = results.bytes();
    // Byte 12 lies past the 4-byte marker and two 4-byte fields, so this zeroes kbl alone.
    bytes[12] = 0;  // kbl, the third field of the dimensions record
    write_run(dir, ResultsImage().raw(bytes));
    const RunResult r = run_program(dir.path(), "", "--info run");
    // A zero kbl is refused with stop 20 and a message naming the results file.
    EXPECT_TRUE(is_numeric_stop(r, 20));
    EXPECT_NE(r.err.find("run.bin"), std::string::npos);
}

TEST(CommandLine, HelpVersionAndBadOptions) {
    TempDir dir;
    const RunResult help = run_program(dir.path(), "", "--help");
    EXPECT_TRUE(is_normal_end(help));
    EXPECT_EQ(help.out.rfind("Usage : rododori\r\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--info BASE"), std::string::npos);
    // The help text also lists the stop number 998.
    EXPECT_NE(help.out.find("998"), std::string::npos);

    const RunResult version = run_program(dir.path(), "", "--version");
    EXPECT_TRUE(is_normal_end(version));
    EXPECT_EQ(version.out, "rododori 1.0.0\r\n");

    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case& c : {Case{"--frobnicate", "rododori : option inconnue : --frobnicate\r\n"},
                          Case{"--info", "rododori : il manque le nom de base apres --info\r\n"},
                          Case{"--info a b", "rododori : argument en trop : b\r\n"}}) {
        SCOPED_TRACE(c.args);
        const RunResult r = run_program(dir.path(), "", c.args);
        // Every bad option ends with status 2, nothing on standard output, and on standard error
        // the message followed by the same hint.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string(c.message) + "Essayez : rododori --help\r\n");
    }
}

TEST(Info, DescribesAFileNamedTwiceOnce) {
    TempDir dir;
    ResultsImage results(two_reaches_in_reverse_order(3));
    results.record(0.0, 'Q', std::vector<float>(5, 1.0f)).record(0.0, 'C', std::vector<float>(5, 0.1f));
    results.save(dir / "run.bin");
    write_text(dir / "run.REP", "BIN run.bin\r\nCCT run.bin\r\n");

    const RunResult r = run_program(dir.path(), "", "--info run");
    EXPECT_TRUE(is_normal_end(r));
    const auto first = r.out.find(" Fichier de resultats : run.bin\r\n");
    ASSERT_NE(first, std::string::npos) << r.out;
    // The search restarts past the first heading, so a second heading for the same file would be
    // found.
    EXPECT_EQ(r.out.find(" Fichier de resultats :", first + 1), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" Concentrations (CCT) : meme fichier de resultats run.bin\r\n"), std::string::npos);
}

TEST(Info, CatalogueOfAConcentrationsFileAloneOfNoRecordAndOfAnOddLetter) {
    struct Case {
        const char* what;
        std::string index;
        std::vector<std::pair<char, double>> records;  // of run.bin, or of run.cct when the index names it alone
        std::vector<std::string> shown;
        std::vector<std::string> not_shown;
    };
    const std::vector<Case> cases = {
        {"concentrations file alone", "CCT run.cct\n", {{'C', 0.0}},
         {" Fichier de resultats : run.cct\r\n", " C         Concentrations                 1"},
         {"run.bin", "Concentrations (CCT)"}},
        {"no time record", "BIN run.bin\n", {}, {" Aucun enregistrement de resultats\r\n"}, {" Variable  Titre"}},
        {"a letter that is not printable", "BIN run.bin\n", {{'\x07', 0.0}, {' ', 3600.0}},
         {" #7                                       1", " #32                                      1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ResultsImage results(two_reaches_in_reverse_order(3));
        for (const auto& [letter, t] : c.records) results.record(t, letter, std::vector<float>(5, 1.0f));
        // An index that begins with CCT names only run.cct, so the records are saved there;
        // otherwise into run.bin.
        results.save(dir / (c.index.rfind("CCT", 0) == 0 ? "run.cct" : "run.bin"));
        write_text(dir / "run.REP", c.index);
        // Both spellings of the command must give the same catalogue, with different line ends.
        for (const char* command : {"--info run", "info run"}) {
            SCOPED_TRACE(command);
            const RunResult r = run_program(dir.path(), "", command);
            EXPECT_EQ(r.status, 0) << r.err;
            // The lines of info end with LF, those of --info with CR LF.
            const bool lf = command[0] == 'i';
            for (std::string s : c.shown) {
                // Erases only the CR before the final LF, turning CR LF into LF.
                if (lf && s.ends_with("\r\n")) s.erase(s.size() - 2, 1);
                EXPECT_NE(r.out.find(s), std::string::npos) << s << "\n" << r.out;
            }
            for (const std::string& s : c.not_shown) EXPECT_EQ(r.out.find(s), std::string::npos) << s << "\n" << r.out;
        }
    }
}

TEST(CommandLine, StandardOutputThatCannotBeWrittenIsAFailure) {
    // The test needs a device that refuses every write and a direct run of the program through the
    // shell.
    if (!std::filesystem::exists("/dev/full") || under_runner()) GTEST_SKIP() << "no full device here";
    TempDir dir;
    ResultsImage results(two_reaches_in_reverse_order(3));
    results.record(0.0, 'Q', std::vector<float>(5, 1.0f));
    write_run(dir, results);
    // The command's table goes to a device that is always full.
    const std::string exe = std::getenv("RODODORI_EXE") != nullptr ? std::getenv("RODODORI_EXE") : RODODORI_EXE;
    const std::string cmd = "cd '" + dir.path().string() + "' && '" + exe + "' series run --var Q --at 1:0 > /dev/full 2> err.txt";
    const int raw = std::system(cmd.c_str());
    // WEXITSTATUS means something only after WIFEXITED confirms a normal exit, which also rules
    // out a crash.
    ASSERT_TRUE(WIFEXITED(raw));
    // A failed write to standard output ends with status 3, apart from the 2 of bad options and
    // the 0 of normal ends.
    EXPECT_EQ(WEXITSTATUS(raw), 3);
    EXPECT_NE(read_file(dir / "err.txt").find("ecriture impossible sur la sortie standard"), std::string::npos)
        << read_file(dir / "err.txt");
}

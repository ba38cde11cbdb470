// The command line never writes over a file of the run, by whatever name the
// output is given; BASE may be the index's own name; "-o -" is standard
// output; the system's common failures are told in French.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "support/fixtures.hpp"

using namespace fixture;

namespace {

Network one_reach() { return chain({{0, 100, 200}}); }

// Q at 0 h and 1 h.
ResultsImage hourly() {
    ResultsImage results(one_reach());
    results.record(0, 'Q', {1, 2, 3}).record(3600, 'Q', {4, 5, 6});
    return results;
}

// A run whose index names an older results file, the current one and a
// concentrations file, with its final state.
void write_whole_run(const TempDir& dir, const std::string& folder = "") {
    const std::filesystem::path at = dir.path() / folder;
    std::filesystem::create_directories(at);
    write_text(at / "run.REP", "Calcul\nBIN old.bin\nBIN run.bin\nCCT conc.bin\n");
    hourly().save(at / "old.bin");
    hourly().save(at / "run.bin");
    ResultsImage(one_reach()).record(0, 'C', {7, 8, 9}).save(at / "conc.bin");
    write_text(at / "Rivo_fin.ini", "Etat final\n$ date en minutes :      60.0\n");
}

// Every file under a directory with its bytes.
std::map<std::string, std::string> contents(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (e.is_regular_file()) files[std::filesystem::relative(e.path(), dir).string()] = read_file(e.path());
    }
    return files;
}

}  // namespace

TEST(CliOutputFiles, NoFileOfTheRunIsTakenAsOutputByAnyName) {
    TempDir dir;
    write_whole_run(dir);
    std::filesystem::create_directory(dir / "sub");
    const std::vector<std::string> run_files{"run.REP", "Rivo_fin.ini", "old.bin", "run.bin", "conc.bin"};
    // Links cannot be made under wine: there the files are named by their
    // own names and by paths through another directory only.
    const bool links = !under_runner();
    for (const std::string& f : run_files) {
        if (!links) break;
        std::filesystem::create_symlink(f, dir / ("symlink-" + f));
        std::filesystem::create_hard_link(dir / f, dir / ("hardlink-" + f));
    }
    const std::map<std::string, std::string> before = contents(dir.path());

    const std::vector<std::string> commands{"series run --var Q --at 1:0", "profile run --var Q --reach 1 --time 0",
                                            "info run"};
    for (const std::string& f : run_files) {
        std::vector<std::string> names{f, "./sub/../" + f};
        if (links) names.insert(names.end(), {"symlink-" + f, "hardlink-" + f});
        for (const std::string& name : names) {
            for (const std::string& command : commands) {
                const std::string args = command + " -o " + name;
                SCOPED_TRACE(args);
                const RunResult r = run_program(dir.path(), "", args);
                EXPECT_EQ(r.status, 2);
                EXPECT_EQ(r.out, "");
                const std::string sub = command.substr(0, command.find(' '));
                EXPECT_EQ(r.err, "rododori : le fichier de sortie " + name + " est le fichier " + f +
                                     " du calcul\nEssayez : rododori " + sub + " --help\n");
            }
        }
    }
    EXPECT_EQ(contents(dir.path()), before);

    // BASE with a directory: the run's files are those of that directory.
    TempDir other;
    write_whole_run(other, "d");
    const RunResult in_folder = run_program(other.path(), "", "series d/run.REP --var Q --at 1:0 -o d/Rivo_fin.ini");
    EXPECT_EQ(in_folder.status, 2);
    EXPECT_EQ(in_folder.err.rfind("rododori : le fichier de sortie d/Rivo_fin.ini est le fichier d/Rivo_fin.ini du calcul\n", 0),
              0u)
        << in_folder.err;
    // A file of the run not there yet is refused by its name, and not made.
    std::filesystem::remove(other / "d" / "Rivo_fin.ini");
    std::filesystem::remove(other / "d" / "old.bin");
    for (const char* name : {"d/Rivo_fin.ini", "d/../d/old.bin"}) {
        SCOPED_TRACE(name);
        const RunResult r = run_program(other.path(), "", "info d/run -o " + std::string(name));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("rododori : le fichier de sortie " + std::string(name) + " est le fichier d/", 0), 0u) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(other / "d" / "Rivo_fin.ini"));
    EXPECT_FALSE(std::filesystem::exists(other / "d" / "old.bin"));
    // Any other file is written.
    const RunResult written = run_program(other.path(), "", "series d/run --var Q --at 1:0 -o d/other.bin");
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(read_file(other / "d" / "other.bin"), "hours,Q_1_0\n0,1\n1,4\n");
}

TEST(CliOutputFiles, BaseMayBeTheIndexNameAndDashIsStandardOutput) {
    TempDir dir;
    write_whole_run(dir, "d");
    const RunResult plain = run_program(dir.path(), "", "series d/run --var Q --at 1:0");
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, "hours,Q_1_0\n0,1\n1,4\n");
    for (const char* args : {"series d/run.REP --var Q --at 1:0", "series d/run --var Q --at 1:0 -o -"}) {
        SCOPED_TRACE(args);
        const RunResult r = run_program(dir.path(), "", args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, plain.out);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "-"));
    const auto doc = nlohmann::json::parse(run_program(dir.path(), "", "info d/run.REP --json").out);
    EXPECT_EQ(doc["run"]["base"], "d/run");
    EXPECT_EQ(doc["run"]["index"], "d/run.REP");

    // A run whose base itself ends with .REP keeps it.
    write_text(dir / "d" / "odd.REP.REP", "BIN run.bin\n");
    write_text(dir / "d" / "odd.REP", "not an index");
    const RunResult odd = run_program(dir.path(), "", "series d/odd.REP --var Q --at 1:0");
    EXPECT_EQ(odd.status, 0) << odd.err;
    EXPECT_EQ(odd.out, plain.out);
}

TEST(CliOutputFiles, CommonSystemFailuresAreToldInFrench) {
    if (under_runner()) GTEST_SKIP() << "the failures below are made with the host's files and devices";
    TempDir dir;
    write_whole_run(dir);
    write_text(dir / "gone.REP", "BIN gone.bin\n");
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        const char* args;
        int status;
        const char* err;
    };
    std::vector<Case> cases = {
        {"info nothing", 3, "rododori : impossible de lire le fichier nothing.REP : fichier ou dossier absent\n"},
        {"series gone --var Q --at 1:0", 3,
         "rododori : impossible d'ouvrir le fichier de resultats gone.bin : fichier ou dossier absent\n"},
        {"series run --var Q --at 1:0 --requests none.txt", 3,
         "rododori : impossible de lire le fichier de demandes none.txt : fichier ou dossier absent\n"},
        {"series run --var Q --at 1:0 -o no/out.csv", 3,
         "rododori : impossible de creer le fichier no/out.csv : fichier ou dossier absent\n"},
        {"series run --var Q --at 1:0 -o folder", 3, "rododori : impossible de creer le fichier folder : c'est un dossier\n"},
        {"info run -o run.bin/out.txt", 3,
         "rododori : impossible de creer le fichier run.bin/out.txt : un element du chemin n'est pas un dossier\n"},
        {"series folder/run --var Q --at 1:0", 3,
         "rododori : impossible de lire le fichier folder/run.REP : fichier ou dossier absent\n"},
    };
    if (std::filesystem::exists("/dev/full"))
        cases.push_back({"info run -o /dev/full", 3, "rododori : ecriture impossible dans le fichier /dev/full : disque plein\n"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = run_program(dir.path(), "", c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
    }

    // A file that cannot be read (the permission is the system's: not
    // refused to the superuser).
    write_text(dir / "locked.REP", "BIN run.bin\n");
    std::filesystem::permissions(dir / "locked.REP", std::filesystem::perms::none);
    const RunResult locked = run_program(dir.path(), "", "info locked");
    std::filesystem::permissions(dir / "locked.REP", std::filesystem::perms::owner_all);
    if (locked.status != 0) {
        EXPECT_EQ(locked.status, 3);
        EXPECT_EQ(locked.err, "rododori : impossible de lire le fichier locked.REP : permission refusee\n");
    }
}

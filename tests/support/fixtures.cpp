/*
 * Test helpers: byte-exact file writing and reading, temporary directories with random names, and
 * runs of the program under test through the shell. run_program writes the input into a private
 * temporary directory, runs one shell command in `dir` with standard input, output and error
 * redirected to files there, and reads them back. write_run and write_final_state lay out the run
 * files in a test's directory.
 */
#include "support/fixtures.hpp"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fixture {

void write_text(const std::filesystem::path& path, const std::string& content) {
    // Binary mode with truncation, so the content lands byte for byte with no line-end
    // translation.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << content;
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

TempDir::TempDir() {
    // Seeded once for the whole process. create_directory returns false when the name exists, so
    // the loop tries again with a new number.
    static std::mt19937_64 rng(std::random_device{}());
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("rododori-test-" + std::to_string(rng()));
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

RunResult run_program(const std::filesystem::path& dir, const std::string& input, const std::string& args) {
    // The program under test: the build's executable, or another one named in
    // the environment (with a runner such as an emulator in front of it).
    std::string exe = RODODORI_EXE;
    if (const char* other = std::getenv("RODODORI_EXE")) exe = other;
    std::string runner;
    if (const char* r = std::getenv("RODODORI_RUNNER")) runner = std::string(r) + " ";

    TempDir io;
    write_text(io / "stdin", input);
    // The directory, executable and redirection paths are single-quoted here; `args` goes in as
    // given.
    const std::string cmd = "cd '" + dir.string() + "' && " + runner + "'" + exe + "' " + args + " < '" + (io / "stdin").string() +
                            "' > '" + (io / "stdout").string() + "' 2> '" + (io / "stderr").string() + "'";
    const int raw = std::system(cmd.c_str());
    RunResult r;
    // Like a shell: the exit code for a normal exit, 128 plus the signal number when a signal
    // killed the program.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    r.out = read_file(io / "stdout");
    r.err = read_file(io / "stderr");
    return r;
}

bool under_runner() {
    const char* r = std::getenv("RODODORI_RUNNER");
    return r != nullptr && *r != '\0';
}

void write_run(const TempDir& dir, const ResultsImage& results, const std::string& base,
               const std::string& results_name) {
    // The index file's second line is the "BIN <name>" line that names the results file.
    write_text(dir / (base + ".REP"), "Index du calcul\nBIN " + results_name + "\n");
    results.save(dir / results_name);
}

void write_final_state(const TempDir& dir, double minutes) {
    char field[32];
    // The minutes fill a 10-column field with one decimal, so 90 is written as "      90.0".
    std::snprintf(field, sizeof field, "%10.1f", minutes);
    write_text(dir / "Rivo_fin.ini", "Etat final\nautre ligne\n$ date en minutes : " + std::string(field) + "\n");
}

}  // namespace fixture

// Fixture writers for the tests: results files laid out byte for byte as the
// simulator writes them (or damaged on purpose), run index files, final-state
// files, temporary run directories, and running the program on them.
#pragma once

#include <filesystem>
#include <string>

#include "results_kit/writer.hpp"

namespace fixture {

// The results-file writer is the kit's (results_kit/writer.hpp), by the names the
// tests use.
using kit::Bytes;
using kit::chain;
using kit::frame;
using kit::frame_split_at;
using kit::header;
using kit::Network;
using kit::Payload;
using kit::ResultsImage;

void write_text(const std::filesystem::path& path, const std::string& content);
std::string read_file(const std::filesystem::path& path);

// A fresh directory, removed with its content at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct RunResult {
    std::string out;
    std::string err;
    int status = -1;
};

// Runs the program in `dir` with `input` on standard input, and the given
// command-line arguments (already quoted for the shell).
RunResult run_program(const std::filesystem::path& dir, const std::string& input, const std::string& args = "");

// True when the program runs through a runner (RODODORI_RUNNER, such as wine
// for the Windows build): tests that depend on the host system's own files or
// permissions skip themselves then.
bool under_runner();

// A run directory: index file naming run.bin, the results file, and optionally the final-state file.
void write_run(const TempDir& dir, const ResultsImage& results, const std::string& base = "run",
               const std::string& results_name = "run.bin");
void write_final_state(const TempDir& dir, double minutes);

}  // namespace fixture

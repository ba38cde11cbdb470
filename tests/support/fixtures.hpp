// Fixture writers for the tests: results files laid out byte for byte as the
// simulator writes them (or damaged on purpose), run index files, final-state
// files, temporary run directories, and running the program on them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fixture {

using Bytes = std::vector<std::uint8_t>;

// The fields of one record, packed little-endian.
class Payload {
public:
    Payload& i32(std::int32_t v);
    Payload& f32(float v);
    Payload& f64(double v);
    Payload& byte(std::uint8_t v);
    Payload& f32s(const std::vector<float>& v);
    Payload& i32s(const std::vector<std::int32_t>& v);
    const Bytes& bytes() const { return data_; }

private:
    Bytes data_;
};

// A record framed by its markers. With `pieces` > 1 the payload is stored in
// that many pieces (negative leading markers on all but the last); `trailing`
// overrides the trailing marker of a one-piece record.
Bytes frame(const Bytes& payload, int pieces = 1);
Bytes frame_split_at(const Bytes& payload, const std::vector<std::size_t>& cuts);

struct Network {
    std::int32_t kbl = 3;                                // sign chooses 8-byte dates
    std::vector<std::int32_t> ibu;                       // reach order, one entry per reach
    std::vector<std::pair<std::int32_t, std::int32_t>> bounds;  // is1, is2 at each position
    std::vector<float> xl;                               // Pk of each section
    std::int32_t ibmax_override = -1;                    // written instead of ibu.size() when >= 0
    std::int32_t ismax_override = -1;                    // written instead of xl.size() when >= 0
    std::int32_t ibmax() const { return ibmax_override >= 0 ? ibmax_override : static_cast<std::int32_t>(ibu.size()); }
    std::int32_t ismax() const { return ismax_override >= 0 ? ismax_override : static_cast<std::int32_t>(xl.size()); }
};

// A network of consecutive reaches, each given by its section Pks; reach k
// (from 1) is stored at position k.
Network chain(const std::vector<std::vector<float>>& reaches, std::int32_t kbl = 3);

class ResultsFile {
public:
    explicit ResultsFile(const Network& net);  // writes the header records
    ResultsFile() = default;                   // an empty file

    struct Options {
        int pieces = 1;          // pieces of the record
        int extra = 0;           // extra payload bytes after the values
        std::int32_t npts = -1;  // count written instead of values.size() when >= 0
    };
    ResultsFile& record(double t, char letter, const std::vector<float>& values);
    ResultsFile& record(double t, char letter, const std::vector<float>& values, const Options& opt);
    ResultsFile& raw(const Bytes& b);
    ResultsFile& cut(std::size_t n);  // drops the last n bytes

    bool long_t() const { return long_t_; }
    const Bytes& bytes() const { return data_; }
    void save(const std::filesystem::path& path) const;

private:
    Bytes data_;
    bool long_t_ = false;
};

// The header records alone, for a network.
Bytes header(const Network& net);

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
void write_run(const TempDir& dir, const ResultsFile& results, const std::string& base = "run",
               const std::string& results_name = "run.bin");
void write_final_state(const TempDir& dir, double minutes);

}  // namespace fixture

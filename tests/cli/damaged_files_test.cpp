// Hostile results files given to the command line, run in this process: cut
// anywhere, bits flipped, extreme integers written over markers and counts,
// bytes inserted and swapped, and the kit's damaged records (counts that lie,
// extra bytes, closing markers that lie, stray bytes). Whatever the bytes, a
// call ends with a status from 0 to 4; a status other than 0 and 4 comes with
// a message and writes nothing; a table written with 0 or 4 is a whole CSV
// table, and a document is JSON that parses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cstring>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/cli.hpp"
#include "support/fixtures.hpp"

namespace {

using fixture::Bytes;
using fixture::chain;
using fixture::ResultsImage;
using fixture::TempDir;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the command line with standard output and error sent to files.
class Captured {
public:
    explicit Captured(const TempDir& dir) : out_(dir / "stdout"), err_(dir / "stderr") {}

    Outcome run(const std::vector<std::string>& args) {
        const int saved_out = ::dup(1);
        const int saved_err = ::dup(2);
        const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        Outcome o;
        o.status = cli::run(args);
        ::dup2(saved_out, 1);
        ::dup2(saved_err, 2);
        for (int fd : {out, err, saved_out, saved_err}) ::close(fd);
        o.out = fixture::read_file(out_);
        o.err = fixture::read_file(err_);
        return o;
    }

private:
    std::filesystem::path out_;
    std::filesystem::path err_;
};

bool is_cell(const std::string& cell) {
    if (cell.empty() || cell == "NaN" || cell == "inf" || cell == "-inf") return true;
    double v = 0.0;
    const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), v);
    return ec == std::errc() && end == cell.data() + cell.size();
}

// A CSV table as the command line writes it: a header, then rows of as many
// cells as the header, each a number, NaN, inf, -inf or empty.
testing::AssertionResult is_whole_csv(const std::string& text) {
    if (text.empty() || text.back() != '\n') return testing::AssertionFailure() << "no whole last line: " << text;
    std::istringstream lines(text);
    std::string line;
    std::size_t columns = 0;
    bool header = true;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t comma = line.find(','); ; comma = line.find(',', start)) {
            cells.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (header) {
            columns = cells.size();
            header = false;
            continue;
        }
        if (cells.size() != columns) return testing::AssertionFailure() << "row of " << cells.size() << " cells: " << line;
        for (const std::string& c : cells)
            if (!is_cell(c)) return testing::AssertionFailure() << "cell \"" << c << "\" in: " << line;
    }
    return testing::AssertionSuccess();
}

enum class Written { csv, json };

struct Call {
    std::vector<std::string> args;  // after BASE
    std::string command;
    Written written;
};

const std::vector<Call>& calls() {
    static const std::vector<Call> list = {
        {{"--json"}, "info", Written::json},
        {{"--var", "Z,Q", "--at", "1:0", "--at", "2:900"}, "series", Written::csv},
        {{"--var", "Q,V", "--at", "1:200", "--from", "0.5", "--to", "1.5", "--format", "json"}, "series", Written::json},
        {{"--var", "Z,Q", "--reach", "1", "--time", "last", "--time", "0.5", "--time", "first", "--max", "--min"},
         "profile", Written::csv},
    };
    return list;
}

void check_calls(const TempDir& dir, Captured& captured, const std::string& what) {
    for (const Call& call : calls()) {
        std::vector<std::string> args{call.command, (dir / "run").string()};
        args.insert(args.end(), call.args.begin(), call.args.end());
        const Outcome o = captured.run(args);
        SCOPED_TRACE(what + ": " + call.command + " " + call.args.front() + " ...");
        ASSERT_GE(o.status, 0);
        ASSERT_LE(o.status, 4);
        if (o.status != 0 && o.status != 4) {
            EXPECT_NE(o.err.find("rododori : "), std::string::npos) << "no message, status " << o.status;
            EXPECT_EQ(o.out, "");
            continue;
        }
        if (o.status == 4) {
            EXPECT_NE(o.err.find("rododori : attention : "), std::string::npos) << o.err;
        }
        if (call.written == Written::csv) {
            EXPECT_TRUE(is_whole_csv(o.out));
        } else {
            EXPECT_TRUE(nlohmann::json::accept(o.out)) << o.out;
        }
    }
}

// A run with records in one piece and in several, a variable stored at other
// dates, and the kit's damage after the last of them when asked.
Bytes sound_run(bool long_dates) {
    ResultsImage f(chain({{0, 100, 200}, {900, 800}}, long_dates ? -3 : 3));
    for (int h = 0; h <= 2; ++h) {
        const float b = static_cast<float>(10 * h);
        f.record(3600.0 * h, 'Z', {b + 1, b + 2, b + 3, b + 4, b + 5});
        f.record(3600.0 * h, 'Q', {b + 101, b + 102, b + 103, b + 104, b + 105}, {.pieces = 3});
        if (h == 1) f.record(3600.0 * h + 1800.0, 'V', {1, 2, 3, 4, 5}, {.cuts = {2, 9, 9}});
    }
    return f.bytes();
}

constexpr std::size_t header_size = 220;  // of this network, with either width of date

void put_i32(Bytes& b, std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (std::size_t k = 0; k < 4 && at + k < b.size(); ++k) b[at + k] = static_cast<std::uint8_t>(u >> (8 * k));
}

using Each = std::function<void(const std::string&, const Bytes&)>;

// The sound run cut at every length past its header.
void each_cut(const Bytes& sound, const Each& each) {
    for (std::size_t n = header_size; n < sound.size(); ++n)
        each("cut to " + std::to_string(n), Bytes(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(n)));
}

// The sound run with its time records mutated, with a name for the failure messages.
void each_mutated(const Bytes& sound, const Each& each) {
    for (std::size_t at = header_size; at < sound.size(); ++at) {
        Bytes b = sound;
        b[at] ^= static_cast<std::uint8_t>(1u << (at % 8));
        each("bit flipped at " + std::to_string(at), b);
    }
    for (std::size_t at = header_size; at + 4 <= sound.size(); at += 4) {
        for (std::int32_t v : {0, -1, INT_MIN, INT_MAX, 15002}) {
            Bytes b = sound;
            put_i32(b, at, v);
            each(std::to_string(v) + " written at " + std::to_string(at), b);
        }
    }
    for (std::size_t at = header_size; at < sound.size(); at += 5) {
        Bytes inserted = sound;
        inserted.insert(inserted.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(at % 3 == 0 ? 0xFF : 0));
        each("byte inserted at " + std::to_string(at), inserted);
        Bytes swapped = sound;
        std::swap(swapped[at], swapped[at + 1 < sound.size() ? at + 1 : at]);
        each("bytes swapped at " + std::to_string(at), swapped);
    }
}

// The kit's damaged records, after sound ones.
std::vector<std::pair<std::string, Bytes>> kit_damage() {
    std::vector<std::pair<std::string, Bytes>> files;
    const auto with = [&](const std::string& what, const std::function<void(ResultsImage&)>& damage) {
        ResultsImage f(chain({{0, 100, 200}, {900, 800}}));
        f.record(0.0, 'Z', {1, 2, 3, 4, 5}).record(0.0, 'Q', {6, 7, 8, 9, 10});
        damage(f);
        f.record(7200.0, 'Z', {1, 2, 3, 4, 5});
        files.emplace_back(what, f.bytes());
    };
    const std::vector<float> v{1, 2, 3, 4, 5};
    with("count above the values", [&](ResultsImage& f) { f.record(3600.0, 'Q', v, {.npts = 9}); });
    with("count below the values", [&](ResultsImage& f) { f.record(3600.0, 'Q', v, {.npts = 2}); });
    with("count of zero", [&](ResultsImage& f) { f.record(3600.0, 'Q', v, {.npts = 0}); });
    with("count above the capacity", [&](ResultsImage& f) { f.record(3600.0, 'Q', v, {.npts = INT_MAX}); });
    with("extra payload bytes", [&](ResultsImage& f) { f.record(3600.0, 'Q', v, {.pieces = 2, .extra = 11}); });
    with("an empty piece", [&](ResultsImage& f) { f.record(3600.0, 'Q', v, {.cuts = {0, 13}}); });
    with("stray bytes", [&](ResultsImage& f) { f.raw({1, 2, 3}); });
    with("an empty record", [&](ResultsImage& f) { f.raw(fixture::frame({})); });
    with("closing markers that lie", [&](ResultsImage& f) {
        fixture::Payload p;
        kit::time_payload(p, false, 3600.0, 'Q', v);
        f.raw(kit::piece(static_cast<std::int32_t>(p.size()), p.bytes(), -77));
    });
    return files;
}

}  // namespace

TEST(DamagedFiles, TheCommandLineEndsWithAStatusAndWritesWholeTables) {
    TempDir dir;
    fixture::write_text(dir / "run.REP", "BIN run.bin\n");
    Captured captured(dir);
    const auto check = [&](const std::string& what, const Bytes& bytes) {
        fixture::write_text(dir / "run.bin", std::string(bytes.begin(), bytes.end()));
        check_calls(dir, captured, what);
    };
    each_cut(sound_run(false), check);
    each_mutated(sound_run(false), check);
    {
        SCOPED_TRACE("8-byte dates");
        each_cut(sound_run(true), check);
    }
    for (const auto& [what, bytes] : kit_damage()) check(what, bytes);
}

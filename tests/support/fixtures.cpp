#include "support/fixtures.hpp"

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fixture {

namespace {

void put32(Bytes& b, std::uint32_t u) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

std::uint32_t bits(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    return u;
}

}  // namespace

Payload& Payload::i32(std::int32_t v) {
    put32(data_, static_cast<std::uint32_t>(v));
    return *this;
}

Payload& Payload::f32(float v) {
    put32(data_, bits(v));
    return *this;
}

Payload& Payload::f64(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) data_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
}

Payload& Payload::byte(std::uint8_t v) {
    data_.push_back(v);
    return *this;
}

Payload& Payload::f32s(const std::vector<float>& v) {
    for (float x : v) f32(x);
    return *this;
}

Payload& Payload::i32s(const std::vector<std::int32_t>& v) {
    for (std::int32_t x : v) i32(x);
    return *this;
}

Bytes frame_split_at(const Bytes& payload, const std::vector<std::size_t>& cuts) {
    Bytes out;
    std::size_t start = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(payload.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const std::size_t len = ends[i] - start;
        const bool last = i + 1 == ends.size();
        const auto marker = static_cast<std::int32_t>(len);
        put32(out, static_cast<std::uint32_t>(last ? marker : -marker));
        out.insert(out.end(), payload.begin() + static_cast<std::ptrdiff_t>(start),
                   payload.begin() + static_cast<std::ptrdiff_t>(ends[i]));
        put32(out, static_cast<std::uint32_t>(last ? marker : -marker));
        start = ends[i];
    }
    return out;
}

Bytes frame(const Bytes& payload, int pieces) {
    std::vector<std::size_t> cuts;
    for (int i = 1; i < pieces; ++i) cuts.push_back(payload.size() * static_cast<std::size_t>(i) / static_cast<std::size_t>(pieces));
    return frame_split_at(payload, cuts);
}

Network chain(const std::vector<std::vector<float>>& reaches, std::int32_t kbl) {
    Network net;
    net.kbl = kbl;
    std::int32_t next = 1;
    for (std::size_t k = 0; k < reaches.size(); ++k) {
        net.ibu.push_back(static_cast<std::int32_t>(k + 1));
        const auto n = static_cast<std::int32_t>(reaches[k].size());
        net.bounds.emplace_back(next, next + n - 1);
        net.xl.insert(net.xl.end(), reaches[k].begin(), reaches[k].end());
        next += n;
    }
    return net;
}

Bytes header(const Network& net) {
    Bytes out;
    auto add = [&out](const Payload& p) {
        const Bytes r = frame(p.bytes());
        out.insert(out.end(), r.begin(), r.end());
    };
    const std::int32_t ismax = net.ismax();
    add(Payload().i32(net.ibmax()).i32(ismax).i32(net.kbl));
    add(Payload().i32s(net.ibu));
    Payload bounds;
    for (auto [a, b] : net.bounds) bounds.i32(a).i32(b);
    add(bounds);
    // A block size of 0 has no block records (and such a file is refused).
    const std::int64_t block = net.kbl == 0 ? std::int64_t{1} << 40 : net.kbl < 0 ? -static_cast<std::int64_t>(net.kbl) : net.kbl;
    auto pk = [&net](std::int64_t s) { return s <= static_cast<std::int64_t>(net.xl.size()) ? net.xl[static_cast<std::size_t>(s - 1)] : 0.0f; };
    for (std::int64_t ks = 1; ks <= ismax; ks += block) {
        Payload p;
        for (std::int64_t s = ks; s <= std::min<std::int64_t>(ks + block - 1, ismax); ++s) p.f32(pk(s));
        add(p);
    }
    add(Payload().f32(-1.5f));  // zmin
    for (std::int64_t ks = 1; ks <= ismax; ks += block) {
        Payload p;
        for (std::int64_t s = ks; s <= std::min<std::int64_t>(ks + block - 1, ismax); ++s)
            p.f32(100.0f + static_cast<float>(s)).f32(2.0f).f32(0.5f);
        add(p);
    }
    for (std::int64_t ks = 1; ks <= ismax; ks += block) {
        Payload p;
        for (std::int64_t s = ks; s <= std::min<std::int64_t>(ks + block - 1, ismax); ++s)
            p.i32(static_cast<std::int32_t>(s % 7));
        add(p);
    }
    return out;
}

ResultsFile::ResultsFile(const Network& net) : data_(header(net)), long_t_(net.kbl < 0) {}

ResultsFile& ResultsFile::record(double t, char letter, const std::vector<float>& values) {
    return record(t, letter, values, Options{});
}

ResultsFile& ResultsFile::record(double t, char letter, const std::vector<float>& values, const Options& opt) {
    Payload p;
    p.i32(opt.npts >= 0 ? opt.npts : static_cast<std::int32_t>(values.size()));
    if (long_t_) {
        p.f64(t);
    } else {
        p.f32(static_cast<float>(t));
    }
    p.byte(static_cast<std::uint8_t>(letter)).f32s(values);
    for (int i = 0; i < opt.extra; ++i) p.byte(0xAB);
    return raw(frame(p.bytes(), opt.pieces));
}

ResultsFile& ResultsFile::raw(const Bytes& b) {
    data_.insert(data_.end(), b.begin(), b.end());
    return *this;
}

ResultsFile& ResultsFile::cut(std::size_t n) {
    data_.resize(n > data_.size() ? 0 : data_.size() - n);
    return *this;
}

void ResultsFile::save(const std::filesystem::path& path) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data_.data()), static_cast<std::streamsize>(data_.size()));
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

void write_text(const std::filesystem::path& path, const std::string& content) {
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
    static std::mt19937_64 rng(std::random_device{}());
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("rododori-test-" + std::to_string(rng()));
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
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
    const std::string cmd = "cd '" + dir.string() + "' && " + runner + "'" + exe + "' " + args + " < '" + (io / "stdin").string() +
                            "' > '" + (io / "stdout").string() + "' 2> '" + (io / "stderr").string() + "'";
    const int raw = std::system(cmd.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    r.out = read_file(io / "stdout");
    r.err = read_file(io / "stderr");
    return r;
}

bool under_runner() {
    const char* r = std::getenv("RODODORI_RUNNER");
    return r != nullptr && *r != '\0';
}

void write_run(const TempDir& dir, const ResultsFile& results, const std::string& base,
               const std::string& results_name) {
    write_text(dir / (base + ".REP"), "Index du calcul\nBIN " + results_name + "\n");
    results.save(dir / results_name);
}

void write_final_state(const TempDir& dir, double minutes) {
    char field[32];
    std::snprintf(field, sizeof field, "%10.1f", minutes);
    write_text(dir / "Rivo_fin.ini", "Etat final\nautre ligne\n$ date en minutes : " + std::string(field) + "\n");
}

}  // namespace fixture

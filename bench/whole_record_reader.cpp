// whole_record_reader: the straightforward way of extracting a time series
// from a results file, kept as the baseline of the benchmark. Every record,
// header and time records alike, is read whole into one reused buffer with
// std::fread, piece by piece; the series is then taken from the buffer: one
// value per time record of the letter, at the section of the reach nearest to
// the Pk, over the window of dates, with the same window rule as the tool
// (reading stops after the first record dated past the end of the window).
//
// Usage: whole_record_reader RESULTS LETTER REACH PK [TMIN_HOURS TMAX_HOURS]
// Prints the number of points, the section and the sum of the values; with
// the environment variable WHOLE_RECORD_DUMP set, also every point (hours, value).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "whole_record_reader: %s\n", what.c_str());
    std::exit(2);
}

std::int32_t le_i32(const unsigned char* b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                     static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

float le_f32(const unsigned char* b) {
    const auto u = static_cast<std::uint32_t>(le_i32(b));
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}

double le_f64(const unsigned char* b) {
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = u << 8 | b[i];
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

class Records {
public:
    explicit Records(const std::string& path) : path_(path) {
        f_ = std::fopen(path.c_str(), "rb");
        if (f_ == nullptr) die("cannot open " + path + ": " + std::strerror(errno));
    }
    ~Records() { std::fclose(f_); }

    // Reads the next record whole into the buffer; false at the end of the file.
    bool next() {
        buf_.clear();
        bool first = true;
        for (;;) {
            unsigned char m[4];
            const std::size_t got = std::fread(m, 1, 4, f_);
            if (got == 0 && first) return false;
            if (got != 4) die(path_ + ": file cut inside a record");
            first = false;
            const std::int32_t marker = le_i32(m);
            const std::int64_t len = marker < 0 ? -static_cast<std::int64_t>(marker) : marker;
            const std::size_t at = buf_.size();
            buf_.resize(at + static_cast<std::size_t>(len));
            if (std::fread(buf_.data() + at, 1, static_cast<std::size_t>(len), f_) != static_cast<std::size_t>(len) ||
                std::fread(m, 1, 4, f_) != 4)
                die(path_ + ": file cut inside a record");
            if (marker >= 0) return true;
        }
    }
    // A record that must be there, holding at least n bytes.
    const unsigned char* need(std::size_t n) {
        if (!next()) die(path_ + ": the header ends early");
        if (buf_.size() < n) die(path_ + ": a header record is too short");
        return buf_.data();
    }
    const unsigned char* data() const { return buf_.data(); }
    std::size_t size() const { return buf_.size(); }

private:
    std::string path_;
    std::FILE* f_ = nullptr;
    std::vector<unsigned char> buf_;
};

double number(const char* text, const char* what) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0') die(std::string("cannot read ") + what + " '" + text + "'");
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 7) {
        std::fprintf(stderr, "Usage: whole_record_reader RESULTS LETTER REACH PK [TMIN_HOURS TMAX_HOURS]\n");
        return 2;
    }
    const std::string path = argv[1];
    const auto letter = static_cast<unsigned char>(argv[2][0]);
    const auto reach = static_cast<std::int64_t>(number(argv[3], "reach"));
    const auto pk = static_cast<float>(number(argv[4], "Pk"));
    const double tmin = argc == 7 ? static_cast<double>(static_cast<float>(number(argv[5], "tmin") * 3600.0)) : -1e300;
    const double tmax = argc == 7 ? static_cast<double>(static_cast<float>(number(argv[6], "tmax") * 3600.0)) : 1e300;

    Records r(path);

    // Header.
    const unsigned char* d = r.need(12);
    const std::int32_t ibmax = le_i32(d);
    const std::int32_t ismax = le_i32(d + 4);
    const std::int32_t kbl = le_i32(d + 8);
    if (kbl == 0 || kbl == INT32_MIN || ismax < 0 || ibmax < 0) die(path + ": unusable dimensions");
    const bool long_t = kbl < 0;
    const std::int64_t block = kbl < 0 ? -static_cast<std::int64_t>(kbl) : kbl;
    if (reach < 1 || reach > ibmax) die("no reach " + std::to_string(reach));

    d = r.need(4 * static_cast<std::size_t>(ibmax));
    const std::int32_t pos = le_i32(d + 4 * (reach - 1));
    if (pos < 1 || pos > ibmax) die(path + ": bad reach order record");
    d = r.need(8 * static_cast<std::size_t>(ibmax));
    const std::int32_t first = le_i32(d + 8 * (pos - 1));
    const std::int32_t last = le_i32(d + 8 * (pos - 1) + 4);
    if (first < 1 || last > ismax) die(path + ": bad reach bounds");

    std::vector<float> xl(static_cast<std::size_t>(ismax) + 1);
    for (std::int64_t s0 = 1; s0 <= ismax; s0 += block) {
        const std::int64_t n = std::min<std::int64_t>(block, ismax - s0 + 1);
        d = r.need(4 * static_cast<std::size_t>(n));
        for (std::int64_t i = 0; i < n; ++i) xl[static_cast<std::size_t>(s0 + i)] = le_f32(d + 4 * i);
    }
    r.need(4);                                                          // zmin
    for (std::int64_t s0 = 1; s0 <= ismax; s0 += block) r.need(0);     // geometry blocks
    for (std::int64_t s0 = 1; s0 <= ismax; s0 += block) r.need(0);     // section integer blocks

    // The section of the reach nearest to the Pk, the lowest on a tie.
    std::int64_t js = 0;
    double best = 1e30f;
    for (std::int64_t s = first; s <= last; ++s) {
        const double dist = std::fabs(static_cast<double>(xl[static_cast<std::size_t>(s)]) - pk);
        if (dist < best) {
            best = dist;
            js = s;
        }
    }
    if (js == 0) die("no section found near the Pk");

    // Time records.
    const std::size_t head = long_t ? 13 : 9;
    const bool dump = std::getenv("WHOLE_RECORD_DUMP") != nullptr;
    std::int64_t points = 0;
    double sum = 0.0;
    double t = -1.0e30f;
    while (t <= tmax) {
        if (!r.next()) break;
        if (r.size() < head) die(path + ": a time record is too short");
        const unsigned char* p = r.data();
        const std::int32_t npts = le_i32(p);
        t = long_t ? le_f64(p + 4) : static_cast<double>(le_f32(p + 4));
        const unsigned char a = p[head - 1];
        if (npts < 0 || r.size() < head + 4 * static_cast<std::size_t>(npts)) die(path + ": a time record is too short");
        if (a != letter || t < tmin) continue;
        if (npts < js) die(path + ": a time record does not reach the section");
        const float y = le_f32(p + head + 4 * (js - 1));
        ++points;
        sum += y;
        if (dump) std::printf("%.6f %.17g\n", t / 3600.0, static_cast<double>(y));
    }
    std::printf("points %lld section %lld sum %.9g\n", static_cast<long long>(points), static_cast<long long>(js), sum);
    return 0;
}

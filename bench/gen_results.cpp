// gen_results: writes a synthetic simulation run for benchmarking: a binary
// results file of any size, its index file <base>.REP and the final-state file
// Rivo_fin.ini, plus bench.info, a key=value summary that the benchmark
// scripts read (which reach and Pk to ask for, the last date in hours).
//
// The network is a chain of reaches through which a flood wave passes, so the
// curves extracted from the file look like real ones: a discharge hydrograph
// that rises and falls, water levels and velocities that follow it.
//
// Usage: gen_results [options] DIR        (gen_results --help for the options)
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "results_kit/writer.hpp"

namespace {

struct Options {
    std::string dir;
    std::string base = "bench";
    std::int64_t sections = 15001;
    std::int64_t reaches = 12;
    std::string letters = "ZQV";
    std::int64_t dates = 100;
    std::int64_t size = 0;  // target size in bytes; 0: use `dates`
    int date_width = 4;
    std::int64_t kbl = 1000;
    std::int64_t pieces = 1;
    double dt = 3600.0;  // seconds between two stored dates
    // A scenario of the same run: this much added to every water level, as a
    // project that raises the whole river would.
    double z_shift = 0.0;
};

[[noreturn]] void usage(int status) {
    std::fprintf(status == 0 ? stdout : stderr,
                 "Usage: gen_results [options] DIR\n"
                 "Writes DIR/<base>.bin (results), DIR/<base>.REP (index), DIR/Rivo_fin.ini and DIR/bench.info.\n"
                 "  --base NAME        base name of the run, at most 18 characters (default bench)\n"
                 "  --sections N       cross-sections of the network (default 15001)\n"
                 "  --reaches N        reaches (default 12)\n"
                 "  --letters STR      variables stored at each date, in file order (default ZQV)\n"
                 "  --dates N          stored dates (default 100)\n"
                 "  --size SIZE        instead of --dates: as many dates as make a file of about SIZE\n"
                 "                     bytes (suffixes K, M, G: powers of 1024)\n"
                 "  --date-width 4|8   width of the date of a time record (default 4)\n"
                 "  --kbl N            block size of the per-section header records (default 1000);\n"
                 "                     written negative when the dates take 8 bytes\n"
                 "  --pieces N         store every record in N pieces (default 1: one piece)\n"
                 "  --dt SECONDS       time between two stored dates (default 3600)\n"
                 "  --z-shift METRES   add METRES to every water level Z: a scenario of the run that\n"
                 "                     the same options without it make (default 0)\n");
    std::exit(status);
}

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "gen_results: %s\n", what.c_str());
    std::exit(2);
}

std::int64_t parse_count(const std::string& opt, const std::string& text, std::int64_t min) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || v < min)
        die(opt + " wants an integer of at least " + std::to_string(min) + ", not '" + text + "'");
    return v;
}

std::int64_t parse_size(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    double scale = 1.0;
    if (end != nullptr && *end != '\0') {
        switch (*end) {
            case 'k': case 'K': scale = 1024.0; break;
            case 'm': case 'M': scale = 1024.0 * 1024.0; break;
            case 'g': case 'G': scale = 1024.0 * 1024.0 * 1024.0; break;
            default: die("--size: unknown suffix in '" + text + "'");
        }
        ++end;
        if (*end == 'B' || *end == 'b') ++end;
        if (*end != '\0') die("--size: cannot read '" + text + "'");
    }
    if (errno != 0 || end == text.c_str() || !(v > 0.0)) die("--size: cannot read '" + text + "'");
    return static_cast<std::int64_t>(v * scale);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-h" || a == "--help") usage(0);
        if (a.rfind("--", 0) == 0) {
            if (i + 1 >= argc) die(a + " needs a value");
            const std::string v = argv[++i];
            if (a == "--base") o.base = v;
            else if (a == "--sections") o.sections = parse_count(a, v, 1);
            else if (a == "--reaches") o.reaches = parse_count(a, v, 1);
            else if (a == "--letters") o.letters = v;
            else if (a == "--dates") o.dates = parse_count(a, v, 1);
            else if (a == "--size") o.size = parse_size(v);
            else if (a == "--date-width") o.date_width = static_cast<int>(parse_count(a, v, 4));
            else if (a == "--kbl") o.kbl = parse_count(a, v, 1);
            else if (a == "--pieces") o.pieces = parse_count(a, v, 1);
            else if (a == "--dt") {
                o.dt = std::strtod(v.c_str(), nullptr);
                if (!(o.dt > 0.0)) die("--dt wants a positive number of seconds");
            } else if (a == "--z-shift") {
                char* end = nullptr;
                o.z_shift = std::strtod(v.c_str(), &end);
                if (end == v.c_str() || *end != '\0' || !std::isfinite(o.z_shift)) die("--z-shift wants a number of metres");
            } else {
                die("unknown option " + a);
            }
        } else if (o.dir.empty()) {
            o.dir = a;
        } else {
            die("more than one directory given");
        }
    }
    if (o.dir.empty()) usage(2);
    if (o.date_width != 4 && o.date_width != 8) die("--date-width is 4 or 8");
    if (o.letters.empty()) die("--letters needs at least one letter");
    if (o.base.empty() || o.base.size() > 18 || o.base.find(' ') != std::string::npos)
        die("--base wants 1 to 18 characters without blanks");
    if (o.reaches > o.sections) die("more reaches than sections");
    if (o.kbl > INT32_MAX || o.sections > INT32_MAX || o.reaches > INT32_MAX || o.pieces > INT32_MAX)
        die("counts must fit 32 bits");
    if (o.sections > 15001) std::fprintf(stderr, "gen_results: warning: more than 15001 sections\n");
    return o;
}

// The network: what the header of the results file holds, and where each
// section lies for the flood wave.
struct Network {
    kit::Network header;
    std::vector<float> along;    // distance from the upstream end of the network, 0 to 1
    std::vector<float> base_q;   // base flow at each section
};

// Reaches are stored in reverse order of their numbers; every other reach has
// its Pk decreasing downstream. Sections are 100 m apart.
Network build_network(const Options& o) {
    Network n;
    kit::Network& h = n.header;
    const auto R = o.reaches;
    const auto S = o.sections;
    h.kbl = static_cast<std::int32_t>(o.date_width == 8 ? -o.kbl : o.kbl);
    h.ibu.resize(static_cast<std::size_t>(R));
    for (std::int64_t ib = 1; ib <= R; ++ib) h.ibu[static_cast<std::size_t>(ib - 1)] = static_cast<std::int32_t>(R - ib + 1);
    const std::int64_t per = S / R;
    const std::int64_t extra = S % R;
    std::int64_t next = 1;
    for (std::int64_t k = 1; k <= R; ++k) {
        const std::int64_t count = per + (k <= extra ? 1 : 0);
        h.bounds.emplace_back(static_cast<std::int32_t>(next), static_cast<std::int32_t>(next + count - 1));
        const bool decreasing = k % 2 == 0;
        const float bed0 = 300.0f - 10.0f * static_cast<float>(k);
        for (std::int64_t i = 0; i < count; ++i) {
            const float d = 100.0f * static_cast<float>(i);
            const float pk = decreasing ? 100.0f * static_cast<float>(count - 1 - i) : d;
            h.xl.push_back(pk);
            h.zfd.push_back(bed0 - 0.0005f * d);
            h.ygeo.push_back(20.0f + 2.0f * static_cast<float>(k));
            h.ybas.push_back(0.5f);
            h.ibs.push_back(static_cast<std::int32_t>(k));
            n.along.push_back(static_cast<float>(next - 1 + i) / static_cast<float>(S));
            n.base_q.push_back(20.0f + 5.0f * static_cast<float>(k));
        }
        next += count;
    }
    h.zmin = *std::min_element(h.zfd.begin(), h.zfd.end());
    return n;
}

// Values of every variable at one date, from the flood wave: a Gaussian
// hydrograph that travels down the network and flattens as it goes. The wave
// peaks at the upstream end at t_peak and reaches the downstream end half the
// simulated duration later, whatever the number of dates.
struct Fields {
    std::vector<float> z, q, v, c, other;
};

void fill_fields(const Network& n, double t, double t_peak, double width, double duration, double z_shift, Fields& f) {
    const kit::Network& h = n.header;
    const std::size_t S = h.xl.size();
    for (std::size_t s = 0; s < S; ++s) {
        const double lag = 0.5 * duration * n.along[s];
        const double spread = width * (1.0 + n.along[s]);
        const double u = (t - t_peak - lag) / spread;
        const double g = std::exp(-u * u);
        const double q = n.base_q[s] + 400.0 * g * width / spread;
        const double depth = 0.35 * std::sqrt(q);
        f.q[s] = static_cast<float>(q);
        f.z[s] = static_cast<float>(h.zfd[s] + depth + z_shift);
        f.v[s] = static_cast<float>(q / (h.ygeo[s] * depth));
        f.c[s] = static_cast<float>(1.0 + 12.0 * g);
        f.other[s] = static_cast<float>(0.9 * q / (h.ygeo[s] * depth));
    }
}

const std::vector<float>& field_of(char letter, const Fields& f) {
    switch (letter) {
        case 'Z': case 'z': return f.z;
        case 'Q': case 'q': return f.q;
        case 'V': case 'v': return f.v;
        case 'C': case 'c': return f.c;
        default: return f.other;
    }
}

// A date in a field of at most `width` characters, as short as it can be.
std::string number_text(double v, std::size_t width) {
    char buf[64];
    for (int d = 6; d >= 0; --d) {
        std::snprintf(buf, sizeof buf, "%.*f", d, v);
        std::string s = buf;
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        if (s.size() <= width) return s;
    }
    std::snprintf(buf, sizeof buf, "%.3E", v);
    return buf;
}

void write_text(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) die("cannot create " + path + ": " + std::strerror(errno));
    if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0)
        die("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    const Network net = build_network(o);
    const std::string results_name = o.base + ".bin";
    const std::string dir = o.dir.back() == '/' ? o.dir : o.dir + "/";

    // Size of one time record and of the header, to turn --size into dates.
    const std::int64_t payload = (o.date_width == 8 ? 13 : 9) + 4 * o.sections;
    const std::int64_t per_date = static_cast<std::int64_t>(o.letters.size()) * kit::framed_size(payload, o.pieces);
    if (o.size > 0) o.dates = std::max<std::int64_t>(2, o.size / per_date);

    const double duration = o.dt * static_cast<double>(o.dates - 1);
    const double t_peak = 0.25 * duration;
    const double width = std::max(o.dt, 0.08 * duration);
    Fields f;
    for (auto* v : {&f.z, &f.q, &f.v, &f.c, &f.other}) v->resize(static_cast<std::size_t>(o.sections));
    // Every record, header and time records alike, in o.pieces pieces.
    const kit::RecordOptions in_pieces{.pieces = static_cast<int>(o.pieces)};
    std::int64_t bytes = 0;
    try {
        kit::FileSink out(dir + results_name);
        kit::ResultsWriter w(out);
        w.header(net.header, o.pieces);
        for (std::int64_t k = 0; k < o.dates; ++k) {
            const double t = o.dt * static_cast<double>(k);
            fill_fields(net, t, t_peak, width, duration, o.z_shift, f);
            for (char letter : o.letters) w.record(t, letter, field_of(letter, f), in_pieces);
        }
        bytes = out.close();
    } catch (const std::exception& e) {
        die(e.what());
    }

    // Index file: the results file is named on a BIN line (and on a CCT line for
    // concentrations), among lines that the tool ignores.
    write_text(dir + o.base + ".REP",
               "* run index written by gen_results\n"
               "NET " + o.base + ".net\n"
               "BIN " + results_name + "\n"
               "CCT " + results_name + "\n");

    // Final-state file: the last date in minutes in columns 21 to 30.
    const double last_t = o.dt * static_cast<double>(o.dates - 1);
    const std::string minutes = number_text(last_t / 60.0, 10);
    char marker[96];
    std::snprintf(marker, sizeof marker, "$ date en minutes : %10s", minutes.c_str());
    write_text(dir + "Rivo_fin.ini", std::string("* final state written by gen_results\n") + marker +
                                         "\n$ etat final\n");

    // Summary for the scripts: a reach in the middle of the network and the Pk
    // of its middle section, so the time series is taken inside the records.
    const std::int64_t reach = (o.reaches + 1) / 2;
    const kit::Network& h = net.header;
    const auto pos = static_cast<std::size_t>(h.ibu[static_cast<std::size_t>(reach - 1)] - 1);
    const auto [first, last] = h.bounds[pos];
    const std::int32_t mid = first + (last - first) / 2;
    char info[1024];
    std::snprintf(info, sizeof info,
                  "base=%s\nresults=%s\nbytes=%lld\nsections=%lld\nreaches=%lld\nletters=%s\ndates=%lld\n"
                  "date_width=%d\nkbl=%lld\npieces=%lld\ndt=%g\nlast_hours=%s\nreach=%lld\npk=%s\nsection=%d\n"
                  "reach_sections=%d\n",
                  o.base.c_str(), results_name.c_str(), static_cast<long long>(bytes),
                  static_cast<long long>(o.sections), static_cast<long long>(o.reaches), o.letters.c_str(),
                  static_cast<long long>(o.dates), o.date_width, static_cast<long long>(o.kbl),
                  static_cast<long long>(o.pieces), o.dt, number_text(last_t / 3600.0, 10).c_str(),
                  static_cast<long long>(reach), number_text(h.xl[static_cast<std::size_t>(mid - 1)], 15).c_str(),
                  mid, last - first + 1);
    write_text(dir + "bench.info", info);

    std::printf("%s: %lld bytes, %lld sections, %lld reaches, %lld dates x %zu letters\n",
                (dir + results_name).c_str(), static_cast<long long>(bytes), static_cast<long long>(o.sections),
                static_cast<long long>(o.reaches), static_cast<long long>(o.dates), o.letters.size());
    return 0;
}

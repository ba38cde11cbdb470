// Writes the example run: a small river network of three reaches through which
// a flood wave passes, with its index file, its results file (water levels Z,
// discharges Q and velocities V every half hour for two days) and its
// final-state file. Usage: make_example DIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

class Writer {
public:
    explicit Writer(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {}
    bool ok() const { return static_cast<bool>(out_); }

    // One record: its payload between two byte counts.
    void record(const std::vector<unsigned char>& payload) {
        marker(static_cast<std::int32_t>(payload.size()));
        out_.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
        marker(static_cast<std::int32_t>(payload.size()));
    }

private:
    void marker(std::int32_t v) {
        unsigned char b[4];
        for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i));
        out_.write(reinterpret_cast<const char*>(b), 4);
    }
    std::ofstream out_;
};

struct Payload {
    std::vector<unsigned char> bytes;
    template <class T>
    Payload& put(T v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));  // the machine writes little-endian
        bytes.insert(bytes.end(), b, b + sizeof(T));
        return *this;
    }
};

struct Reach {
    int sections;
    float pk_first;
    float pk_step;    // negative: Pk decreasing downstream
    float bed_first;  // bed level at the first section
    float slope;      // bed drop per section
    float width;
    float base_flow;
    float delay_h;    // arrival of the wave at the first section, hours
};

// Reaches in their stored order. The user numbers them 1 (main river upstream),
// 2 (tributary, Pk decreasing downstream), 3 (main river downstream).
const Reach stored[] = {
    {80, 3000.0f, -30.0f, 212.0f, 0.03f, 25.0f, 15.0f, 2.0f},    // position 1: the tributary
    {120, 0.0f, 100.0f, 220.0f, 0.05f, 40.0f, 60.0f, 0.0f},      // position 2: main river upstream
    {100, 12000.0f, 100.0f, 214.0f, 0.04f, 55.0f, 75.0f, 6.0f},  // position 3: main river downstream
};
const std::int32_t ibu[] = {2, 1, 3};  // reach number -> stored position
constexpr int kbl = 100;

void write_results(const std::string& path, bool long_dates) {
    Writer w(path);
    std::vector<float> xl, bed, width, base, delay;
    std::vector<std::int32_t> bounds;
    for (const Reach& r : stored) {
        bounds.push_back(static_cast<std::int32_t>(xl.size()) + 1);
        for (int i = 0; i < r.sections; ++i) {
            xl.push_back(r.pk_first + r.pk_step * static_cast<float>(i));
            bed.push_back(r.bed_first - r.slope * static_cast<float>(i));
            width.push_back(r.width);
            base.push_back(r.base_flow);
            delay.push_back(r.delay_h + 0.02f * static_cast<float>(i));
        }
        bounds.push_back(static_cast<std::int32_t>(xl.size()));
    }
    const auto ismax = static_cast<std::int32_t>(xl.size());
    const std::int32_t ibmax = 3;

    Payload dims;
    dims.put(ibmax).put(ismax).put(long_dates ? -kbl : kbl);
    w.record(dims.bytes);
    Payload order;
    for (std::int32_t k : ibu) order.put(k);
    w.record(order.bytes);
    Payload reach_bounds;
    for (std::int32_t b : bounds) reach_bounds.put(b);
    w.record(reach_bounds.bytes);
    for (int ks = 0; ks < ismax; ks += kbl) {
        Payload p;
        for (int s = ks; s < std::min(ks + kbl, static_cast<int>(ismax)); ++s) p.put(xl[s]);
        w.record(p.bytes);
    }
    w.record(Payload().put(200.0f).bytes);  // lowest bed level of the network
    for (int ks = 0; ks < ismax; ks += kbl) {
        Payload p;
        for (int s = ks; s < std::min(ks + kbl, static_cast<int>(ismax)); ++s)
            p.put(bed[s]).put(width[s]).put(0.5f * width[s]);
        w.record(p.bytes);
    }
    for (int ks = 0; ks < ismax; ks += kbl) {
        Payload p;
        for (int s = ks; s < std::min(ks + kbl, static_cast<int>(ismax)); ++s) p.put(static_cast<std::int32_t>(1));
        w.record(p.bytes);
    }

    // A flood wave: a bell-shaped hydrograph that reaches each section later.
    for (int step = 0; step <= 96; ++step) {
        const double hours = 0.5 * step;
        std::vector<float> z(xl.size()), q(xl.size()), v(xl.size());
        for (std::size_t s = 0; s < xl.size(); ++s) {
            const double lag = (hours - 10.0 - delay[s]) / 5.0;
            const double flow = base[s] * (1.0 + 4.0 * std::exp(-lag * lag));
            const double depth = std::pow(flow / (width[s] * 1.2), 0.6);
            q[s] = static_cast<float>(flow);
            z[s] = static_cast<float>(bed[s] + depth);
            v[s] = static_cast<float>(flow / (width[s] * depth));
        }
        for (auto [letter, values] : {std::pair<char, const std::vector<float>*>{'Z', &z}, {'Q', &q}, {'V', &v}}) {
            Payload p;
            p.put(ismax);
            if (long_dates) {
                p.put(hours * 3600.0);
            } else {
                p.put(static_cast<float>(hours * 3600.0));
            }
            p.put(letter);
            for (float x : *values) p.put(x);
            w.record(p.bytes);
        }
    }
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_example DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    write_results(dir + "/crue.bin", false);
    write_results(dir + "/crue8.bin", true);
    write_text(dir + "/crue.REP", "Calcul de la crue d'essai\r\nGEO crue.geo\r\nBIN crue.bin\r\n");
    write_text(dir + "/crue8.REP", "Calcul de la crue d'essai, dates en double precision\r\nBIN crue8.bin\r\n");
    write_text(dir + "/Rivo_fin.ini",
               "Etat final du calcul de la crue d'essai\r\n$ date en minutes :    2880.0\r\n");
    write_text(dir + "/hydrogramme.txt", "crue\r\nQDT\r\n1\r\n6000\r\n0 48\r\n");
    write_text(dir + "/profil.txt", "crue\r\nZDX\r\n3\r\n15\r\n");
    return 0;
}

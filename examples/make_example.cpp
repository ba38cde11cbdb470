// Writes the example run: a small river network of three reaches through which
// a flood wave passes, with its index file, its results file (water levels Z,
// discharges Q and velocities V every half hour for two days) and its
// final-state file. Usage: make_example DIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "results_kit/writer.hpp"

namespace {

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
    kit::Network net;
    net.kbl = long_dates ? -kbl : kbl;
    net.ibu.assign(std::begin(ibu), std::end(ibu));
    net.zmin = 200.0f;  // lowest bed level of the network
    std::vector<float> base, delay;
    for (const Reach& r : stored) {
        const auto first = static_cast<std::int32_t>(net.xl.size()) + 1;
        for (int i = 0; i < r.sections; ++i) {
            net.xl.push_back(r.pk_first + r.pk_step * static_cast<float>(i));
            net.zfd.push_back(r.bed_first - r.slope * static_cast<float>(i));  // bed level
            net.ygeo.push_back(r.width);
            net.ybas.push_back(0.5f * r.width);
            net.ibs.push_back(1);
            base.push_back(r.base_flow);
            delay.push_back(r.delay_h + 0.02f * static_cast<float>(i));
        }
        net.bounds.emplace_back(first, static_cast<std::int32_t>(net.xl.size()));
    }
    const std::vector<float>& xl = net.xl;
    const std::vector<float>& bed = net.zfd;
    const std::vector<float>& width = net.ygeo;

    kit::FileSink file(path);
    kit::ResultsWriter w(file);
    w.header(net);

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
        w.record(hours * 3600.0, 'Z', z).record(hours * 3600.0, 'Q', q).record(hours * 3600.0, 'V', v);
    }
    file.close();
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
    try {
        write_results(dir + "/crue.bin", false);
        write_results(dir + "/crue8.bin", true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_example: %s\n", e.what());
        return 1;
    }
    write_text(dir + "/crue.REP", "Calcul de la crue d'essai\r\nGEO crue.geo\r\nBIN crue.bin\r\n");
    write_text(dir + "/crue8.REP", "Calcul de la crue d'essai, dates en double precision\r\nBIN crue8.bin\r\n");
    write_text(dir + "/Rivo_fin.ini",
               "Etat final du calcul de la crue d'essai\r\n$ date en minutes :    2880.0\r\n");
    write_text(dir + "/hydrogramme.txt", "crue\r\nQDT\r\n1\r\n6000\r\n0 48\r\n");
    write_text(dir + "/profil.txt", "crue\r\nZDX\r\n3\r\n15\r\n");
    return 0;
}

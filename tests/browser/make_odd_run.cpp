// Writes a small run whose curves a chart can get wrong: usage make_odd_run DIR.
//   DIR/odd.REP    BIN odd.bin, CCT odd_c.bin
//   DIR/odd.bin    reach 1: Pk decreasing along its sections (400 ... 0);
//                  reach 2: Pk going back and forth (0, 100, 50, 200, 150);
//                  Z and Q at 0, 1, 2 h, then 1.5 h (a date back in time),
//                  then 3 h stored twice; Q has no value (NaN) at section 1 at 2 h
//   DIR/odd_c.bin  the concentrations, with 8-byte dates and dates of their own:
//                  C at 0.5, 1 and 2.5 h
//   DIR/scen.REP, DIR/scen.bin  a scenario of the odd run to compare with it:
//                  reach 1 re-cut (no section at Pk 200 any more, one at 250),
//                  Z raised by 0.5 from Pk 300 on and lowered by 0.25 along
//                  reach 2, Z and Q at 0, 1, 2 and 3 h
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "results_kit/writer.hpp"

namespace {

kit::Network network(std::int32_t kbl) { return kit::chain({{400, 300, 200, 100, 0}, {0, 100, 50, 200, 150}}, kbl); }

std::vector<float> values(float base, float step) {
    std::vector<float> v;
    for (int s = 0; s < 10; ++s) v.push_back(base + step * static_cast<float>(s));
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_odd_run DIR\n");
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        kit::ResultsImage main(network(3));
        for (const double h : {0.0, 1.0, 2.0, 1.5, 3.0}) {
            const auto x = static_cast<float>(h);
            std::vector<float> q = values(100.0f + 10.0f * x, 1.0f);
            if (h == 2.0) q[0] = std::numeric_limits<float>::quiet_NaN();
            main.record(3600.0 * h, 'Z', values(10.0f + x, 0.25f)).record(3600.0 * h, 'Q', q);
        }
        main.record(3600.0 * 3, 'Z', values(14.5f, 0.25f)).record(3600.0 * 3, 'Q', values(145.0f, 1.0f));
        main.save(dir / "odd.bin");
        kit::ResultsImage cct(network(-3));
        for (const double h : {0.5, 1.0, 2.5}) cct.record(3600.0 * h, 'C', values(static_cast<float>(h), 0.5f));
        cct.save(dir / "odd_c.bin");
        std::ofstream(dir / "odd.REP") << "Index du calcul\nBIN odd.bin\nCCT odd_c.bin\n";

        const std::vector<float> recut = {400, 300, 250, 100, 0};
        kit::ResultsImage scen(kit::chain({recut, {0, 100, 50, 200, 150}}, 3));
        for (int h = 0; h <= 3; ++h) {
            const auto x = static_cast<float>(h);
            std::vector<float> z = values(10.0f + x, 0.25f);
            for (std::size_t s = 0; s < 5; ++s) z[s] = 10.0f + x + 0.25f * (400 - recut[s]) / 100 + (recut[s] >= 300 ? 0.5f : 0.0f);
            for (std::size_t s = 5; s < 10; ++s) z[s] -= 0.25f;
            scen.record(3600.0 * h, 'Z', z).record(3600.0 * h, 'Q', values(100.0f + 10.0f * x, 1.0f));
        }
        scen.save(dir / "scen.bin");
        std::ofstream(dir / "scen.REP") << "Index du calcul\nBIN scen.bin\n";
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_odd_run: %s\n", e.what());
        return 1;
    }
    return 0;
}

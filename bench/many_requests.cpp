// many_requests: serves many requests in one pass of the engine, as the
// command line will, and prints a checksum of what it found.
//
// Usage: many_requests FILE MODE
//   MODE one-series     one series at the middle section of reach 1, whole run
//        reach          100 series at sections of reach 1 (letter Q) and 5
//                       profiles of reach 1 (letter Z) spread over the run
//        spread         100 series at sections spread over the whole network
//                       (letters Q and Z: 200 curves)
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>

#include "results/engine.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: many_requests FILE one-series|reach|spread\n");
        return 2;
    }
    const std::string mode = argv[2];
    try {
        results::ResultsFile file = results::ResultsFile::open(argv[1]);
        const auto& net = file.network();
        const auto reach = net.reach_sections(1);
        const std::int32_t lo = std::min(reach.first, reach.last);
        const std::int32_t hi = std::max(reach.first, reach.last);
        results::Engine engine(file);
        std::size_t series = 0;
        std::size_t profiles = 0;
        const double forever = 1e30;
        if (mode == "one-series") {
            engine.add(results::SeriesRequest{'Q', (lo + hi) / 2, 0, forever});
            series = 1;
        } else if (mode == "reach") {
            for (int k = 0; k < 100; ++k) {
                engine.add(results::SeriesRequest{'Q', lo + (hi - lo) * k / 99, 0, forever});
            }
            series = 100;
            // The profiles are spread over the run: the catalogue is not asked,
            // so the dates come from the generator's time step (see bench.info).
            const char* last = std::getenv("LAST_SECONDS");
            const double end = last != nullptr ? std::atof(last) : 3600.0 * 48;
            for (int k = 1; k <= 5; ++k) {
                engine.add(results::ProfileRequest{'Z', reach.first, reach.last, static_cast<float>(end * k / 5)});
            }
            profiles = 5;
        } else if (mode == "spread") {
            for (int k = 0; k < 100; ++k) {
                const std::int32_t s = 1 + (net.ismax - 1) * k / 99;
                engine.add(results::SeriesRequest{'Q', s, 0, forever});
                engine.add(results::SeriesRequest{'Z', s, 0, forever});
            }
            series = 200;
        } else {
            std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
            return 2;
        }
        engine.run();
        double sum = 0;
        std::size_t points = 0;
        for (std::size_t i = 0; i < series; ++i) {
            for (const auto& p : engine.series(i).points) sum += p.value;
            points += engine.series(i).points.size();
        }
        for (std::size_t i = 0; i < profiles; ++i) {
            for (const auto& v : engine.profile(i).values) sum += v.value;
        }
        std::printf("%zu points, %zu profiles, %lld records, sum %.6g\n", points, profiles,
                    static_cast<long long>(engine.records_read()), sum);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "many_requests: %s\n", e.what());
        return 1;
    }
    return 0;
}

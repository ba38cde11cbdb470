// many_requests: serves many requests in one pass of the engine, as the
// command line will, and prints a checksum of what it found.
//
// Usage: many_requests FILE MODE [WAY]
//   MODE one-series     one series at the middle section of reach 1, whole run
//        reach          100 series at sections of reach 1 (letter Q) and 5
//                       profiles of reach 1 (letter Z) spread over the run
//        reach-series   100 series at sections of reach 1 x letters Q and Z
//                       (200 curves, the requests of `cli_bench.sh`'s (s))
//        spread         100 series at sections spread over the whole network
//                       (letters Q and Z: 200 curves)
//   WAY  chosen (default: as the reading rule chooses), streamed, paged or mapped
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "results/engine.hpp"
#include "results/file_source.hpp"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "Usage: many_requests FILE one-series|reach|reach-series|spread [chosen|streamed|paged|mapped]\n");
        return 2;
    }
    const std::string mode = argv[2];
    const std::string way = argc == 4 ? argv[3] : "chosen";
    using Access = results::Access;
    const Access access = way == "streamed" ? Access::streamed
                          : way == "paged"  ? Access::paged
                          : way == "mapped" ? Access::mapped
                                            : Access::chosen;
    try {
        results::ResultsFile file = results::ResultsFile::open(argv[1], nullptr, access);
        const results::Network net = file.network();
        const auto reach = net.sections_of(1);
        const std::int32_t lo = std::min(reach.first, reach.last);
        const std::int32_t hi = std::max(reach.first, reach.last);
        // READING_LOG=1: what the byte source asked of the system for the
        // time records, on standard error.
        std::vector<results::FileOnDisk::Event> log;
        auto* source = dynamic_cast<results::FileSource*>(&file.reader().source());
        const bool logging = std::getenv("READING_LOG") != nullptr && source != nullptr;
        if (logging) source->set_log(&log);
        results::Engine engine(file);
        std::size_t series = 0;
        std::size_t profiles = 0;
        const double forever = 1e30;
        if (mode == "one-series") {
            // SECTION: the section of the series (default: the middle of reach 1).
            const char* at = std::getenv("SECTION");
            engine.add(results::SeriesRequest{'Q', at != nullptr ? std::atoi(at) : (lo + hi) / 2, 0, forever});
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
        } else if (mode == "reach-series") {
            for (const char letter : {'Q', 'Z'}) {
                for (int k = 0; k < 100; ++k) {
                    engine.add(results::SeriesRequest{static_cast<std::uint8_t>(letter), lo + (hi - lo) * k / 99, 0,
                                                      forever});
                }
            }
            series = 200;
        } else if (mode == "spread") {
            for (int k = 0; k < 100; ++k) {
                const std::int32_t s = 1 + (net.section_count() - 1) * k / 99;
                engine.add(results::SeriesRequest{'Q', s, 0, forever});
                engine.add(results::SeriesRequest{'Z', s, 0, forever});
            }
            series = 200;
        } else {
            std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
            return 2;
        }
        engine.run();
        if (logging) {
            std::map<char, std::pair<long long, long long>> counts;  // requests and bytes of each kind
            for (const auto& e : log) {
                auto& c = counts[e.kind];
                ++c.first;
                c.second += e.kind == 'w' || e.kind == 'a' ? 0 : e.length;
                if (e.kind == 'w') {
                    static const char* ways[] = {"streamed", "streamed", "paged", "paged, pages announced ahead",
                                                 "mapped", "mapped"};
                    std::fprintf(stderr, "  from offset %lld: %s\n", static_cast<long long>(e.offset),
                                 ways[e.length]);
                }
            }
            for (const auto& [kind, c] : counts) {
                if (kind == 'w') continue;
                const char* what = kind == 'r' ? "reads" : kind == 'p' ? "announcements" : kind == 'v' ? "views" : "advice";
                std::fprintf(stderr, "  %s: %lld, %lld bytes\n", what, c.first, c.second);
            }
        }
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

// two_passes: the engine's pass over one results file, or over two side by
// side in two threads as a comparison of two runs reads them, with the same
// requests on each; prints a checksum of what each found.
//
// Usage: two_passes MODE FILE [FILE2]
//   MODE envelope   the highest Z of every section of the middle reach (compare profile --max)
//        spread     100 series at sections spread over the network, Q and Z (compare series)
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "results/engine.hpp"

namespace {

double one_pass(const char* path, const std::string& mode) {
    results::ResultsFile file = results::ResultsFile::open(path, nullptr, results::Access::chosen);
    const results::Network net = file.network();
    results::Engine engine(file);
    const double forever = 1e30;
    if (mode == "envelope") {
        const auto reach = net.sections_of((net.reach_count() + 1) / 2);
        engine.add(results::EnvelopeRequest{'Z', reach.first, reach.last, -forever, forever});
    } else {
        for (int k = 0; k < 100; ++k) {
            const std::int32_t s = 1 + (net.section_count() - 1) * k / 99;
            engine.add(results::SeriesRequest{'Q', s, -forever, forever});
            engine.add(results::SeriesRequest{'Z', s, -forever, forever});
        }
    }
    engine.run();
    double sum = 0;
    if (mode == "envelope") {
        for (const auto& s : engine.envelope(0).sections)
            if (s.highest) sum += s.highest->value;
    } else {
        for (std::size_t i = 0; i < 200; ++i)
            for (const auto& p : engine.series(i).points) sum += p.value;
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "Usage: two_passes envelope|spread FILE [FILE2]\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode != "envelope" && mode != "spread") {
        std::fprintf(stderr, "unknown mode %s\n", argv[1]);
        return 2;
    }
    try {
        double second = 0;
        std::exception_ptr failed;
        std::thread other;
        if (argc == 4) {
            other = std::thread([&] {
                try {
                    second = one_pass(argv[3], mode);
                } catch (...) {
                    failed = std::current_exception();
                }
            });
        }
        const double first = one_pass(argv[2], mode);
        if (other.joinable()) other.join();
        if (failed) std::rethrow_exception(failed);
        std::printf("sum %.9g", first);
        if (argc == 4) std::printf(", second %.9g", second);
        std::printf("\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "two_passes: %s\n", e.what());
        return 1;
    }
    return 0;
}

// Micro-benchmarks (Google Benchmark) of the pieces whose cost grows with the
// size of a run: the engine's pass over a run held in memory, for one series
// and for many curves at once, and the shortest texts of the values that the
// command line writes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "cli/numbers.hpp"
#include "results_kit/writer.hpp"
#include "results/engine.hpp"
#include "support/memory_source.hpp"

namespace {

// 3000 sections in one reach, Z Q V at 600 dates: about 22 MB.
const kit::Bytes& run_in_memory() {
    static const kit::Bytes bytes = [] {
        std::vector<float> pk(3000);
        for (std::size_t s = 0; s < pk.size(); ++s) pk[s] = 10.0f * static_cast<float>(s);
        kit::ResultsImage f(kit::chain({pk}, 1000));
        std::vector<float> values(pk.size());
        for (int d = 0; d < 600; ++d) {
            for (char letter : {'Z', 'Q', 'V'}) {
                for (std::size_t s = 0; s < values.size(); ++s) values[s] = static_cast<float>(d) + 0.001f * static_cast<float>(s);
                f.record(600.0 * d, letter, values);
            }
        }
        return f.bytes();
    }();
    return bytes;
}

void one_pass(benchmark::State& state, int series_count, int profile_count) {
    const kit::Bytes& bytes = run_in_memory();
    for (auto _ : state) {
        results::ResultsFile file(fixture::memory_reader(bytes));
        results::Engine engine(file);
        for (int k = 0; k < series_count; ++k) {
            engine.add(results::SeriesRequest{'Q', 1 + 2999 * k / std::max(series_count - 1, 1), 0, 1e30});
        }
        for (int k = 0; k < profile_count; ++k) {
            engine.add(results::ProfileRequest{'Z', 1, 3000, static_cast<float>(600.0 * 599 * (k + 1) / profile_count)});
        }
        engine.run();
        benchmark::DoNotOptimize(engine.records_read());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_OneSeries(benchmark::State& state) { one_pass(state, 1, 0); }
void BM_HundredSeriesAndFiveProfiles(benchmark::State& state) { one_pass(state, 100, 5); }

void BM_ValueTexts(benchmark::State& state) {
    std::vector<float> values(4096);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = 100.0f + 0.37f * static_cast<float>(i);
    char buf[cli::number_text_room];
    for (auto _ : state) {
        for (float v : values) benchmark::DoNotOptimize(cli::put_value(buf, v));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

BENCHMARK(BM_OneSeries);
BENCHMARK(BM_HundredSeriesAndFiveProfiles);
BENCHMARK(BM_ValueTexts);

}  // namespace

BENCHMARK_MAIN();

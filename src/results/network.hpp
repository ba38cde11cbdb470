// The network model: the reaches and cross-sections of the river network, as
// the header of the results file describes them. Loaded once by lececr, then
// only read. Tables are indexed from 1, as the reach and section numbers are.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "results/record_reader.hpp"

namespace results {

// Capacity of the per-section tables, and of every time record.
inline constexpr int max_sections = 15001;
// Capacity of the reach tables.
inline constexpr int max_reaches = 150;

struct data_rododori {
    std::int32_t ibmax = 0;
    std::int32_t ismax = 0;
    std::int32_t kbl = 0;
    bool long_t = false;
    std::array<std::int32_t, max_reaches + 1> ibu{};
    std::array<std::int32_t, max_reaches + 1> is1{};
    std::array<std::int32_t, max_reaches + 1> is2{};
    std::array<float, max_sections + 1> xl{};
    float zmin = 0.0f;
    std::array<float, max_sections + 1> zfd{};
    std::array<float, max_sections + 1> ygeo{};
    std::array<float, max_sections + 1> ybas{};
    std::array<std::int32_t, max_sections + 1> ibs{};
};

// Opens the results file `ficres` (a 32-character field) on `unit`, loads its
// header into `net`, writes the header report lines on standard output and
// returns the reader, positioned on the first time record. Without `report`
// the header report lines are not written.
std::unique_ptr<RecordReader> lececr(int unit, const std::string& ficres, data_rododori& net, bool report = true);

}  // namespace results

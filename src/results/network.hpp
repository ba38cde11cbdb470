// The network model: the reaches and cross-sections of the river network, as
// the header of the results file describes them. Loaded once by the header
// reader, then only read. Tables are indexed from 1, as the reach and section
// numbers are.
//
// Legacy names, kept as the simulator's documents use them: `data_rododori`
// the model; `ibmax` the number of reaches, `ismax` of sections; `kbl` the
// block size of the per-section header records (negative in the file when the
// time records carry 8-byte dates, which `long_t` then says); `ibu`(ib) the
// position in the bounds tables of the reach that the user calls ib; `is1`(k),
// `is2`(k) the first and last section of the reach at position k; `xl`(s) the
// Pk of section s; `zmin`, `zfd`, `ygeo`, `ybas`, `ibs` geometry kept but unused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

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

    // The sections of the reach that the user calls `reach` (1..ibmax), first
    // and last as stored: the last may come before the first.
    struct Reach {
        std::int32_t first = 0;
        std::int32_t last = 0;
    };
    bool has_reach(std::int32_t reach) const { return reach >= 1 && reach <= ibmax; }
    Reach reach_sections(std::int32_t reach) const {
        const auto k = static_cast<std::size_t>(ibu[static_cast<std::size_t>(reach)]);
        return {is1[k], is2[k]};
    }
};

// The network as the tool outside the dialogue sees it, in plain words: the
// reaches numbered as the user calls them (1..reach_count()), the sections
// numbered over the whole network (1..section_count()), the Pk of each. A view
// over the model, which must outlive it.
class Network {
public:
    explicit Network(const data_rododori& model) : model_(&model) {}

    std::int32_t reach_count() const { return model_->ibmax; }
    std::int32_t section_count() const { return model_->ismax; }
    bool has_reach(std::int32_t reach) const { return model_->has_reach(reach); }
    bool has_section(std::int32_t section) const { return section >= 1 && section <= model_->ismax; }

    // The sections of a reach, first and last as stored: the last may come
    // before the first, and the reach has no section then.
    struct Sections {
        std::int32_t first = 0;
        std::int32_t last = 0;
        bool empty() const { return first > last; }
    };
    Sections sections_of(std::int32_t reach) const {
        const data_rododori::Reach r = model_->reach_sections(reach);
        return {r.first, r.last};
    }
    float pk(std::int32_t section) const { return model_->xl[static_cast<std::size_t>(section)]; }
    // Whether the time records carry their dates on 8 bytes (else 4).
    bool long_dates() const { return model_->long_t; }

    const data_rododori& model() const { return *model_; }

private:
    const data_rododori* model_;
};

// The section of `reach` (1..reach_count()) whose Pk is nearest to `pk`, in the
// network's numbering: distances in double precision, a strictly smaller one
// wins, so the lower-numbered section on a tie. None when the reach has no
// section, or no distance is below 1e30 (a NaN Pk).
std::optional<std::int32_t> nearest_section(const Network& net, std::int32_t reach, float pk);

}  // namespace results

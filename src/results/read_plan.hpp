// Which values of a record are read for a set of requests, and where each
// request finds its own: a pure function of the requests' section ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace results {

// Sections first..last of the network, numbered from 1; none when first > last.
struct SectionRange {
    std::int32_t first = 0;
    std::int32_t last = 0;

    bool empty() const { return first > last; }
    std::size_t size() const { return empty() ? 0 : static_cast<std::size_t>(last - first + 1); }
    bool operator==(const SectionRange&) const = default;
};

struct ReadPlan {
    // Sections read together, in increasing order, each copied to `offset`
    // of one buffer of `values` values.
    struct Stretch {
        SectionRange sections;
        std::size_t offset = 0;
        bool operator==(const Stretch&) const = default;
    };
    std::vector<Stretch> stretches;
    // Where each range's first value lies in the buffer (0 for an empty range).
    std::vector<std::size_t> offsets;
    std::size_t values = 0;
};

// Two needed stretches closer than this many values are read as one: copying
// a few unneeded values costs less than one more fetch.
inline constexpr std::int32_t merge_gap = 16;

ReadPlan plan_reads(std::span<const SectionRange> ranges);

}  // namespace results

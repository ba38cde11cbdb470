// Where a Pk falls among the sections of a reach: on a section, between two
// (the value taken linearly in Pk between them), or outside the reach. Two
// runs of the same river are matched this way, by place rather than by
// section number: a scenario may add or remove sections.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace analysis {

struct PkMatch {
    enum class Kind {
        same,          // a section lies at the Pk
        interpolated,  // between two sections, `lower` and `upper` in the reach's order
        outside,       // before the first or after the last Pk of the reach
    };
    Kind kind = Kind::outside;
    std::int32_t lower = 0;  // index among the reach's sections (0-based); the section itself when same
    std::int32_t upper = 0;
    double upper_weight = 0.0;  // value = (1 - w) * value[lower] + w * value[upper]
    double gap = 0.0;           // |Pk(upper) - Pk(lower)|; 0 when same
};

// The match of `pk` among the Pks of a reach's sections in their stored
// order, increasing or decreasing along the reach. A Pk equal to a section's
// is that section (the first such, where two sections share a Pk).
PkMatch match_pk(std::span<const float> reach_pks, double pk);

// The value at the match from the values of the reach's sections (same order);
// none outside, or where a value used is not a number.
std::optional<double> value_at_match(const PkMatch& match, std::span<const double> values);

}  // namespace analysis

// The sections of two runs of one river matched by place: a scenario may add
// sections (a bridge), remove some or re-cut a reach, so the reference's
// section at a Pk is compared with the scenario's value at that Pk, taken
// from the scenario's section there or linearly between its two neighbours.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "analysis/pk_matching.hpp"

namespace analysis {

enum class Matched {
    same,          // the scenario has a section at the Pk
    interpolated,  // between two of its sections
    too_far,       // between two sections farther apart than allowed: across a structure, nothing is taken
    outside,       // beyond the ends of the scenario's reach: nothing is taken
};

struct SectionMatch {
    Matched matched = Matched::outside;
    PkMatch at;  // where the Pk falls among the scenario's sections
};

// The match of the reference's Pk `pk` among the Pks of the scenario's reach
// (in their stored order). With `max_gap`, two neighbours farther apart than
// it are not interpolated between.
SectionMatch match_section(std::span<const float> scenario_pks, double pk, std::optional<double> max_gap);

// The scenario's value at the match, from the values of its reach's sections
// (same order): none when nothing is taken or a value used is not a number.
std::optional<double> value_at(const SectionMatch& match, std::span<const double> scenario_values);

// The scenario's section that stands for the place when something must be
// taken from one section, not between two (the date of an extreme): the
// section itself, or the nearer neighbour (the lower one at mid-way). None
// when nothing is taken.
std::optional<std::size_t> standing_section(const SectionMatch& match);

}  // namespace analysis

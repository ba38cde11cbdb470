/*
 * Classifies where a Pk falls using match_pk, turning an interpolated match whose gap exceeds
 * max_gap into too_far. value_at and standing_section both yield nothing unless the match is same
 * or interpolated.
 */
#include "compare_sections.hpp"

namespace analysis {

SectionMatch match_section(std::span<const float> scenario_pks, double pk, std::optional<double> max_gap) {
    SectionMatch m;
    m.at = match_pk(scenario_pks, pk);
    switch (m.at.kind) {
        case PkMatch::Kind::same: m.matched = Matched::same; break;
        case PkMatch::Kind::interpolated:
            m.matched = max_gap && m.at.gap > *max_gap ? Matched::too_far : Matched::interpolated;
            break;
        case PkMatch::Kind::outside: m.matched = Matched::outside; break;
    }
    return m;
}

std::optional<double> value_at(const SectionMatch& match, std::span<const double> scenario_values) {
    if (match.matched != Matched::same && match.matched != Matched::interpolated) return std::nullopt;
    return value_at_match(match.at, scenario_values);
}

std::optional<std::size_t> standing_section(const SectionMatch& match) {
    if (match.matched != Matched::same && match.matched != Matched::interpolated) return std::nullopt;
    const auto lower = static_cast<std::size_t>(match.at.lower);
    const auto upper = static_cast<std::size_t>(match.at.upper);
    // Exactly at mid-way (weight 0.5) the lower section is chosen; at a weight of 0.7 it would be
    // the upper.
    return match.at.upper_weight > 0.5 ? upper : lower;
}

}  // namespace analysis

/*
 * Finds where a Pk falls in a reach by two linear scans: an exact match over all sections first,
 * then the first step whose Pk lies strictly between its two ends. value_at_match reads a value at
 * such a match with the weight found here.
 */
#include "pk_matching.hpp"

#include <cmath>
#include <cstddef>

namespace analysis {

PkMatch match_pk(std::span<const float> reach_pks, double pk) {
    PkMatch match;
    // An empty reach, or a Pk that is NaN or infinite, keeps the default kind, outside.
    if (reach_pks.empty() || !std::isfinite(pk)) return match;
    for (std::size_t i = 0; i < reach_pks.size(); ++i) {
        // The float Pk is widened before the exact comparison, so a double such as 1.1 does not
        // equal the stored 1.1f and falls between neighbours instead.
        if (static_cast<double>(reach_pks[i]) == pk) {
            match.kind = PkMatch::Kind::same;
            match.lower = match.upper = static_cast<std::int32_t>(i);
            return match;
        }
    }
    // Between two neighbours: the Pk lies in the closed span of a step of the
    // reach, whichever way the Pks run.
    for (std::size_t i = 1; i < reach_pks.size(); ++i) {
        const double a = reach_pks[i - 1];
        const double b = reach_pks[i];
        if ((a < pk && pk < b) || (b < pk && pk < a)) {
            match.kind = PkMatch::Kind::interpolated;
            match.lower = static_cast<std::int32_t>(i - 1);
            match.upper = static_cast<std::int32_t>(i);
            // With Pks 10 then 20 and pk 12.5, the weight is 0.25 and the gap 10. With 20 then 10,
            // it is (12.5 - 20) / (10 - 20) = 0.75, still toward index i.
            match.upper_weight = (pk - a) / (b - a);
            match.gap = std::fabs(b - a);
            return match;
        }
    }
    return match;
}

std::optional<double> value_at_match(const PkMatch& match, std::span<const double> values) {
    if (match.kind == PkMatch::Kind::outside) return std::nullopt;
    const auto lower = static_cast<std::size_t>(match.lower);
    const auto upper = static_cast<std::size_t>(match.upper);
    // Only upper is checked against the size; match_pk always gives lower <= upper.
    if (upper >= values.size()) return std::nullopt;
    const double a = values[lower];
    const double b = values[upper];
    // A same match uses a alone, so a NaN at upper does not void it. Otherwise a NaN in either
    // value carries through the formula and gives none below.
    const double v = match.kind == PkMatch::Kind::same ? a : a + match.upper_weight * (b - a);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace analysis

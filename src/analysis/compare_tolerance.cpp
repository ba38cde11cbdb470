/*
 * Holds the default tolerance for each letter and decides raised, lowered or unchanged; a
 * difference exactly at the tolerance counts as unchanged.
 */
#include "compare_tolerance.hpp"

namespace analysis {

std::optional<Tolerance> default_tolerance(char letter) {
    switch (letter) {
        case 'Z': return Tolerance{0.01, false};
        case 'Q': return Tolerance{1.0, true};
        case 'V': return Tolerance{0.01, false};
        default: return std::nullopt;
    }
}

Change change_of(double reference, double difference, const Tolerance& tolerance) {
    const double allowed = tolerance.at(reference);
    // For example, for Q with reference 200 the allowed amount is 2, so a difference of 2 is
    // unchanged and 2.5 is raised.
    if (difference > allowed) return Change::raised;
    if (difference < -allowed) return Change::lowered;
    return Change::unchanged;
}

}  // namespace analysis

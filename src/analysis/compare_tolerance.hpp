// How far a scenario's value may lie from the reference's and still count as
// the same: an impact study asks where the water rises or falls by more than
// the precision the model can claim, not where a digit moved.
#pragma once

#include <cmath>
#include <optional>

namespace analysis {

struct Tolerance {
    double amount = 0.0;
    // The amount is a percentage of the reference's value (a discharge, whose
    // size varies by orders of magnitude along a network), not a quantity.
    bool relative = false;

    // The quantity allowed at a place whose reference value is `reference`.
    double at(double reference) const { return relative ? amount / 100.0 * std::fabs(reference) : amount; }
};

// The tolerance a letter has unless one is asked for: 0.01 m for a level (Z),
// 1 % of the reference for a discharge (Q), 0.01 m/s for a velocity (V);
// none for a letter whose meaning the tool does not know.
std::optional<Tolerance> default_tolerance(char letter);

enum class Change { unchanged, raised, lowered };

// Where the scenario stands against the reference: raised or lowered when the
// difference (scenario - reference) goes beyond the tolerance, unchanged
// within it (its bounds included).
Change change_of(double reference, double difference, const Tolerance& tolerance);

}  // namespace analysis

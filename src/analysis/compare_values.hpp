// One place of a comparison: the reference's value, the scenario's, their
// difference and what it means against the tolerance; and the verdict over
// all the places of a column.
#pragma once

#include <cstddef>
#include <optional>

#include "analysis/compare_tolerance.hpp"

namespace analysis {

struct Compared {
    std::optional<double> difference;  // scenario - reference; none unless both are numbers
    std::optional<Change> change;      // none without a difference
};

// A value that is not a number (NaN, an infinity) is a value the run did not
// have: nothing is compared with it.
Compared compare_values(std::optional<double> reference, std::optional<double> scenario, const Tolerance& tolerance);

// What a whole column says at a glance: how many places rose or fell beyond
// the tolerance, and where the largest rise and the largest fall are.
struct Verdict {
    std::size_t compared = 0;  // places with a difference
    std::size_t raised = 0;
    std::size_t lowered = 0;
    std::size_t unchanged = 0;
    std::size_t missing = 0;  // places where a run has no value
    struct Largest {
        double difference = 0.0;
        std::size_t index = 0;  // the place's index in the order they were added
    };
    // The largest positive and the most negative difference, within the
    // tolerance or not (the first place on a tie); none when no difference
    // has that sign.
    std::optional<Largest> rise;
    std::optional<Largest> fall;

    // Counts the place `index`.
    void add(std::size_t index, const Compared& compared);
};

}  // namespace analysis

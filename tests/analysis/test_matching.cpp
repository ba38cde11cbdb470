// Values between stored dates and between sections.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "analysis/pk_matching.hpp"
#include "analysis/time_interpolation.hpp"

namespace {

using analysis::PkMatch;

// One `match_pk` case: the reach's Pks and the Pk sought, the expected kind, the lower and upper
// neighbour indices, the weight of the upper one and the Pk gap between the two.
struct PkCase {
    const char* what;
    std::vector<float> pks;
    double pk;
    PkMatch::Kind kind;
    int lower;
    int upper;
    double weight;
    double gap;
};

TEST(PkMatching, FindsTheSectionOrItsNeighbours) {
    // Increasing: 175 between 100 and 250 gives weight 75/150 = 0.5 and gap 150. Decreasing: 25
    // between 100 and 0 gives (100-25)/100 = 0.75 and gap 100. Two sections at one Pk match the
    // first, index 1.
    const std::vector<PkCase> cases = {
        {"on a section", {0, 100, 250}, 100, PkMatch::Kind::same, 1, 1, 0, 0},
        {"between, increasing", {0, 100, 250}, 175, PkMatch::Kind::interpolated, 1, 2, 0.5, 150},
        {"between, decreasing", {250, 100, 0}, 25, PkMatch::Kind::interpolated, 1, 2, 0.75, 100},
        {"first end", {0, 100}, 0, PkMatch::Kind::same, 0, 0, 0, 0},
        {"before the reach", {0, 100}, -1, PkMatch::Kind::outside, 0, 0, 0, 0},
        {"after the reach", {0, 100}, 100.5, PkMatch::Kind::outside, 0, 0, 0, 0},
        {"two sections at one Pk", {0, 50, 50, 100}, 50, PkMatch::Kind::same, 1, 1, 0, 0},
        {"no section", {}, 10, PkMatch::Kind::outside, 0, 0, 0, 0},
        {"not a number", {0, 100}, NAN, PkMatch::Kind::outside, 0, 0, 0, 0},
    };
    for (const PkCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PkMatch m = analysis::match_pk(c.pks, c.pk);
        EXPECT_EQ(m.kind, c.kind);
        // An outside match's indices, weight and gap are left unchecked.
        if (m.kind == PkMatch::Kind::outside) continue;
        EXPECT_EQ(m.lower, c.lower);
        EXPECT_EQ(m.upper, c.upper);
        EXPECT_DOUBLE_EQ(m.upper_weight, c.weight);
        EXPECT_DOUBLE_EQ(m.gap, c.gap);
    }
}

TEST(PkMatching, ValueAtTheMatch) {
    const std::vector<float> pks = {0, 100, 300};
    const std::vector<double> values = {10, 12, NAN};
    // 50 lies halfway between 10 and 12, giving 11. At 200 the upper neighbour is NaN, so there is
    // no value; 400 is outside the reach.
    EXPECT_EQ(analysis::value_at_match(analysis::match_pk(pks, 50), values), 11.0);
    EXPECT_EQ(analysis::value_at_match(analysis::match_pk(pks, 100), values), 12.0);
    EXPECT_EQ(analysis::value_at_match(analysis::match_pk(pks, 200), values), std::nullopt);
    EXPECT_EQ(analysis::value_at_match(analysis::match_pk(pks, 400), values), std::nullopt);
}

TEST(TimeInterpolation, BetweenStoredDatesNeverBeyond) {
    const std::vector<double> dates = {0, 3600, 7200, 7200, 10800};
    const std::vector<double> values = {1, 3, 5, 6, NAN};
    struct Case {
        double date;
        std::optional<double> expected;
    };
    // 1800 s is halfway from 0 to 3600, giving (1+3)/2 = 2. 10800 gives nothing because its stored
    // value is NaN.
    const std::vector<Case> cases = {
        {-1, std::nullopt}, {0, 1.0}, {1800, 2.0}, {3600, 3.0}, {5400, 4.0},
        {7200, 5.0},  // a date stored twice: its first value
        {9000, std::nullopt},  // next to a value that is not a number
        {10800, std::nullopt}, {10801, std::nullopt},
    };
    // Each date is checked both with the free `value_at` and with one interpolator walked through
    // the cases in increasing date order.
    analysis::TimeInterpolator walk(dates, values);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(analysis::value_at(dates, values, c.date), c.expected);
        EXPECT_EQ(walk.at(c.date), c.expected);
    }
    // An empty series gives no value at any date.
    EXPECT_EQ(analysis::value_at({}, {}, 0), std::nullopt);
}

}  // namespace

// The arithmetic of a comparison of two runs: tolerances, differences and
// their verdict, sections matched by place, curves read at the other run's
// dates, peaks and arrivals.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "analysis/compare_curves.hpp"
#include "analysis/compare_sections.hpp"
#include "analysis/compare_values.hpp"

namespace {

using analysis::Change;
using analysis::Matched;
using analysis::Tolerance;

TEST(CompareTolerance, ChangeBeyondTheToleranceOnly) {
    struct Case {
        const char* what;
        Tolerance tolerance;
        double reference;
        double difference;
        Change expected;
    };
    const Case cases[] = {
        {"within", {0.01, false}, 200, 0.005, Change::unchanged},
        {"on the bound: still unchanged", {0.5, false}, 200, 0.5, Change::unchanged},
        {"on the lower bound", {0.5, false}, 200, -0.5, Change::unchanged},
        {"beyond, up", {0.5, false}, 200, 0.75, Change::raised},
        {"beyond, down", {0.5, false}, 200, -0.75, Change::lowered},
        {"relative: 1 % of 300 is 3", {1, true}, 300, 2.5, Change::unchanged},
        {"relative: beyond 3", {1, true}, 300, 3.5, Change::raised},
        {"relative to a negative reference", {1, true}, -300, -3.5, Change::lowered},
        {"relative to zero: any change", {1, true}, 0, 0.25, Change::raised},
        {"no tolerance: zero is unchanged", {0, false}, 5, 0, Change::unchanged},
        {"no tolerance: any change counts", {0, false}, 5, 1e-9, Change::raised},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(analysis::change_of(c.reference, c.difference, c.tolerance), c.expected);
    }
    EXPECT_EQ(analysis::default_tolerance('Z')->amount, 0.01);
    EXPECT_TRUE(analysis::default_tolerance('Q')->relative);
    EXPECT_FALSE(analysis::default_tolerance('C').has_value());
}

TEST(CompareValues, VerdictCountsAndLargestChanges) {
    const Tolerance tol{0.5, false};
    struct Place {
        std::optional<double> reference;
        std::optional<double> scenario;
    };
    const std::vector<Place> places = {
        {10, 10},        // 0: unchanged, no sign
        {10, 10.25},     // 1: a rise within the tolerance
        {10, 12},        // 2: raised by 2
        {10, 12},        // 3: raised by 2 again: the first stays the largest
        {10, 9},         // 4: lowered by 1
        {10, 7},         // 5: lowered by 3, the largest fall
        {10, NAN},       // 6: the scenario has no number
        {std::nullopt, 3},  // 7: nothing in the reference
        {INFINITY, 3},   // 8: not a number
    };
    analysis::Verdict v;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const analysis::Compared c = analysis::compare_values(places[i].reference, places[i].scenario, tol);
        EXPECT_EQ(c.difference.has_value(), i < 6) << i;
        v.add(i, c);
    }
    EXPECT_EQ(v.compared, 6u);
    EXPECT_EQ(v.raised, 2u);
    EXPECT_EQ(v.lowered, 2u);
    EXPECT_EQ(v.unchanged, 2u);
    EXPECT_EQ(v.missing, 3u);
    ASSERT_TRUE(v.rise && v.fall);
    EXPECT_EQ(v.rise->index, 2u);
    EXPECT_EQ(v.rise->difference, 2.0);
    EXPECT_EQ(v.fall->index, 5u);
    EXPECT_EQ(v.fall->difference, -3.0);

    // A run compared with itself has neither a rise nor a fall.
    analysis::Verdict same;
    same.add(0, analysis::compare_values(4, 4, tol));
    EXPECT_FALSE(same.rise || same.fall);
    EXPECT_EQ(same.unchanged, 1u);
}

TEST(CompareSections, MatchedByPlaceWithinTheGapAllowed) {
    // The scenario's reach: a section added at 150, none at 200 any more.
    const std::vector<float> scenario = {0, 100, 150, 300, 400};
    const std::vector<double> values = {10, 11, 12, 15, NAN};
    struct Case {
        double pk;
        std::optional<double> max_gap;
        Matched matched;
        std::optional<double> value;
        std::optional<std::size_t> standing;
    };
    const Case cases[] = {
        {100, std::nullopt, Matched::same, 11.0, 1},
        {200, std::nullopt, Matched::interpolated, 13.0, 2},   // a third of the way from 150 to 300
        {250, std::nullopt, Matched::interpolated, 14.0, 3},   // nearer 300
        {225, std::nullopt, Matched::interpolated, 13.5, 2},   // mid-way: the lower one
        {200, 150.0, Matched::interpolated, 13.0, 2},          // a gap of 150 is allowed
        {200, 149.0, Matched::too_far, std::nullopt, std::nullopt},
        {120, 60.0, Matched::interpolated, 11.4, 1},           // the gap is the neighbours', not the distance
        {350, std::nullopt, Matched::interpolated, std::nullopt, 3},  // a neighbour is not a number
        {-1, std::nullopt, Matched::outside, std::nullopt, std::nullopt},
        {401, std::nullopt, Matched::outside, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pk);
        const analysis::SectionMatch m = analysis::match_section(scenario, c.pk, c.max_gap);
        EXPECT_EQ(m.matched, c.matched);
        const std::optional<double> v = analysis::value_at(m, values);
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_NEAR(*v, *c.value, 1e-12);
        }
        EXPECT_EQ(analysis::standing_section(m), c.standing);
    }
}

TEST(CompareCurves, ScenarioReadAtTheReferencesDates) {
    // The scenario's dates start an hour later in its own time: shifted by
    // two hours it covers the reference's 2 h to 5 h.
    const std::vector<double> dates = {0, 3600, 7200, 10800};
    const std::vector<double> values = {1, 3, 5, 7};
    analysis::ShiftedCurve curve(dates, values, 7200);
    struct Case {
        double reference_hours;
        std::optional<double> expected;
    };
    const Case cases[] = {{1, std::nullopt}, {2, 1.0}, {2.5, 2.0}, {4, 5.0}, {5, 7.0}, {5.5, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference_hours);
        EXPECT_EQ(curve.at(c.reference_hours * 3600), c.expected);
    }

    // Between two sections, date by date.
    const analysis::PkMatch quarter{analysis::PkMatch::Kind::interpolated, 0, 1, 0.25, 100};
    const std::vector<double> between = analysis::curve_between(quarter, std::vector<double>{0, 4, NAN}, std::vector<double>{4, 8, 1});
    EXPECT_EQ(between[0], 1.0);
    EXPECT_EQ(between[1], 5.0);
    EXPECT_TRUE(std::isnan(between[2]));
}

TEST(CompareCurves, PeakAndArrival) {
    const std::vector<double> dates = {0, 10, 20, 30, 40, 50};
    struct Case {
        const char* what;
        std::vector<double> values;
        double threshold;
        std::optional<double> peak, peak_t, arrival;
    };
    const Case cases[] = {
        {"crossing between two points", {1, 2, 6, 4, 6, 3}, 4, 6.0, 20.0, 15.0},
        {"on a point", {1, 4, 6, 4, 6, 3}, 4, 6.0, 20.0, 10.0},
        {"from the start", {5, 2, 6, 4, 6, 3}, 4, 6.0, 20.0, 0.0},
        {"after a gap", {1, NAN, 6, 4, 6, 3}, 4, 6.0, 20.0, 20.0},
        {"never", {1, 2, 3, 2, 1, 0}, 4, 3.0, 20.0, std::nullopt},
        {"no number", {NAN, NAN, NAN, NAN, NAN, NAN}, 4, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<analysis::Peak> p = analysis::peak_of(dates, c.values);
        EXPECT_EQ(p ? std::optional<double>(p->value) : std::nullopt, c.peak);
        EXPECT_EQ(p ? std::optional<double>(p->t) : std::nullopt, c.peak_t);
        EXPECT_EQ(analysis::first_reaching(dates, c.values, c.threshold), c.arrival);
    }
}

}  // namespace

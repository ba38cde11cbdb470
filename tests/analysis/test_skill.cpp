// Observations paired with a modelled curve, and the scores of the pairs.
// The scores are also computed again by numpy on a table of cases
// (tests/skill/check_scores.py): here, what numpy does not say, the pairing's
// counts and why a score is undefined.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "analysis/observation_pairs.hpp"
#include "analysis/skill_scores.hpp"

namespace {

using analysis::DateSpan;
using analysis::ObservationPair;
using analysis::Undefined;

// Infinite bounds make a span that lets every date through, so only the model's own range can
// leave an observation outside.
constexpr double forever = std::numeric_limits<double>::infinity();
constexpr double hour = 3600.0;

TEST(ObservationPairs, EachObservationInsideTheModelsRangeIsPairedWithTheModelBetweenItsDates) {
    // The model stored every 2 h from 0 h to 8 h, a value that is not a number at 6 h.
    const std::vector<double> model_dates = {0, 2 * hour, 4 * hour, 6 * hour, 8 * hour};
    // With a gap at 6 h, the hours 5, 6 and 7 have no model value, because each lies next to that
    // stored point.
    const std::vector<double> model_values = {10, 20, 40, NAN, 0};
    // Observations every hour from -1 h to 9 h, one missing at 3 h.
    std::vector<double> dates, values;
    // Each value is 100 plus its hour, so a pair's observation can be checked from its date alone.
    // The 3 h value is missing, and -1 h and 9 h fall outside the model's 0 to 8 h.
    for (int h = -1; h <= 9; ++h) {
        dates.push_back(h * hour);
        values.push_back(h == 3 ? NAN : 100 + h);
    }
    struct Case {
        const char* what;
        DateSpan span;
        std::vector<double> paired_hours;
        std::vector<double> modelled;
        std::size_t outside, missing, model_missing;
    };
    // Only observations inside the span are counted. In the whole run, -1 h and 9 h are outside
    // (2), 3 h is missing (1), and 5, 6 and 7 h lack a model value (3). At 1 h the model is
    // halfway between 10 and 20, giving 15. The span from 4.5 h keeps 5 to 9 h, so 8 h pairs, 9 h
    // is outside and 5 to 7 h lack a model value. Both ends of a span are kept, since 1 h and 4 h
    // pair.
    const std::vector<Case> cases = {
        {"the whole run", {-forever, forever}, {0, 1, 2, 4, 8}, {10, 15, 20, 40, 0}, 2, 1, 3},
        {"a span inside the run", {1 * hour, 4 * hour}, {1, 2, 4}, {15, 20, 40}, 0, 1, 0},
        {"a span around the run's end", {4.5 * hour, 20 * hour}, {8}, {0}, 1, 0, 3},
        {"a span between two observations", {1.2 * hour, 1.8 * hour}, {}, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const analysis::Pairing p = analysis::pair_observations(dates, values, model_dates, model_values, c.span);
        std::vector<double> hours, modelled;
        for (const ObservationPair& pair : p.pairs) {
            hours.push_back(pair.date / hour);
            modelled.push_back(pair.modelled);
            // The observed value must be the one stored at the pair's own date.
            EXPECT_EQ(pair.observed, 100 + pair.date / hour);
        }
        EXPECT_EQ(hours, c.paired_hours);
        EXPECT_EQ(modelled, c.modelled);
        EXPECT_EQ(p.outside_model, c.outside);
        EXPECT_EQ(p.observed_missing, c.missing);
        EXPECT_EQ(p.model_missing, c.model_missing);
    }
}

TEST(ObservationPairs, AModelWithoutPointsOrWithADateStoredTwice) {
    const std::vector<double> dates = {0, hour, 2 * hour};
    const std::vector<double> values = {1, 2, 3};
    // Without model points, all three observations count as outside the model.
    const analysis::Pairing none = analysis::pair_observations(dates, values, {}, {}, {-forever, forever});
    EXPECT_TRUE(none.pairs.empty());
    EXPECT_EQ(none.outside_model, 3u);
    // A date stored twice (a restart): its first value, as everywhere else.
    const std::vector<double> model_dates = {0, hour, hour, 2 * hour};
    const std::vector<double> model_values = {5, 6, 60, 7};
    const analysis::Pairing twice = analysis::pair_observations(dates, values, model_dates, model_values, {-forever, forever});
    // A repeated date still pairs all three observations, and 1 h takes 6, not 60.
    ASSERT_EQ(twice.pairs.size(), 3u);
    EXPECT_EQ(twice.pairs[1].modelled, 6);
    // Equal neighbouring dates pass this check, but a date going back fails it.
    EXPECT_FALSE(analysis::dates_in_order(std::vector<double>{0, 2, 1}));
    EXPECT_TRUE(analysis::dates_in_order(model_dates));
}

std::vector<ObservationPair> pairs_of(const std::vector<double>& observed, const std::vector<double>& modelled) {
    std::vector<ObservationPair> pairs;
    // Observations are one hour apart, so volumes come out in value times seconds. The modelled
    // vector must be at least as long as the observed one.
    for (std::size_t k = 0; k < observed.size(); ++k) pairs.push_back({k * hour, observed[k], modelled[k]});
    return pairs;
}

TEST(SkillScores, AFewPairsByHand) {
    // o = 1 2 3, m = 2 2 5: errors 1 0 2.
    const analysis::SkillScores s = analysis::score_pairs(pairs_of({1, 2, 3}, {2, 2, 5}), 4, true);
    EXPECT_EQ(s.n, 3u);
    EXPECT_EQ(s.left_out, 4u);
    // Mean error 1 over an observed mean of 2 gives a relative bias of 0.5. Squared errors 1, 0
    // and 4 sum to 5, against an observed spread of 2 for the NSE.
    EXPECT_DOUBLE_EQ(*s.bias.value, 1.0);
    EXPECT_DOUBLE_EQ(*s.rel_bias.value, 0.5);
    EXPECT_DOUBLE_EQ(*s.mae.value, 1.0);
    EXPECT_DOUBLE_EQ(*s.rmse.value, std::sqrt(5.0 / 3.0));
    EXPECT_DOUBLE_EQ(*s.nse.value, 1.0 - 5.0 / 2.0);
    // Deviations are -1, 0, 1 observed and -1, -1, 2 modelled. Their products sum to 3, and the
    // squares sum to 2 and 6. Alpha is sqrt(6/2).
    EXPECT_DOUBLE_EQ(*s.r.value, 3.0 / std::sqrt(2.0 * 6.0));
    EXPECT_DOUBLE_EQ(*s.kge_alpha.value, std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(*s.peak_diff_pct.value, 100.0 * 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(*s.peak_hours_diff.value, 0.0);
    // Trapezoids over 0, 1 and 2 h give (1+2)/2 + (2+3)/2 = 4 hours of value. The model gives
    // (2+2)/2 + (2+5)/2 = 5.5.
    EXPECT_DOUBLE_EQ(*s.volume_obs.value, 4.0 * hour);
    EXPECT_DOUBLE_EQ(*s.volume_model.value, 5.5 * hour);
}

TEST(SkillScores, UndefinedScoresSayWhy) {
    struct Case {
        const char* what;
        std::vector<double> observed, modelled;
        analysis::Score analysis::SkillScores::*score;
        Undefined why;
    };
    using S = analysis::SkillScores;
    const std::vector<Case> cases = {
        {"no pair: even a mean", {}, {}, &S::mean_obs, Undefined::no_pair},
        {"one pair: no correlation", {1}, {2}, &S::r, Undefined::one_pair},
        {"one pair: no volume", {1}, {2}, &S::volume_obs, Undefined::one_pair},
        {"constant observations: no NSE", {3, 3, 3}, {1, 2, 3}, &S::nse, Undefined::constant_observed},
        {"constant observations: no KGE", {3, 3, 3}, {1, 2, 3}, &S::kge, Undefined::constant_observed},
        {"constant model: no correlation", {1, 2, 3}, {2, 2, 2}, &S::r, Undefined::constant_modelled},
        {"observed mean zero: no relative bias", {-1, 1}, {0, 1}, &S::rel_bias, Undefined::zero_observed_mean},
        {"observed mean zero: no KGE", {-1, 1}, {0, 1}, &S::kge, Undefined::zero_observed_mean},
        {"observed peak zero", {-1, 0}, {0, 1}, &S::peak_diff_pct, Undefined::zero_observed_peak},
        {"observed volume zero", {-1, 1}, {0, 1}, &S::volume_diff_pct, Undefined::zero_observed_volume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const analysis::SkillScores s = analysis::score_pairs(pairs_of(c.observed, c.modelled), 0, true);
        // The pointer to member picks the score that this case checks.
        const analysis::Score& score = s.*c.score;
        EXPECT_FALSE(score.value.has_value());
        EXPECT_EQ(score.why, c.why);
    }
    // Defined with one pair: what needs no spread.
    const analysis::SkillScores one = analysis::score_pairs(pairs_of({2}, {3}), 0, false);
    // Mean-based scores need no spread. For example, kge_beta is 3/2, and volume still needs two
    // dates.
    EXPECT_EQ(one.bias.value, 1.0);
    EXPECT_EQ(one.kge_beta.value, 1.5);
    EXPECT_EQ(one.peak_diff.value, 1.0);
    EXPECT_FALSE(one.volume_obs.value.has_value());
}

TEST(SkillScores, AWaterLevelFarFromZeroKeepsItsSpread) {
    // Centimetres around 200 m: a one-pass variance would lose them.
    std::vector<double> observed, modelled;
    for (int k = 0; k < 100; ++k) {
        observed.push_back(200.0 + 0.01 * (k % 7));
        modelled.push_back(200.0 + 0.01 * (k % 7) + 0.001);
    }
    const analysis::SkillScores s = analysis::score_pairs(pairs_of(observed, modelled), 0, false);
    // The model is the observations shifted by 1 mm, so r and alpha are 1 exactly. Any departure
    // from 1 would come from rounding.
    EXPECT_NEAR(*s.r.value, 1.0, 1e-9);
    EXPECT_NEAR(*s.kge_alpha.value, 1.0, 1e-9);
    EXPECT_NEAR(*s.bias.value, 0.001, 1e-9);
}

}  // namespace

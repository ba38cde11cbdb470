/*
 * Computes the scores of a gauge from its pairs. Moments come in two passes, peaks from the first
 * highest pair, and volumes by trapezoids. score_pairs first marks every score undefined, then
 * sets what the pairs allow, tagging each impossible case with its reason. score_columns is a
 * static table of member pointers that names the written columns and lets all_undefined reset
 * every score in it.
 */
#include "analysis/skill_scores.hpp"

#include <cmath>

namespace analysis {

namespace {

// The sums are not divided by n; NSE, r and alpha are ratios of them, so the n cancels.
struct Moments {
    double mean_obs = 0.0;
    double mean_model = 0.0;
    double sum_sq_obs = 0.0;    // sum (o - mean_obs)^2
    double sum_sq_model = 0.0;  // sum (m - mean_model)^2
    double sum_cross = 0.0;     // sum (o - mean_obs)(m - mean_model)
    double sum_sq_error = 0.0;  // sum (m - o)^2
    double sum_abs_error = 0.0;
    // Told from the values themselves: a mean rounded in its last bit would
    // leave a constant series a spread of 1e-30 and a correlation of noise.
    bool constant_obs = true;
    bool constant_model = true;
};

// Two passes: the means first, then the spreads around them, which keeps a
// series far from zero (a water level of 200 m varying by centimetres) from
// losing its variance to cancellation.
Moments moments_of(std::span<const ObservationPair> pairs) {
    Moments m;
    // n is zero for no pairs, which would make the means NaN; score_pairs returns before calling
    // this on an empty span.
    const double n = static_cast<double>(pairs.size());
    for (const ObservationPair& p : pairs) {
        m.mean_obs += p.observed;
        m.mean_model += p.modelled;
    }
    m.mean_obs /= n;
    m.mean_model /= n;
    for (const ObservationPair& p : pairs) {
        // Each value is compared bit for bit with the first pair's, so a series is constant only
        // when every value is exactly equal.
        m.constant_obs = m.constant_obs && p.observed == pairs.front().observed;
        m.constant_model = m.constant_model && p.modelled == pairs.front().modelled;
        const double o = p.observed - m.mean_obs;
        const double s = p.modelled - m.mean_model;
        m.sum_sq_obs += o * o;
        m.sum_sq_model += s * s;
        m.sum_cross += o * s;
        const double e = p.modelled - p.observed;
        m.sum_sq_error += e * e;
        m.sum_abs_error += std::fabs(e);
    }
    // Forcing the spreads to exactly zero makes a constant modelled series give kge_alpha 0 rather
    // than a noisy value.
    if (m.constant_obs) m.sum_sq_obs = 0.0;
    if (m.constant_model) m.sum_sq_model = 0.0;
    return m;
}

// The first pair holding the highest value of `value`.
template <class Value>
const ObservationPair& peak_of(std::span<const ObservationPair> pairs, Value value) {
    // front() needs at least one pair. The strict > keeps the earliest pair on a tie.
    const ObservationPair* best = &pairs.front();
    for (const ObservationPair& p : pairs)
        if (value(p) > value(*best)) best = &p;
    return *best;
}

template <class Value>
double trapezoids(std::span<const ObservationPair> pairs, Value value) {
    double sum = 0.0;
    for (std::size_t k = 1; k < pairs.size(); ++k)
        sum += 0.5 * (value(pairs[k - 1]) + value(pairs[k])) * (pairs[k].date - pairs[k - 1].date);
    return sum;
}

Score ratio(double num, double den, Undefined when_zero) {
    // Only an exact zero is refused; a tiny nonzero mean gives a large but finite ratio.
    if (den == 0.0) return Score::none(when_zero);
    return Score::of(num / den);
}

Score percent(double diff, double base, Undefined when_zero) {
    if (base == 0.0) return Score::none(when_zero);
    return Score::of(100.0 * diff / base);
}

void all_undefined(SkillScores& s, Undefined why) {
    // The peak dates are not in the column table, so they are reset separately.
    for (const ScoreColumn& c : score_columns()) s.*c.score = Score::none(why);
    s.peak_obs_date = s.peak_model_date = Score::none(why);
}

}  // namespace

SkillScores score_pairs(std::span<const ObservationPair> pairs, std::size_t left_out, bool volumes) {
    SkillScores s;
    s.n = pairs.size();
    s.left_out = left_out;
    // When volumes are not asked for, they keep this no_pair reason through every return below.
    all_undefined(s, Undefined::no_pair);
    if (pairs.empty()) return s;

    const Moments m = moments_of(pairs);
    const double n = static_cast<double>(pairs.size());
    s.mean_obs = Score::of(m.mean_obs);
    s.mean_model = Score::of(m.mean_model);
    s.bias = Score::of(m.mean_model - m.mean_obs);
    s.rel_bias = ratio(m.mean_model - m.mean_obs, m.mean_obs, Undefined::zero_observed_mean);
    s.mae = Score::of(m.sum_abs_error / n);
    s.rmse = Score::of(std::sqrt(m.sum_sq_error / n));
    s.kge_beta = ratio(m.mean_model, m.mean_obs, Undefined::zero_observed_mean);

    const ObservationPair& peak_obs = peak_of(pairs, [](const ObservationPair& p) { return p.observed; });
    const ObservationPair& peak_model = peak_of(pairs, [](const ObservationPair& p) { return p.modelled; });
    s.peak_obs = Score::of(peak_obs.observed);
    s.peak_model = Score::of(peak_model.modelled);
    s.peak_obs_date = Score::of(peak_obs.date);
    s.peak_model_date = Score::of(peak_model.date);
    s.peak_diff = Score::of(peak_model.modelled - peak_obs.observed);
    s.peak_diff_pct = percent(peak_model.modelled - peak_obs.observed, peak_obs.observed, Undefined::zero_observed_peak);
    // A model peak at 7200 s against an observed peak at 3600 s gives +1 hour.
    s.peak_hours_diff = Score::of((peak_model.date - peak_obs.date) / 3600.0);

    // With one pair, the means, errors and peaks above are already set; only the spread-based
    // scores take one_pair.
    if (pairs.size() < 2) {
        for (Score* one : {&s.r, &s.nse, &s.kge, &s.kge_r, &s.kge_alpha}) *one = Score::none(Undefined::one_pair);
        if (volumes)
            for (Score* one : {&s.volume_obs, &s.volume_model, &s.volume_diff_pct}) *one = Score::none(Undefined::one_pair);
        return s;
    }

    // If the observations vary but the model is constant, NSE is defined and kge_alpha is 0, while
    // r alone is undefined.
    if (m.constant_obs) {
        s.r = s.nse = s.kge_alpha = Score::none(Undefined::constant_observed);
    } else {
        s.nse = Score::of(1.0 - m.sum_sq_error / m.sum_sq_obs);
        s.kge_alpha = Score::of(std::sqrt(m.sum_sq_model / m.sum_sq_obs));
        if (m.constant_model) {
            s.r = Score::none(Undefined::constant_modelled);
        } else {
            s.r = Score::of(m.sum_cross / std::sqrt(m.sum_sq_obs * m.sum_sq_model));
        }
    }
    // kge_r copies r together with its reason when r has no value.
    s.kge_r = s.r;
    // KGE takes the reason of the first missing part, r before beta. kge_alpha has a value
    // whenever r does, since r needs varying observations.
    if (!s.r.value) {
        s.kge = s.r;
    } else if (!s.kge_beta.value) {
        s.kge = s.kge_beta;
    } else {
        const double dr = *s.r.value - 1.0;
        const double da = *s.kge_alpha.value - 1.0;
        const double db = *s.kge_beta.value - 1.0;
        // Worked example: r 0.9, alpha 1.2 and beta 1.0 give 1 - sqrt(0.01 + 0.04 + 0), which is
        // about 0.776.
        s.kge = Score::of(1.0 - std::sqrt(dr * dr + da * da + db * db));
    }

    if (volumes) {
        const double vo = trapezoids(pairs, [](const ObservationPair& p) { return p.observed; });
        const double vm = trapezoids(pairs, [](const ObservationPair& p) { return p.modelled; });
        s.volume_obs = Score::of(vo);
        s.volume_model = Score::of(vm);
        s.volume_diff_pct = percent(vm - vo, vo, Undefined::zero_observed_volume);
    }
    return s;
}

const std::vector<ScoreColumn>& score_columns() {
    // Built once on first call. The order here is the column order, and the three volume entries
    // are the ones flagged true.
    static const std::vector<ScoreColumn> columns = {
        {"mean_obs", &SkillScores::mean_obs, false},
        {"mean_model", &SkillScores::mean_model, false},
        {"bias", &SkillScores::bias, false},
        {"rel_bias", &SkillScores::rel_bias, false},
        {"mae", &SkillScores::mae, false},
        {"rmse", &SkillScores::rmse, false},
        {"r", &SkillScores::r, false},
        {"nse", &SkillScores::nse, false},
        {"kge", &SkillScores::kge, false},
        {"kge_r", &SkillScores::kge_r, false},
        {"kge_alpha", &SkillScores::kge_alpha, false},
        {"kge_beta", &SkillScores::kge_beta, false},
        {"peak_obs", &SkillScores::peak_obs, false},
        {"peak_model", &SkillScores::peak_model, false},
        {"peak_diff", &SkillScores::peak_diff, false},
        {"peak_diff_pct", &SkillScores::peak_diff_pct, false},
        {"peak_hours_diff", &SkillScores::peak_hours_diff, false},
        {"volume_obs", &SkillScores::volume_obs, true},
        {"volume_model", &SkillScores::volume_model, true},
        {"volume_diff_pct", &SkillScores::volume_diff_pct, true},
    };
    return columns;
}

}  // namespace analysis

// The scores of a model against observations, from the pairs of one gauge
// over one span of dates: the usual figures of calibration and validation.
// Every figure is computed in double precision; one that cannot be (too few
// pairs, a division by zero) has no value and says why, and is never a
// division by zero's infinity or NaN.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "analysis/observation_pairs.hpp"

namespace analysis {

// Why a score has no value.
enum class Undefined {
    no_pair,             // no pair in the span
    one_pair,            // a spread, a correlation or a volume needs two pairs
    constant_observed,   // the observed values do not vary (NSE, correlation, alpha)
    constant_modelled,   // the modelled values do not vary (correlation)
    zero_observed_mean,  // relative bias, beta
    zero_observed_peak,  // peak difference in percent
    zero_observed_volume,  // volume difference in percent
};

struct Score {
    std::optional<double> value;
    Undefined why = Undefined::no_pair;  // meaningful when there is no value
    static Score of(double v) { return {v, Undefined::no_pair}; }
    static Score none(Undefined why) { return {std::nullopt, why}; }
};

struct SkillScores {
    std::size_t n = 0;         // pairs
    std::size_t left_out = 0;  // observations of the span without a pair
    Score mean_obs, mean_model;
    Score bias;      // mean_model - mean_obs
    Score rel_bias;  // bias / mean_obs (a ratio, not a percentage)
    Score mae, rmse;
    Score r;    // Pearson's correlation
    Score nse;  // Nash-Sutcliffe efficiency: 1 - sum (m - o)^2 / sum (o - mean_obs)^2
    // Kling-Gupta efficiency in its 2009 form: 1 - sqrt((r - 1)^2 + (alpha - 1)^2 + (beta - 1)^2),
    // with alpha = sd_model / sd_obs and beta = mean_model / mean_obs.
    Score kge, kge_r, kge_alpha, kge_beta;
    // The highest value of each over the pairs, and the date (seconds) of its first pair.
    Score peak_obs, peak_model, peak_obs_date, peak_model_date;
    Score peak_diff;        // peak_model - peak_obs
    Score peak_diff_pct;    // 100 * peak_diff / peak_obs
    Score peak_hours_diff;  // (peak_model_date - peak_obs_date) in hours: positive when the model peaks late
    // By the trapezoidal rule over the pairs' dates (value x seconds): a gap
    // between two pairs is bridged by a straight line. Only when asked (a discharge).
    Score volume_obs, volume_model;
    Score volume_diff_pct;  // 100 * (volume_model - volume_obs) / volume_obs
};

// The scores of `pairs` (in order of their dates); `left_out` is carried as
// it is. Volumes are computed when `volumes` is set, and otherwise left
// without value (reason no_pair, not to be told).
SkillScores score_pairs(std::span<const ObservationPair> pairs, std::size_t left_out, bool volumes);

// The scores written in a table, in their order, with their usual short
// names: every one from mean_obs to volume_diff_pct (n and left_out, which
// are counts, come before them).
struct ScoreColumn {
    const char* name;
    Score SkillScores::*score;
    bool volume;  // written for a discharge only
};
const std::vector<ScoreColumn>& score_columns();

}  // namespace analysis

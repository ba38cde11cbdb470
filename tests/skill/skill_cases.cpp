// Writes a table of cases of observations against a modelled curve, each
// with its inputs and what pairing and scoring give, as one JSON document
// on standard output: check_scores.py computes them again with numpy from
// the inputs alone.
#include <cmath>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/observation_pairs.hpp"
#include "analysis/skill_scores.hpp"

namespace {

// Seconds in an hour: each case is written in hours, and main multiplies by this to get the dates
// in seconds that pairing takes, then divides pair dates by it again for the output.
constexpr double hour = 3600.0;
// An unbounded end of a case's window; main writes a non-finite bound as null in the JSON.
constexpr double forever = std::numeric_limits<double>::infinity();

// One case: a modelled series and an observed series, each with its own hours, a window in hours
// that defaults to the whole line, and the volumes flag that is passed on to score_pairs.
struct Case {
    std::string name;
    std::vector<double> model_hours, model_values;
    std::vector<double> obs_hours, obs_values;  // NaN: missing
    double from_hours = -forever, to_hours = forever;
    bool volumes = true;
};

// A flood curve: a base of 50 with a bell of height 200 and width 4 h centred on the peak. At the
// peak it gives 250, and 4 h away it gives 50 + 200/e, about 123.6.
double flood(double h, double peak_hours) { return 50.0 + 200.0 * std::exp(-std::pow((h - peak_hours) / 4.0, 2)); }

// The 1e-9 slack keeps `last` in the list despite rounding as `step` is added up. hours_from(0,
// 24, 1) gives the 25 hours 0 to 24, and hours_from(-5, 30, 1.5) gives the 24 hours -5 to 29.5.
std::vector<double> hours_from(double first, double last, double step) {
    std::vector<double> h;
    for (double t = first; t <= last + 1e-9; t += step) h.push_back(t);
    return h;
}

std::vector<Case> cases() {
    std::vector<Case> all;
    const std::vector<double> grid = hours_from(0, 24, 1);
    std::vector<double> hydrograph;
    for (double h : grid) hydrograph.push_back(flood(h, 10));

    // The braces fill the fields in declaration order: name, model hours and values, then
    // observation hours and values.
    all.push_back({"model_equals_observations", grid, hydrograph, grid, hydrograph});

    double mean = 0;
    for (double v : hydrograph) mean += v;
    mean /= static_cast<double>(hydrograph.size());
    // The model is a flat line at the mean of the observed values.
    all.push_back({"model_equals_observed_mean", grid, std::vector<double>(grid.size(), mean), grid, hydrograph});

    std::vector<double> level, shifted;
    for (double h : grid) {
        level.push_back(212.0 + 1.5 * std::sin(h / 4.0));
        shifted.push_back(212.0 + 1.5 * std::sin(h / 4.0) + 0.35);
    }
    // Level-like values with the model 0.35 above the observations everywhere; volumes is off, so
    // the default window has to be spelt out before it.
    all.push_back({"constant_shift", grid, shifted, grid, level, -forever, forever, false});

    std::vector<double> late;
    for (double h : grid) late.push_back(flood(h, 12));
    all.push_back({"peak_two_hours_late", grid, late, grid, hydrograph});

    // Observations between the stored dates, some missing, a gap of 5 h.
    Case gaps{"gaps_and_missing", grid, late, {}, {}};
    for (double h = 0.25; h < 24; h += 0.5) {
        if (h > 8 && h < 13) continue;
        gaps.obs_hours.push_back(h);
        // k is four times the hour, always odd on this grid. k % 7 == 0 makes a value missing, for
        // example at 1.75 h (k = 7). Otherwise the value is scaled by 1 + 0.01·(k % 5), so 0.75 h
        // (k = 3) gets 1.03.
        const int k = static_cast<int>(h * 4);
        gaps.obs_values.push_back(k % 7 == 0 ? NAN : flood(h, 10) * (1.0 + 0.01 * (k % 5)));
    }
    all.push_back(gaps);

    // Observations from 5 h before the run to 6 h after it; the model has a
    // value that is not a number at 20 h.
    Case outside{"observations_outside_the_run", grid, late, hours_from(-5, 30, 1.5), {}};
    // Index 20 is hour 20, since the grid starts at 0 h in steps of 1 h.
    outside.model_values[20] = NAN;
    for (double h : outside.obs_hours) outside.obs_values.push_back(flood(h, 11));
    all.push_back(outside);

    // A copy of the previous case, NaN model value included, with its window narrowed to 4 h
    // through 18.5 h.
    Case event = outside;
    event.name = "an_event_inside_the_run";
    event.from_hours = 4;
    event.to_hours = 18.5;
    all.push_back(event);
    return all;
}

// NaN and infinities become null, so that the checker reads them as missing values.
nlohmann::json numbers(const std::vector<double>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (double x : v) a.push_back(std::isfinite(x) ? nlohmann::json(x) : nlohmann::json(nullptr));
    return a;
}

// A score without a value is written as null.
nlohmann::json score(const analysis::Score& s) { return s.value ? nlohmann::json(*s.value) : nlohmann::json(nullptr); }

}  // namespace

int main() {
    nlohmann::json out = nlohmann::json::array();
    for (const Case& c : cases()) {
        std::vector<double> model_dates, obs_dates;
        for (double h : c.model_hours) model_dates.push_back(h * hour);
        for (double h : c.obs_hours) obs_dates.push_back(h * hour);
        // The window is converted to seconds as well; infinite bounds stay infinite.
        const analysis::Pairing p = analysis::pair_observations(obs_dates, c.obs_values, model_dates, c.model_values,
                                                                {c.from_hours * hour, c.to_hours * hour});
        const analysis::SkillScores s = analysis::score_pairs(p.pairs, p.left_out(), c.volumes);
        nlohmann::json j;
        j["name"] = c.name;
        j["model_hours"] = numbers(c.model_hours);
        j["model_values"] = numbers(c.model_values);
        j["obs_hours"] = numbers(c.obs_hours);
        j["obs_values"] = numbers(c.obs_values);
        j["from_hours"] = std::isfinite(c.from_hours) ? nlohmann::json(c.from_hours) : nlohmann::json(nullptr);
        j["to_hours"] = std::isfinite(c.to_hours) ? nlohmann::json(c.to_hours) : nlohmann::json(nullptr);
        j["volumes"] = c.volumes;
        std::vector<double> pair_hours, observed, modelled;
        for (const analysis::ObservationPair& pair : p.pairs) {
            pair_hours.push_back(pair.date / hour);
            observed.push_back(pair.observed);
            modelled.push_back(pair.modelled);
        }
        j["pairs"] = {{"hours", pair_hours}, {"observed", observed}, {"modelled", modelled}};
        j["n"] = s.n;
        j["left_out"] = s.left_out;
        j["outside"] = p.outside_model;
        // One count for both kinds of missing value: observed and modelled.
        j["missing"] = p.observed_missing + p.model_missing;
        // Each score column gives the JSON key and the member pointer, through which the value is
        // read from the SkillScores.
        for (const analysis::ScoreColumn& column : analysis::score_columns()) j["scores"][column.name] = score(s.*column.score);
        out.push_back(j);
    }
    // An indent of 1 puts each element on its own line.
    std::cout << out.dump(1) << '\n';
}

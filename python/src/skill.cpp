// The scores of a modelled curve against observations: the pairs and the
// figures of the analysis room, for the package's skill().
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>

#include "analysis/observation_pairs.hpp"
#include "analysis/skill_scores.hpp"
#include "bindings.hpp"
#include "cli/skill_warnings.hpp"

namespace py = pybind11;

namespace rododori_python {

namespace {

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The array type forces C order and double, so data() and size() cover every element.
std::span<const double> span_of(const Doubles& a) { return {a.data(), static_cast<std::size_t>(a.size())}; }

// Gives the Python key for each reason. The empty string is returned only for a value that no case
// lists.
const char* reason_key(analysis::Undefined why) {
    switch (why) {
        case analysis::Undefined::no_pair: return "no_pair";
        case analysis::Undefined::one_pair: return "one_pair";
        case analysis::Undefined::constant_observed: return "constant_observed";
        case analysis::Undefined::constant_modelled: return "constant_modelled";
        case analysis::Undefined::zero_observed_mean: return "zero_observed_mean";
        case analysis::Undefined::zero_observed_peak: return "zero_observed_peak";
        case analysis::Undefined::zero_observed_volume: return "zero_observed_volume";
    }
    return "";
}

// Checks the lengths, then pairs and scores without holding the GIL, then builds the dict.
// `undefined` holds only the scores that have no value, under the same names as in `scores`.
py::dict score(const Doubles& observed_dates, const Doubles& observed, const Doubles& model_dates,
               const Doubles& model_values, double from, double to, bool volumes, const std::string& gauge,
               const std::string& event) {
    // Each dates array must match its values in length, checked before any pairing is done.
    if (observed_dates.size() != observed.size() || model_dates.size() != model_values.size())
        throw py::value_error("dates and values of different lengths");
    analysis::Pairing pairing;
    analysis::SkillScores scores;
    {
        py::gil_scoped_release released;
        pairing = analysis::pair_observations(span_of(observed_dates), span_of(observed), span_of(model_dates),
                                              span_of(model_values), {from, to});
        scores = analysis::score_pairs(pairing.pairs, pairing.left_out(), volumes);
    }
    py::dict out;
    out["n"] = scores.n;
    out["left_out"] = scores.left_out;
    out["left_out_outside_run"] = pairing.outside_model;
    out["left_out_missing"] = pairing.observed_missing;
    out["left_out_model_missing"] = pairing.model_missing;
    py::dict values, undefined;
    for (const analysis::ScoreColumn& c : analysis::score_columns()) {
        // Each column names, through a pointer to member, the score field it shows.
        const analysis::Score& s = scores.*c.score;
        values[c.name] = s.value;
        // A score without a value gets its reason key.
        if (!s.value) undefined[c.name] = reason_key(s.why);
    }
    out["scores"] = values;
    out["undefined"] = undefined;
    py::list told;
    // The warnings are the command line's own, written for this gauge and event.
    for (const std::string& line : cli::undefined_score_warnings(gauge, event, scores, volumes)) told.append(line);
    out["warnings"] = told;
    return out;
}

}  // namespace

void bind_skill(py::module_& m) {
    m.def("dates_in_order", [](const Doubles& dates) { return analysis::dates_in_order(span_of(dates)); });
    m.def("score", &score, py::arg("observed_dates"), py::arg("observed"), py::arg("model_dates"),
          py::arg("model_values"), py::arg("from_seconds"), py::arg("to_seconds"), py::arg("volumes"),
          py::arg("gauge") = "", py::arg("event") = "",
          "Pairs the observations dated within the span with the model's values at their dates and scores "
          "the pairs; the scores in the command line's order, None where a score has no value, and the "
          "command line's warnings for the gauge and span of those without one.");
    // score_columns lists (name, volume) pairs in the same order as the keys of `scores`.
    py::list names;
    for (const analysis::ScoreColumn& c : analysis::score_columns()) names.append(py::make_tuple(c.name, c.volume));
    m.attr("score_columns") = names;
}

}  // namespace rododori_python

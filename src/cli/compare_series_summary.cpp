// compare series --summary: the peaks of both runs at each place, their
// dates, the arrivals at a threshold and the volumes, and their differences.
#include <cmath>
#include <span>

#include "analysis/compare_curves.hpp"
#include "cli/column_table.hpp"
#include "cli/compare_series.hpp"
#include "cli/compare_series_cells.hpp"
#include "cli/compare_verdict.hpp"
#include "cli/csv.hpp"
#include "cli/extraction.hpp"
#include "cli/json_writer.hpp"
#include "cli/numbers.hpp"
#include "results/requests.hpp"

namespace cli {

namespace {

// What a curve is told by in a summary: its peak, when it first reaches the
// threshold, the volume that passed (a discharge), over the window's points.
struct Figures {
    std::optional<analysis::Peak> peak;
    std::optional<double> arrival;
    std::optional<double> volume;
};

// `threshold`: none when not asked.
Figures figures_of(std::span<const double> t, std::span<const double> v, const double* threshold, bool discharge) {
    // The peak is always looked for; the arrival only when a threshold is passed, and the volume
    // only for a discharge with at least one point.
    Figures f;
    f.peak = analysis::peak_of(t, v);
    if (threshold) f.arrival = analysis::first_reaching(t, v, *threshold);
    if (discharge && !t.empty()) f.volume = results::hydrograph_volume(t, v);
    return f;
}

// Seconds to hours, keeping an absent value absent.
std::optional<double> hours_or_none(const std::optional<double>& seconds) {
    return seconds ? std::optional<double>(hours_of(*seconds)) : std::nullopt;
}

// b minus a: called with (reference, scenario), a peak at 10 h in the reference and at 12.5 h in
// the scenario gives 2.5; an absent or non-finite value on either side gives no difference.
std::optional<double> difference(const std::optional<double>& a, const std::optional<double>& b) {
    return a && b && std::isfinite(*a) && std::isfinite(*b) ? std::optional<double>(*b - *a) : std::nullopt;
}

}  // namespace

// The figures of a curve of both runs over the window: the reference's
// points, the scenario's own points (not read at the reference's dates) in
// the reference's time.
struct CompareSeries::Both {
    Figures reference, scenario;
    analysis::Compared peak;
};

CompareSeries::Both CompareSeries::figures(const Curve& c) const {
    const std::map<char, double>::const_iterator th = thresholds_.find(c.letter);
    // Points into thresholds_ and stays valid while the map lives; null is figures_of's mark for a
    // letter with no threshold.
    const double* threshold = th == thresholds_.end() ? nullptr : &th->second;
    Both b;
    std::vector<double> t, v;
    // The reference's points are copied out because figures_of reads spans of double, while the
    // engine keeps SeriesPoint values as float.
    for (std::size_t k = 0; k < c.points; ++k) {
        t.push_back(c.reference_t(k));
        v.push_back(c.reference_v(k));
    }
    b.reference = figures_of(t, v, threshold, c.letter == 'Q');
    std::vector<double> own_t, own_v;
    // The scenario's own points, not its values read at the reference's dates, so its peak and
    // arrival fall at its own dates.
    scenario_curve(c, own_t, own_v);
    t.clear();
    v.clear();
    // Bounded by both sizes, so a curve whose dates and values differ in count never reads past
    // either.
    for (std::size_t k = 0; k < own_t.size() && k < own_v.size(); ++k) {
        // The shift brings a scenario date into the reference's time before the window test, whose
        // bounds are both kept; with a shift of 3600, a point at 0 s is tested at 3600 s.
        const double at = own_t[k] + asked_.shift_seconds;
        if (at < window_.from || at > window_.to) continue;
        t.push_back(at);
        v.push_back(own_v[k]);
    }
    b.scenario = figures_of(t, v, threshold, c.letter == 'Q');
    const auto peak = [](const Figures& f) { return f.peak ? std::optional<double>(f.peak->value) : std::nullopt; };
    // Only the peak values are weighed, with the letter's tolerance; the dates of the peaks are
    // differenced separately, in hours.
    b.peak = analysis::compare_values(peak(b.reference), peak(b.scenario), asked_.tolerances.at(c.letter).tolerance);
    return b;
}

// figures keeps nothing, so every call here rebuilds the scenario's curve, and the table and
// document writers call it again for each curve.
void CompareSeries::summarize() {
    for (const char letter : asked_.extraction.letters) {
        analysis::Verdict v;
        std::size_t i = 0;
        for (const Curve& c : curves_)
            if (c.letter == letter) v.add(i++, figures(c).peak);
        // Pushed in extraction.letters order, the order in which write_summary_document pairs each
        // verdict with its letter.
        peak_verdicts_.push_back(v);
    }
}

template <class Table>
void CompareSeries::summary_table(Table& table) const {
    const bool units = asked_.extraction.units;
    // The header lists the fields in the order each row writes them: the place columns, then for
    // each letter the peak group, the threshold group only when that letter has a threshold, and
    // the volume group only for Q.
    for (const char* name : {"place", "reach", "pk", "section", "section_pk", "matched", "gap"}) table.field(name);
    const std::vector<char>& letters = asked_.extraction.letters;
    for (const char letter : letters) {
        const std::string l(1, letter);
        for (const char* side : {"_peak_ref", "_peak_scen", "_peak_diff"}) table.field(column_with_unit(l + side, letter, units));
        table.field(l + "_peak_change");
        for (const char* side : {"_peak_hours_ref", "_peak_hours_scen", "_peak_hours_diff"}) table.field(l + side);
        if (thresholds_.count(letter) != 0) {
            table.field(column_with_unit(l + "_threshold", letter, units));
            for (const char* side : {"_arrival_hours_ref", "_arrival_hours_scen", "_arrival_hours_diff"}) table.field(l + side);
        }
        if (letter == 'Q')
            for (const char* side : {"_volume_ref", "_volume_scen", "_volume_diff"}) table.field(l + side);
    }
    table.end_row();
    const auto number = [&](const std::optional<double>& v) { table.number_or_empty(v); };
    // A stored value is written as float, as the run stores it; any other value is written as a
    // double, and an absent one as an empty cell.
    const auto stored = [&](const std::optional<double>& v, bool as_stored) {
        if (v && as_stored) {
            table.value(static_cast<float>(*v));
        } else {
            number(v);
        }
    };
    for (std::size_t p = 0; p < places_.size(); ++p) {
        // The place columns come from the first letter's curve at this place.
        const Curve& first = curves_[p];
        table.field(place_name(first.place));
        table.field(std::to_string(first.place.reach));
        table.value(first.place.pk);
        table.field(std::to_string(first.section));
        table.value(first.section_pk);
        table.field(matched_word(first.match.matched));
        number(first.match.matched == analysis::Matched::outside ? std::nullopt : std::optional<double>(first.match.at.gap));
        for (std::size_t l = 0; l < letters.size(); ++l) {
            // Letter l at place p in the letter-major layout of curves_.
            const Curve& c = curves_[l * places_.size() + p];
            const Both b = figures(c);
            const auto peak = [](const Figures& f) { return f.peak ? std::optional<double>(f.peak->value) : std::nullopt; };
            const auto when = [](const Figures& f) { return f.peak ? std::optional<double>(hours_of(f.peak->t)) : std::nullopt; };
            // A peak is a stored value, unless the scenario's is taken between two sections.
            stored(peak(b.reference), true);
            stored(peak(b.scenario), c.match.matched == analysis::Matched::same);
            number(b.peak.difference);
            // compare_values gave no change, so the cell is left empty.
            if (b.peak.change) {
                table.field(change_word(*b.peak.change));
            } else {
                table.empty();
            }
            number(when(b.reference));
            number(when(b.scenario));
            number(difference(when(b.reference), when(b.scenario)));
            if (thresholds_.count(c.letter) != 0) {
                // The threshold is repeated on each row, next to the arrivals it was read against.
                table.number(thresholds_.at(c.letter));
                number(hours_or_none(b.reference.arrival));
                number(hours_or_none(b.scenario.arrival));
                number(difference(hours_or_none(b.reference.arrival), hours_or_none(b.scenario.arrival)));
            }
            if (c.letter == 'Q') {
                number(b.reference.volume);
                number(b.scenario.volume);
                number(difference(b.reference.volume, b.scenario.volume));
            }
        }
        table.end_row();
    }
}

void CompareSeries::write_summary_document(JsonWriter& j) {
    j.key("summary").boolean(true);
    j.key("curves").begin_array();
    for (const Curve& c : curves_) {
        const Both b = figures(c);
        j.begin_object();
        describe_curve(j, c, true);
        // Follows the table's rule: a float when stored, a double otherwise, null when there is no
        // peak.
        const auto figures_member = [&](const char* key, const Figures& f, bool stored) {
            j.key(key).begin_object();
            j.key("peak");
            if (f.peak && stored) {
                j.value(static_cast<float>(f.peak->value));
            } else {
                j.number(f.peak ? std::optional<double>(f.peak->value) : std::nullopt);
            }
            j.key("peak_hours").number(f.peak ? std::optional<double>(hours_of(f.peak->t)) : std::nullopt);
            // The arrival and volume keys appear only for the curves whose table rows carry those
            // columns.
            if (thresholds_.count(c.letter) != 0) j.key("arrival_hours").number(hours_or_none(f.arrival));
            if (c.letter == 'Q') j.key("volume").number(f.volume);
            j.end_object();
        };
        // A peak is a stored value, unless the scenario's is taken between two sections.
        figures_member("reference", b.reference, true);
        figures_member("scenario", b.scenario, c.match.matched == analysis::Matched::same);
        j.key("peak_diff").number(b.peak.difference);
        j.key("peak_change");
        if (b.peak.change) {
            j.string(change_word(*b.peak.change));
        } else {
            j.null();
        }
        const auto when = [](const Figures& f) { return f.peak ? std::optional<double>(hours_of(f.peak->t)) : std::nullopt; };
        j.key("peak_hours_diff").number(difference(when(b.reference), when(b.scenario)));
        if (thresholds_.count(c.letter) != 0) {
            j.key("threshold").number(thresholds_.at(c.letter));
            j.key("arrival_hours_diff").number(difference(hours_or_none(b.reference.arrival), hours_or_none(b.scenario.arrival)));
        }
        if (c.letter == 'Q') j.key("volume_diff").number(difference(b.reference.volume, b.scenario.volume));
        j.end_object();
    }
    j.end_array();
    j.key("peak_verdicts").begin_array();
    // Verdict l belongs to extraction.letters[l]; the array is filled only by summarize.
    for (std::size_t l = 0; l < peak_verdicts_.size(); ++l) {
        const char letter = asked_.extraction.letters[l];
        j.begin_object();
        j.key("variable").string(std::string_view(&letter, 1));
        j.key("verdict");
        // A verdict's entries are numbered by place index, written back as the place's name.
        write_verdict(j, peak_verdicts_[l], [&](std::size_t p, JsonWriter& w) { w.key("place").string(place_name(places_[p])); });
        j.end_object();
    }
    j.end_array();
}

// The template is defined in this file, so it is instantiated here for the two table kinds the
// class writes.
template void CompareSeries::summary_table<CsvTable>(CsvTable& table) const;
template void CompareSeries::summary_table<ColumnTable>(ColumnTable& table) const;

}  // namespace cli

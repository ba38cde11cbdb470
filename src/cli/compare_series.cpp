/*
 * Compares the time series of one or more variables between a reference and a scenario run, at
 * places given by reach and Pk. The constructor checks the places, thresholds and window. plan
 * picks the reference's nearest section for each place and letter, matches the scenario's sections
 * to it by Pk, and queues series requests on each file's engine. After the passes, served checks
 * dates and warns, then either summarizes or builds shared date rows (make_rows) and fills a flat
 * points_ grid, row by curve (compare_points). The writers read that grid back as CSV, columns or
 * JSON, each curve with its verdict.
 */
#include "cli/compare_series.hpp"
#include "cli/compare_series_cells.hpp"

#include <algorithm>
#include <cmath>
#include <future>
#include <set>

#include "analysis/compare_curves.hpp"
#include "analysis/series_rows.hpp"
#include "cli/compare_verdict.hpp"
#include "cli/csv.hpp"
#include "cli/failure.hpp"
#include "cli/numbers.hpp"
#include "cli/row_blocks.hpp"
#include "cli/run_json.hpp"
#include "results/network.hpp"

namespace cli {

namespace {

std::string column_name(char letter, const Place& p) {
    // A labelled place names its columns by the label. Otherwise letter, reach and Pk are used,
    // e.g. letter Z at reach 2 gives "Z_2_" followed by value_text of the Pk.
    if (!p.label.empty()) return std::string(1, letter) + "_" + p.label;
    return std::string(1, letter) + "_" + std::to_string(p.reach) + "_" + value_text(p.pk);
}

// "Z=218.5,Q=300": the threshold of each letter named, which must be asked.
std::map<char, double> parse_thresholds(const std::vector<std::string>& items, const std::vector<char>& letters) {
    std::map<char, double> out;
    // Each item is split on commas, and every piece is one LETTRE=VALEUR. For example,
    // {"Z=218.5,q=300"} with letters Z and Q gives Z→218.5 and Q→300, since the letter is
    // upper-cased.
    for (const std::string& item : items) {
        std::size_t from = 0;
        for (;;) {
            const std::size_t comma = item.find(',', from);
            // When no comma is left, npos as the length takes the rest of the item.
            const std::string one = item.substr(from, comma == std::string::npos ? comma : comma - from);
            // A piece needs a letter, then '=', then at least one character. So "Z=" is refused,
            // and so is "ZZ=1", because its second character is not '='.
            if (one.size() < 3 || one[1] != '=' || !std::isalpha(static_cast<unsigned char>(one[0])))
                throw Failure(status_usage, "--threshold attend LETTRE=VALEUR (Z=218.5), pas \"" + one + "\"");
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(one[0])));
            if (std::find(letters.begin(), letters.end(), letter) == letters.end())
                throw Failure(status_usage, std::string("--threshold donne un seuil de ") + letter +
                                                ", qui n'est pas dans --var");
            const double v = parse_number("--threshold " + std::string(1, letter), one.substr(2), "un seuil");
            // The map spans all items, so the same letter given in two separate --threshold
            // options is refused too.
            if (!out.emplace(letter, v).second)
                throw Failure(status_usage, std::string("--threshold donne deux fois le seuil de ") + letter);
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    return out;
}

// The scenario's curve read at the reference's dates, asked in order (a
// date back in time starts the walk again), and whether the value read is
// one it stores, which is written as stored.
class ScenarioReader {
public:
    ScenarioReader(std::span<const double> t, std::span<const double> v, double shift)
        : t_(t), v_(v), shift_(shift), curve_(t, v, shift) {}
    std::optional<double> at(double reference_date) {
        // Dates are meant to come in ascending order. An earlier one rebuilds the curve and
        // restarts next_ at 0, which keeps the answer right at the cost of walking again from the
        // start.
        if (reference_date < last_) {
            curve_ = analysis::ShiftedCurve(t_, v_, shift_);
            next_ = 0;
        }
        last_ = reference_date;
        // own is the reference date in the scenario's own time. With a shift of 3600 s and a
        // reference date of 7200 s, own is 3600, and the value counts as stored only if the
        // scenario has a point exactly at 3600.
        const double own = reference_date - shift_;
        while (next_ < t_.size() && t_[next_] < own) ++next_;
        stored_ = next_ < t_.size() && t_[next_] == own;
        // The value itself comes from curve_ given the reference date, and stored_ only tells
        // whether it falls on a stored point, so the writers can print it at stored precision.
        return curve_.at(reference_date);
    }
    bool stored() const { return stored_; }

private:
    std::span<const double> t_;
    std::span<const double> v_;
    double shift_;
    analysis::ShiftedCurve curve_;
    std::size_t next_ = 0;
    double last_ = -INFINITY;
    bool stored_ = false;
};

std::uint8_t cell_of(const std::optional<double>& scenario, bool stored, const analysis::Compared& compared) {
    unsigned cell = 0;
    if (scenario) cell |= has_scenario;
    if (scenario && stored) cell |= scenario_stored;
    if (compared.difference) cell |= has_difference;
    // A change code c is packed as c + 1 in the change bits, so 0 there means no change known.
    // change_in below undoes this: code 0 gives nullopt, anything else gives code − 1.
    if (compared.change) cell |= (static_cast<unsigned>(*compared.change) + 1u) << change_shift;
    return static_cast<std::uint8_t>(cell);
}

std::optional<analysis::Change> change_in(std::uint8_t cell) {
    const unsigned code = (cell & change_mask) >> change_shift;
    if (code == 0) return std::nullopt;
    return static_cast<analysis::Change>(code - 1);
}

}  // namespace

std::string place_name(const Place& p) {
    // The label wins. An unlabelled place reads "2:" followed by value_text of the Pk for reach 2.
    return !p.label.empty() ? p.label : std::to_string(p.reach) + ":" + value_text(p.pk);
}

CompareSeries::CompareSeries(const CompareOptions::Checked& asked, const std::vector<std::string>& at, bool summary,
                             const std::vector<std::string>& thresholds)
    : asked_(asked), summary_(summary) {
    const ExtractionOptions::Checked& x = asked_.extraction;
    // The summary has no netcdf form, so it is refused before any file is opened.
    if (x.format == Format::netcdf && summary_)
        throw Failure(status_usage, "--summary s'ecrit en csv, json ou html, pas en netcdf");
    thresholds_ = parse_thresholds(thresholds, x.letters);
    // Thresholds only feed the summary, and they are parsed first so that a malformed one is
    // reported even when this rule also fails.
    if (!thresholds_.empty() && !summary_)
        throw Failure(status_usage, "--threshold ne sert qu'avec --summary");
    std::vector<Place> places;
    // Places from --at come first, then those from the requests file. The order is kept in the
    // columns.
    for (const std::string& a : at) places.push_back(parse_place(a));
    take_each(x.requests, [&](const RequestText& r) { places.push_back(parse_place_request(r.text, r.source)); });
    for (const Place& p : places) {
        // A section's number means nothing in the other run: places are compared by reach and Pk.
        if (p.section)
            throw Failure(status_usage, "compare series prend des lieux BIEF:PK, pas des numeros de section (s" +
                                            std::to_string(*p.section) + ") : les sections des deux calculs different");
        // A place given twice is kept once, at its first position.
        if (std::find(places_.begin(), places_.end(), p) == places_.end()) places_.push_back(p);
    }
    if (places_.empty()) throw Failure(status_usage, "il manque --at BIEF:PK (ou --requests FICHIER)");
    check_labels_unique(places_);
    std::set<std::string> names;
    // Distinct places can still share a name, e.g. a place labelled "2:150" and the unlabelled
    // place at reach 2, Pk 150. Their column names would then collide.
    for (const Place& p : places_)
        if (!names.insert(place_name(p)).second)
            throw Failure(status_usage, "deux lieux donnent la meme colonne " + place_name(p) +
                                            " : donnez un autre nom a l'un d'eux");
    window_ = window_seconds(x.from_hours, x.to_hours);
}

void CompareSeries::plan(ComparedRun& reference, ComparedRun& scenario) {
    // for_letter is asked for every letter in both runs before the reach checks below, which read
    // the first file of each run.
    for (const char letter : asked_.extraction.letters) {
        reference.files().for_letter(letter);
        scenario.files().for_letter(letter);
    }
    for (const Place& p : places_) check_reach_in_both(reference, scenario, p.reach);
    for (const char letter : asked_.extraction.letters) {
        RunResultsFile& ref = reference.files().for_letter(letter);
        RunResultsFile& scen = scenario.files().for_letter(letter);
        // One group per letter, tied to the reference's file for it. Its curves are indices into
        // curves_, appended as they are made.
        Group group{&ref, letter, {}};
        for (const Place& p : places_) {
            Curve c;
            c.letter = letter;
            c.place = p;
            c.column = column_name(letter, p);
            c.files = {&ref, &scen};
            // The reference chooses the section, as a series of it does.
            check_pk(ref, p.reach, p.pk);
            const results::Network net = ref.file->network();
            // The section is the reference's nearest one on that reach. nullopt only comes for a
            // reach without sections, which check_reach_in_both has already refused.
            const std::optional<std::int32_t> s = results::nearest_section(net, p.reach, p.pk);
            if (!s) refuse("le bief " + std::to_string(p.reach) + " n'a aucune section dans " + reference.named());
            c.section = *s;
            c.section_pk = net.pk(*s);
            c.request = ref.engine->add(results::SeriesRequest{static_cast<std::uint8_t>(letter), c.section,
                                                               window_.from, window_.to});
            // The scenario at the same Pk: from its start, so that the first of
            // the reference's dates has a date of the scenario before it.
            const results::Network other = scen.file->network();
            const auto range = other.sections_of(p.reach);
            std::vector<float> pks;
            // The scenario's Pks of the reach, in section order. match_section indexes this list,
            // so range.first + index turns a match back into a section number.
            for (std::int32_t k = range.first; k <= range.last; ++k) pks.push_back(other.pk(k));
            c.match = analysis::match_section(pks, static_cast<double>(c.section_pk), asked_.max_gap);
            if (c.match.matched == analysis::Matched::same || c.match.matched == analysis::Matched::interpolated) {
                // The requests end at the window's end in the scenario's time, window_.to minus
                // the shift.
                const double to = window_.to - asked_.shift_seconds;
                const auto add = [&](std::int32_t index) {
                    c.scenario_requests.push_back(scen.engine->add(results::SeriesRequest{
                        static_cast<std::uint8_t>(letter), range.first + index, -INFINITY, to}));
                };
                add(c.match.at.lower);
                // A match on the same Pk needs one section. An interpolated one needs its upper
                // neighbour too. An outside match gets no request, and its scenario columns stay
                // empty.
                if (c.match.matched == analysis::Matched::interpolated) add(c.match.at.upper);
            }
            c.group = groups_.size();
            group.curves.push_back(curves_.size());
            curves_.push_back(std::move(c));
        }
        groups_.push_back(std::move(group));
    }
    // All requests are queued first, then letters that one run lacks are refused before the passes
    // run.
    refuse_letters_missing(reference, scenario, asked_.extraction.letters);
}

void CompareSeries::served(ComparedRun& reference, ComparedRun& scenario, Warnings& warnings) {
    for (const char letter : asked_.extraction.letters) require_letter_in_both(reference, scenario, letter);
    std::vector<std::string> outside;
    for (Curve& c : curves_) {
        const std::vector<results::SeriesPoint>& all = c.files[0]->engine->series(c.request).points;
        c.reference = all.data();
        c.points = all.size();
        while (c.points > 0 && !(all[c.points - 1].t <= window_.to)) --c.points;  // the point past the window
        if (c.match.matched == analysis::Matched::outside) outside.push_back(c.column);
    }
    // Read between its dates, a curve must go forward in time.
    for (const Curve& c : curves_) {
        if (c.scenario_requests.empty()) continue;
        const std::vector<results::SeriesPoint>& points = c.files[1]->engine->series(c.scenario_requests.front()).points;
        // Only the lower series is checked. scenario_curve takes dates from it alone and pairs the
        // upper values with them by index.
        if (!std::is_sorted(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.t < b.t; }))
            refuse("les dates de " + std::string(1, c.letter) + " reculent dans " + c.files[1]->path + " (" +
                   scenario.named() + ") : la courbe du scenario ne se lit pas entre ses dates");
    }
    for (const Group& g : groups_) {
        const Curve& first = curves_[g.curves.front()];
        // A group warns only when its first curve, which supplies the group's rows, has no point,
        // and then lists every one of its reference columns once.
        if (first.points > 0) continue;
        std::vector<std::string> columns;
        for (const std::size_t c : g.curves) columns.push_back(curves_[c].column + "_ref");
        warn_empty_window(warnings, asked_.extraction.from_hours, asked_.extraction.to_hours, g.letter,
                          reference.files(), *g.file, columns);
    }
    if (!outside.empty()) {
        std::string listed;
        for (const std::string& c : outside) listed += (listed.empty() ? "" : ", ") + c;
        warnings.add("hors des biefs du scenario (le Pk de la section de la reference n'y est pas) : colonnes du "
                     "scenario vides pour " + listed);
    }
    // In summary mode no rows or points are built. summarize replaces both.
    if (summary_) {
        summarize();
        return;
    }
    make_rows();
    compare_points();
}

void CompareSeries::scenario_curve(const Curve& c, std::vector<double>& t, std::vector<double>& v) const {
    // t and v are cleared and filled in place, so one pair of buffers serves every curve a thread
    // compares.
    t.clear();
    v.clear();
    if (c.scenario_requests.empty()) return;
    const auto& lower = c.files[1]->engine->series(c.scenario_requests.front()).points;
    for (const results::SeriesPoint& p : lower) {
        t.push_back(p.t);
        v.push_back(static_cast<double>(p.value));
    }
    if (c.scenario_requests.size() < 2) return;
    const auto& upper = c.files[1]->engine->series(c.scenario_requests[1]).points;
    std::vector<double> u;
    u.reserve(upper.size());
    for (const results::SeriesPoint& p : upper) u.push_back(static_cast<double>(p.value));
    // For an interpolated match, curve_between blends lower and upper values at c.match.at, and
    // the dates stay those of the lower series.
    v = analysis::curve_between(c.match.at, v, u);
}

// One curve at a time, walked once, with the scenario's curve at hand (a copy
// of one curve, not of all of them); the curves in two halves side by side.
void CompareSeries::compare_points() {
    const auto compare_curves = [this](std::size_t first, std::size_t end) {
        std::vector<double> t, v;
        for (std::size_t i = first; i < end; ++i) compare_curve(i, t, v);
    };
    // With 5 curves, this thread takes 0 and 1 and the other takes 2 to 4. With one curve, this
    // thread takes none. The halves write different curves and, since the cell index includes the
    // curve, different cells of points_.
    const std::size_t half = curves_.size() / 2;
    std::future<void> other = std::async(std::launch::async, compare_curves, half, curves_.size());
    compare_curves(0, half);
    // get waits for the other half and rethrows what it threw.
    other.get();
}

void CompareSeries::compare_curve(std::size_t i, std::vector<double>& t, std::vector<double>& v) {
    Curve& c = curves_[i];
    scenario_curve(c, t, v);
    ScenarioReader scen(t, v, asked_.shift_seconds);
    const analysis::Tolerance tolerance = asked_.tolerances.at(c.letter).tolerance;
    const std::vector<std::size_t>& rows = group_rows_[c.group];
    // The verdict is cleared first, so comparing a curve again does not add to an old verdict.
    c.verdict = {};
    for (std::size_t k = 0; k < c.points; ++k) {
        const std::optional<double> s = scen.at(c.reference_t(k));
        const analysis::Compared compared = analysis::compare_values(c.reference_v(k), s, tolerance);
        c.verdict.add(k, compared);
        // The cell of point k is its row times the curve count, plus the curve: with 3 curves, row
        // 10 of curve 1 is cell 31. A missing scenario value is stored as 0 with has_scenario
        // unset. has_point marks the cell as filled, unlike a default Point.
        points_[rows[k] * curves_.size() + i] = {s.value_or(0.0), c.reference[k].value,
                                                static_cast<std::uint8_t>(cell_of(s, scen.stored(), compared) | has_point)};
    }
}

void CompareSeries::make_rows() {
    std::vector<RunResultsFile*> files;
    std::vector<analysis::SeriesGroup> groups;
    for (const Group& g : groups_) {
        const auto file = std::find(files.begin(), files.end(), g.file);
        // Each distinct file is listed once, and a group refers to its file by place in that list.
        if (file == files.end()) files.push_back(g.file);
        const Curve& first = curves_[g.curves.front()];
        // A group contributes the dates of its first curve. series_rows merges these into the
        // shared rows.
        groups.push_back({static_cast<std::size_t>(std::find(files.begin(), files.end(), g.file) - files.begin()),
                          {first.reference, first.points}});
    }
    const analysis::SeriesRows rows = analysis::series_rows(groups);
    row_t_ = rows.dates;
    group_rows_.assign(groups.size(), {});
    for (std::size_t g = 0; g < groups.size(); ++g) group_rows_[g].resize(groups[g].points.size());
    // group_rows_[g][k] is the row of point k of group g. compare_curve uses it to place each
    // value in points_.
    for (const analysis::SeriesCell& cell : rows.cells) group_rows_[cell.group][cell.point] = cell.row;
    // The grid is row-major, one row per shared date and one default Point per curve, so a date a
    // curve lacks stays empty.
    points_.assign(row_t_.size() * curves_.size(), Point{});
}

template <class Table>
void CompareSeries::table_head(Table& table) const {
    const bool units = asked_.extraction.units;
    // The date column is written only when a time origin was given. The hours column is always
    // written.
    if (asked_.extraction.t0) table.field("time");
    table.field("hours");
    // Three columns a curve; whether each difference goes beyond the
    // tolerance is the document's and the verdict's.
    for (const Curve& c : curves_)
        for (const char* side : {"_ref", "_scen", "_diff"}) table.field(column_with_unit(c.column + side, c.letter, units));
    table.end_row();
}

template <class Table>
void CompareSeries::table_rows(std::size_t first, std::size_t end, Table& table) const {
    const std::optional<TimeOrigin>& t0 = asked_.extraction.t0;
    const std::size_t curves = curves_.size();
    for (std::size_t r = first; r < end; ++r) {
        const double t = row_t_[r];
        if (t0) table.field(t0->date_chars(t).view());
        table.number(hours_of(t));
        const Point* row = points_.data() + r * curves;
        for (std::size_t i = 0; i < curves; ++i) {
            const Point& x = row[i];
            if (!(x.cell & has_point)) {
                // A curve without a point at this date still takes its three fields, so every row
                // keeps the width of the head.
                for (int n = 0; n < 3; ++n) table.empty();
                continue;
            }
            table.value(x.reference);
            if (!(x.cell & has_scenario)) {
                table.empty();
                table.empty();
                continue;
            }
            // A stored value is written as the float it was stored as. An interpolated one is
            // written as a computed double.
            if (x.cell & scenario_stored) {
                table.value(static_cast<float>(x.scenario));  // a stored value, as stored
            } else {
                table.number(x.scenario);
            }
            if (x.cell & has_difference) {
                table.number(x.difference());
            } else {
                table.empty();
            }
        }
        table.end_row();
    }
}

void CompareSeries::write_table(Output& out) {
    const char separator = asked_.extraction.separator;
    CsvTable head(out, separator);
    if (summary_) {
        summary_table(head);
        head.flush();
        return;
    }
    table_head(head);
    head.flush();
    // A row is sized as three fields per curve plus two for date and hours, e.g. 14 for four
    // curves.
    write_rows_in_blocks(out, separator, row_t_.size(), rows_per_block_of(3 * curves_.size() + 2),
                         [this](std::size_t first, std::size_t end, CsvTable& block) { table_rows(first, end, block); });
}

void CompareSeries::write_columns(ColumnTable& table) {
    if (summary_) {
        summary_table(table);
        return;
    }
    table_head(table);
    table_rows(0, row_t_.size(), table);
}

// What a curve is: its column, letter and unit, the place, the reference's
// section and how the scenario's is matched to it, the window and the tolerance.
void CompareSeries::describe_curve(JsonWriter& j, const Curve& c, bool with_place) const {
    j.key("column").string(c.column);
    write_variable(j, c.letter);
    if (with_place) j.key("place").string(place_name(c.place));
    write_place_section(j, c.place, c.section, c.section_pk);
    j.key("matched").string(matched_word(c.match.matched));
    j.key("gap").number(c.match.matched == analysis::Matched::outside ? std::nullopt
                                                                       : std::optional<double>(c.match.at.gap));
    j.key("window");
    write_window(j, asked_.extraction.from_hours, asked_.extraction.to_hours);
    write_tolerance(j, c.letter, asked_.tolerances.at(c.letter));
}

// The values of each point of a curve: its date, both runs' values, their
// difference and what it means.
void CompareSeries::write_points(JsonWriter& j, const Curve& c, const std::optional<TimeOrigin>& t0) const {
    j.key("hours").begin_array();
    // Each array holds c.points entries, so index k of hours, reference, scenario, difference and
    // change describes the same point.
    for (std::size_t k = 0; k < c.points; ++k) j.number(hours_of(c.reference_t(k)));
    j.end_array();
    if (t0) {
        j.key("dates").begin_array();
        for (std::size_t k = 0; k < c.points; ++k) j.string(t0->date_text(c.reference_t(k)));
        j.end_array();
    }
    j.key("reference").begin_array();
    for (std::size_t k = 0; k < c.points; ++k) j.value(c.reference[k].value);
    j.end_array();
    j.key("scenario").begin_array();
    for (std::size_t k = 0; k < c.points; ++k) {
        const Point& x = point(c, k);
        if (!(x.cell & has_scenario)) {
            j.null();
        } else if (x.cell & scenario_stored) {
            j.value(static_cast<float>(x.scenario));
        } else {
            j.number(x.scenario);
        }
    }
    j.end_array();
    j.key("difference").begin_array();
    for (std::size_t k = 0; k < c.points; ++k) {
        const Point& x = point(c, k);
        // A difference exists only where the cell's flag says so. Otherwise null, never the zero
        // stored in the grid.
        j.number(x.cell & has_difference ? std::optional<double>(x.difference()) : std::nullopt);
    }
    j.end_array();
    j.key("change").begin_array();
    for (std::size_t k = 0; k < c.points; ++k) {
        if (const std::optional<analysis::Change> change = change_in(point(c, k).cell)) {
            j.string(change_word(*change));
        } else {
            j.null();
        }
    }
    j.end_array();
}

void CompareSeries::write_document(JsonWriter& j) {
    if (summary_) {
        write_summary_document(j);
        return;
    }
    write_curves(j, true);
}

void CompareSeries::write_description(JsonWriter& j) {
    if (summary_) {
        write_summary_document(j);
        return;
    }
    write_curves(j, false);
}

void CompareSeries::write_curves(JsonWriter& j, bool points) const {
    const std::optional<TimeOrigin>& t0 = asked_.extraction.t0;
    j.key("curves").begin_array();
    for (const Curve& c : curves_) {
        j.begin_object();
        describe_curve(j, c, false);
        j.key("points").integer(static_cast<std::int64_t>(c.points));
        if (points) write_points(j, c, t0);
        j.key("verdict");
        // Each point the verdict names is told by its hours in the reference's time.
        write_verdict(j, c.verdict, [&](std::size_t k, JsonWriter& w) { w.key("hours").number(hours_of(c.reference_t(k))); });
        j.end_object();
    }
    j.end_array();
}

std::vector<std::string> CompareSeries::verdict_lines() const {
    std::vector<std::string> lines;
    if (summary_) {
        // In summary mode there is one line per letter, and peak_verdicts_ is read in the order of
        // the asked letters. A place the verdict names is told by place_name.
        for (std::size_t l = 0; l < peak_verdicts_.size(); ++l) {
            const char letter = asked_.extraction.letters[l];
            lines.push_back(verdict_text(std::string(1, letter) + "_peak", letter, places_words, peak_verdicts_[l],
                                         asked_.tolerances.at(letter),
                                         [&](std::size_t p) { return "a " + place_name(places_[p]); }));
        }
        return lines;
    }
    for (const Curve& c : curves_) {
        lines.push_back(verdict_text(c.column, c.letter, dates_words, c.verdict, asked_.tolerances.at(c.letter),
                                     [&](std::size_t k) { return "a " + double_text(hours_of(c.reference_t(k))) + " h"; }));
    }
    return lines;
}

}  // namespace cli

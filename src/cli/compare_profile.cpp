// compare profile REF SCEN --var Z --reach N [--time T ...] [--max] [--min]:
// along the reference's sections, the reference's value, the scenario's at
// the same place and their difference, for each date and envelope asked.
#include "cli/compare_profile.hpp"

#include <algorithm>
#include <cmath>

#include "analysis/compare_sections.hpp"
#include "analysis/compare_values.hpp"
#include "cli/compare_verdict.hpp"
#include "cli/csv.hpp"
#include "cli/failure.hpp"
#include "cli/numbers.hpp"
#include "cli/profile_path.hpp"
#include "cli/run_json.hpp"

namespace cli {

namespace {

// "24", "first", "last", or a date after --t0.
CompareProfile::Time parse_time(const std::string& text, const std::string& source, const std::optional<TimeOrigin>& t0) {
    // first and last carry 0 hours, so two "first" entries compare equal and the constructor keeps
    // one.
    if (text == "first") return {CompareProfile::Time::Kind::first, 0.0f};
    if (text == "last") return {CompareProfile::Time::Kind::last, 0.0f};
    // A date is turned into hours counted from --t0 by hours_of_date.
    if (looks_like_date(text)) return {CompareProfile::Time::Kind::hours, static_cast<float>(hours_of_date(source, text, t0))};
    return {CompareProfile::Time::Kind::hours, parse_hours_float(source, text)};
}

std::string time_label(const CompareProfile::Time& t) {
    switch (t.kind) {
        case CompareProfile::Time::Kind::first: return "first";
        case CompareProfile::Time::Kind::last: return "last";
        case CompareProfile::Time::Kind::hours: break;
    }
    // Only an hours time reaches this line; first and last return their word above.
    return value_text(t.hours) + "h";
}

// A reach of the scenario none of whose Pk range holds a section of the
// reference's is not the same stretch of river (reaches numbered otherwise, a
// network re-cut): nothing of it could be compared, which the headers tell
// before any time record is read.
void check_reach_overlaps(const ComparedRun& reference, const ComparedRun& scenario, std::int32_t reach) {
    // The network comes from the run's first results file. Its reach's sections are taken from
    // first to last inclusive.
    const auto pks_of = [&](const ComparedRun& run) {
        const results::Network net = run.files().files().front()->file->network();
        const auto range = net.sections_of(reach);
        std::vector<float> pks;
        for (std::int32_t k = range.first; k <= range.last; ++k) pks.push_back(net.pk(k));
        return pks;
    };
    const std::vector<float> ref = pks_of(reference);
    const std::vector<float> scen = pks_of(scenario);
    // One reference Pk that is not outside the scenario's reach is enough for the reach to pass.
    // No gap limit is given, so only outside counts here.
    for (const float pk : ref)
        if (analysis::match_section(scen, static_cast<double>(pk), std::nullopt).matched != analysis::Matched::outside) return;
    const auto [ref_low, ref_high] = std::minmax_element(ref.begin(), ref.end());
    const auto [low, high] = std::minmax_element(scen.begin(), scen.end());
    // The refusal names both runs and both Pk ranges, so the user can see which network differs.
    refuse("le bief " + std::to_string(reach) + " n'a aucun Pk en commun entre " + reference.named() + " (du Pk " +
           value_text(*ref_low) + " au Pk " + value_text(*ref_high) + ") et " + scenario.named() + " (du Pk " +
           value_text(*low) + " au Pk " + value_text(*high) + ") : ce ne sont pas les memes lieux");
}

}  // namespace

CompareProfile::CompareProfile(const CompareOptions::Checked& asked, std::vector<std::int32_t> reaches,
                               const std::vector<std::string>& times, bool max, bool min)
    : asked_(asked), reaches_(std::move(reaches)), max_(max), min_(min) {
    const ExtractionOptions::Checked& x = asked_.extraction;
    const auto add_time = [&](const Time& t) {
        // Times are kept in the order first seen, with the --time values before the --requests
        // lines, and duplicates are dropped.
        if (std::find(times_.begin(), times_.end(), t) == times_.end()) times_.push_back(t);
    };
    for (const std::string& t : times) add_time(parse_time(t, "--time", x.t0));
    take_each(x.requests, [&](const RequestText& line) { add_time(parse_time(line.text, line.source, x.t0)); });
    // There must be a snapshot or an envelope to compare, and --from/--to need an envelope to
    // bound.
    if (times_.empty() && !max_ && !min_)
        throw Failure(status_usage, "rien a comparer : donnez --time, --requests, --max ou --min");
    if ((x.from_hours || x.to_hours) && !max_ && !min_)
        throw Failure(status_usage, "--from et --to ne servent qu'avec --max ou --min");
    // The window is in seconds, in the reference's time. plan shifts it for the scenario.
    window_ = window_seconds(x.from_hours, x.to_hours);
}

// Builds the columns letter by letter: each time asked, then max, then min. Each column holds the
// reference's and the scenario's file for its letter, at index 0 and 1, and that index is the
// "side" used everywhere below. Requests are added per reach, so requests[side][k] belongs to
// reaches_[k].
void CompareProfile::plan(ComparedRun& reference, ComparedRun& scenario) {
    for (const char letter : asked_.extraction.letters) {
        RunResultsFile& ref = reference.files().for_letter(letter);
        RunResultsFile& scen = scenario.files().for_letter(letter);
        for (const Time& t : times_) {
            Column c;
            c.letter = letter;
            c.kind = Column::Kind::at_time;
            c.time = t;
            // For example letter Z with --time first gives the column Z_first.
            c.name = std::string(1, letter) + "_" + time_label(t);
            c.files = {&ref, &scen};
            columns_.push_back(std::move(c));
        }
        for (const bool high : {true, false}) {
            if (high ? !max_ : !min_) continue;
            Column c;
            c.letter = letter;
            c.kind = high ? Column::Kind::max : Column::Kind::min;
            c.name = std::string(1, letter) + (high ? "_max" : "_min");
            c.files = {&ref, &scen};
            columns_.push_back(std::move(c));
        }
    }
    for (const std::int32_t reach : reaches_) {
        // Both reach checks refuse before any request is added, so a mismatched network costs no
        // pass.
        check_reach_in_both(reference, scenario, reach);
        check_reach_overlaps(reference, scenario, reach);
        for (Column& c : columns_) {
            for (const std::size_t side : {0u, 1u}) {
                RunResultsFile& f = *c.files[side];
                const auto sections = f.file->network().sections_of(reach);
                // The scenario's time is the reference's less the shift.
                const double shift = side == 1 ? asked_.shift_seconds : 0.0;
                if (c.kind == Column::Kind::at_time) {
                    results::ProfileRequest r{static_cast<std::uint8_t>(c.letter), sections.first, sections.last,
                                              static_cast<float>(static_cast<double>(c.time.hours * 3600.0f) - shift)};
                    // For first and last, the record position replaces the time, and the 0 hours
                    // in the column are not used.
                    if (c.time.kind == Time::Kind::first) r.at = results::ProfileRequest::At::first_record;
                    if (c.time.kind == Time::Kind::last) r.at = results::ProfileRequest::At::last_record;
                    r.any_record_on_date = true;
                    c.requests[side].push_back(f.engine->add(r));
                } else {
                    // The envelope window is moved by the same shift on the scenario's side.
                    c.requests[side].push_back(f.engine->add(results::EnvelopeRequest{
                        static_cast<std::uint8_t>(c.letter), sections.first, sections.last, window_.from - shift,
                        window_.to - shift}));
                }
            }
        }
    }
    // Missing letters are refused only after every request has been added.
    refuse_letters_missing(reference, scenario, asked_.extraction.letters);
}

// The values of one column of one run along one reach, in the order of a
// profile, with each one's date for an envelope (seconds, in the reference's time).
struct CompareProfile::Along {
    std::vector<float> pks;
    std::vector<std::int32_t> sections;
    std::vector<double> values;
    std::vector<std::optional<double>> dates;
};

// k picks the reach. Envelope dates get the shift added back, so both sides' dates are in the
// reference's time. A section with no extreme gets NaN and no date.
CompareProfile::Along CompareProfile::along(const Column& c, std::size_t side, std::size_t k) const {
    Along a;
    const results::Engine& engine = *c.files[side]->engine;
    const double shift = side == 1 ? asked_.shift_seconds : 0.0;
    if (c.kind == Column::Kind::at_time) {
        for (const results::SectionValue& v : engine.profile(c.requests[side][k]).values) {
            a.pks.push_back(v.pk);
            a.sections.push_back(v.section);
            a.values.push_back(static_cast<double>(v.value));
            a.dates.push_back(std::nullopt);
        }
        return a;
    }
    for (const results::EnvelopeSection& s : engine.envelope(c.requests[side][k]).sections) {
        const std::optional<results::Extreme>& x = c.kind == Column::Kind::max ? s.highest : s.lowest;
        a.pks.push_back(s.pk);
        a.sections.push_back(s.section);
        a.values.push_back(x ? static_cast<double>(x->value) : NAN);
        a.dates.push_back(x ? std::optional<double>(x->t + shift) : std::nullopt);
    }
    return a;
}

void CompareProfile::served(ComparedRun& reference, ComparedRun& scenario, Warnings& warnings) {
    // Both runs must hold each letter before any column is read.
    for (const char letter : asked_.extraction.letters) require_letter_in_both(reference, scenario, letter);
    ComparedRun* runs[2] = {&reference, &scenario};
    for (const Column& c : columns_) {
        for (const std::size_t side : {0u, 1u}) {
            const results::Engine& engine = *c.files[side]->engine;
            if (c.kind != Column::Kind::at_time) {
                // An envelope that saw no record in its window is a warning, not a refusal. Only
                // the first reach's request is checked.
                if (engine.envelope(c.requests[side].front()).records > 0) continue;
                warn_empty_window(warnings, asked_.extraction.from_hours, asked_.extraction.to_hours, c.letter,
                                  runs[side]->files(), *c.files[side],
                                  {c.name + (side == 0 ? "_ref" : "_scen")});
                continue;
            }
            const results::ProfileResult& r = engine.profile(c.requests[side].front());
            // A time in hours counts as served only when the value was found exactly or
            // interpolated. first and last need only to have been served.
            const bool made = c.time.kind == Time::Kind::hours
                                  ? r.method == results::ProfileMethod::exact ||
                                        r.method == results::ProfileMethod::interpolated
                                  : r.served;
            if (made) continue;
            const results::VariableSummary& v = runs[side]->files().require_stored(*c.files[side], c.letter);
            std::string asked = c.time.kind == Time::Kind::hours ? value_text(c.time.hours) + " h" : time_label(c.time);
            // When the scenario is shifted, the message also gives its own hours. For example 24 h
            // with a 2 h shift adds 24 - 2 = 22.
            if (side == 1 && asked_.shift_seconds != 0.0 && c.time.kind == Time::Kind::hours)
                asked += " (" + double_text(static_cast<double>(c.time.hours) - asked_.shift_seconds / 3600.0) +
                         " h du scenario)";
            refuse("la date " + asked + " est hors des dates stockees de " + c.letter + " dans " + c.files[side]->path +
                   " (" + runs[side]->named() + ") : " + stored_dates_text(v));
        }
    }

    // The rows: the reference's sections, in the order of its profile (along
    // a path, each reach from its first section to its last).
    std::vector<std::vector<float>> pks;
    // The rows come from the first column only, so every column's cells follow this row order.
    for (std::size_t k = 0; k < reaches_.size(); ++k) {
        const Along ref = along(columns_.front(), 0, k);
        const Along scen = along(columns_.front(), 1, k);
        std::vector<std::size_t> order(ref.pks.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // Along a path of several reaches, each reach's rows are sorted by section number. A
        // single reach keeps its profile's order.
        if (reaches_.size() > 1)
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return ref.sections[a] < ref.sections[b]; });
        pks.emplace_back();
        std::vector<float> outside;
        for (const std::size_t i : order) {
            Row row;
            row.reach = reaches_[k];
            row.section = ref.sections[i];
            row.pk = ref.pks[i];
            // part and index let each column find this row's value again by reach and position in
            // its Along.
            row.part = k;
            row.index = i;
            // Each reference section is matched against the scenario's Pk of the same reach,
            // within --max-gap when given.
            row.match = analysis::match_section(scen.pks, static_cast<double>(row.pk), asked_.max_gap);
            if (row.match.matched == analysis::Matched::outside) outside.push_back(row.pk);
            rows_.push_back(row);
            pks.back().push_back(row.pk);
        }
        // The outside Pk are reported in one warning per reach, worded in the singular or plural
        // by count.
        if (!outside.empty()) {
            const auto [low, high] = std::minmax_element(scen.pks.begin(), scen.pks.end());
            std::string listed;
            for (const float pk : outside) listed += (listed.empty() ? "" : ", ") + value_text(pk);
            warnings.add(std::string(outside.size() > 1 ? "les Pk " : "le Pk ") + listed + " du bief " +
                         std::to_string(reaches_[k]) + " de la reference " +
                         (outside.size() > 1 ? "sont" : "est") + " hors du bief " + std::to_string(reaches_[k]) +
                         " du scenario" +
                         (scen.pks.empty() ? std::string()
                                           : " (du Pk " + value_text(*low) + " au Pk " + value_text(*high) + ")") +
                         " : cases du scenario vides");
        }
    }
    // Distances are computed over the per-reach Pk lists in row order, and are written only along
    // a path.
    distances_ = distances_along(pks);

    for (Column& c : columns_) {
        std::vector<Along> ref, scen;
        for (std::size_t k = 0; k < reaches_.size(); ++k) {
            ref.push_back(along(c, 0, k));
            scen.push_back(along(c, 1, k));
        }
        // at() finds the letter because check gave every --var letter an entry.
        const analysis::Tolerance tolerance = asked_.tolerances.at(c.letter).tolerance;
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            const Row& row = rows_[r];
            const Along& a = ref[row.part];
            const Along& b = scen[row.part];
            Cell cell;
            // A NaN, meaning no extreme in the window, leaves the reference empty instead of
            // carrying NaN.
            if (!std::isnan(a.values[row.index])) cell.reference = a.values[row.index];
            cell.reference_t = a.dates[row.index];
            cell.scenario = analysis::value_at(row.match, b.values);
            // The scenario gets a date only when the match stands on one section and a value was
            // found.
            if (const std::optional<std::size_t> s = analysis::standing_section(row.match); s && cell.scenario)
                cell.scenario_t = b.dates[*s];
            cell.compared = analysis::compare_values(cell.reference, cell.scenario, tolerance);
            // The verdict records each row by its index in rows_, which the writers use to name
            // the place.
            c.verdict.add(r, cell.compared);
            c.cells.push_back(cell);
        }
    }
}

bool CompareProfile::along_path() const { return reaches_.size() > 1; }

void CompareProfile::write_table(Output& out) {
    CsvTable table(out, asked_.extraction.separator);
    write_rows(table);
    table.flush();
}

void CompareProfile::write_columns(ColumnTable& table) { write_rows(table); }

// Shared by CsvTable and ColumnTable. The header is reach, section, pk, distance along a path,
// matched and gap. Each column then adds _ref, _scen, _diff and _change. Envelopes add _hours_ref,
// _hours_scen and _hours_diff, plus _time_ref and _time_scen when --t0 is given.
template <class Table>
void CompareProfile::write_rows(Table& table) const {
    const bool units = asked_.extraction.units;
    const std::optional<TimeOrigin>& t0 = asked_.extraction.t0;
    for (const char* name : {"reach", "section", "pk"}) table.field(name);
    if (along_path()) table.field("distance");
    table.field("matched");
    table.field("gap");
    for (const Column& c : columns_) {
        for (const char* side : {"_ref", "_scen", "_diff"}) table.field(column_with_unit(c.name + side, c.letter, units));
        table.field(c.name + "_change");
        if (c.kind == Column::Kind::at_time) continue;
        for (const char* side : {"_hours_ref", "_hours_scen", "_hours_diff"}) table.field(c.name + side);
        if (t0)
            for (const char* side : {"_time_ref", "_time_scen"}) table.field(c.name + side);
    }
    table.end_row();
    const auto number = [&](const std::optional<double>& v) { table.number_or_empty(v); };
    const auto hours = [&](const std::optional<double>& t) { number(t ? std::optional<double>(hours_of(*t)) : std::nullopt); };
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const Row& row = rows_[r];
        table.field(std::to_string(row.reach));
        table.field(std::to_string(row.section));
        table.value(row.pk);
        if (along_path()) table.number(distances_[r]);
        table.field(matched_word(row.match.matched));
        // An outside match has no gap, so its cell is left empty.
        if (row.match.matched == analysis::Matched::outside) {
            table.empty();
        } else {
            table.number(row.match.at.gap);
        }
        for (const Column& c : columns_) {
            const Cell& cell = c.cells[r];
            // Values as stored where a run has them at the section itself.
            if (cell.reference) {
                table.value(static_cast<float>(*cell.reference));
            } else {
                table.empty();
            }
            // The scenario is written as the stored float only on a same-section match. An
            // interpolated value keeps double precision.
            if (cell.scenario && row.match.matched == analysis::Matched::same) {
                table.value(static_cast<float>(*cell.scenario));
            } else {
                number(cell.scenario);
            }
            number(cell.compared.difference);
            if (cell.compared.change) {
                table.field(change_word(*cell.compared.change));
            } else {
                table.empty();
            }
            if (c.kind == Column::Kind::at_time) continue;
            hours(cell.reference_t);
            hours(cell.scenario_t);
            // The hour difference is scenario minus reference, and is empty when either date is
            // missing.
            number(cell.reference_t && cell.scenario_t
                       ? std::optional<double>(hours_of(*cell.scenario_t) - hours_of(*cell.reference_t))
                       : std::nullopt);
            if (t0) {
                table.field(cell.reference_t ? t0->date_text(*cell.reference_t) : "");
                table.field(cell.scenario_t ? t0->date_text(*cell.scenario_t) : "");
            }
        }
        table.end_row();
    }
}

// The document holds the same rows as the table: per-row arrays (matched, gap) and, for each
// column, arrays of the same length as rows_.
void CompareProfile::write_document(JsonWriter& j) {
    write_reaches(j, reaches_);
    j.key("max_gap").number(asked_.max_gap);
    write_path_sections(j, rows_, distances_, along_path());
    j.key("matched").begin_array();
    for (const Row& row : rows_) j.string(matched_word(row.match.matched));
    j.end_array();
    j.key("gap").begin_array();
    for (const Row& row : rows_)
        j.number(row.match.matched == analysis::Matched::outside ? std::nullopt : std::optional<double>(row.match.at.gap));
    j.end_array();
    j.key("columns").begin_array();
    for (const Column& c : columns_) {
        j.begin_object();
        j.key("column").string(c.name);
        j.key("variable").string(std::string_view(&c.letter, 1));
        if (const std::optional<std::string> unit = words::unit_of(c.letter)) j.key("unit").string(*unit);
        // A snapshot column is named "profile" in the document; envelopes are "max" or "min".
        j.key("kind").string(c.kind == Column::Kind::at_time ? "profile" : c.kind == Column::Kind::max ? "max" : "min");
        if (c.kind == Column::Kind::at_time) {
            j.key("time");
            if (c.time.kind == Time::Kind::hours) {
                j.value(c.time.hours);
            } else {
                j.string(time_label(c.time));
            }
        } else {
            j.key("window");
            write_window(j, asked_.extraction.from_hours, asked_.extraction.to_hours);
        }
        write_tolerance(j, c.letter, asked_.tolerances.at(c.letter));
        const auto values = [&](const char* key, auto get) {
            j.key(key).begin_array();
            for (const Cell& cell : c.cells) j.number(get(cell));
            j.end_array();
        };
        // Values as stored where a run has them at the section itself.
        j.key("reference").begin_array();
        for (const Cell& cell : c.cells) {
            if (cell.reference) {
                j.value(static_cast<float>(*cell.reference));
            } else {
                j.null();
            }
        }
        j.end_array();
        j.key("scenario").begin_array();
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            const std::optional<double>& v = c.cells[r].scenario;
            if (v && rows_[r].match.matched == analysis::Matched::same) {
                j.value(static_cast<float>(*v));
            } else {
                j.number(v);
            }
        }
        j.end_array();
        values("difference", [](const Cell& x) { return x.compared.difference; });
        j.key("change").begin_array();
        for (const Cell& cell : c.cells) {
            if (cell.compared.change) {
                j.string(change_word(*cell.compared.change));
            } else {
                j.null();
            }
        }
        j.end_array();
        if (c.kind != Column::Kind::at_time) {
            const auto h = [](const std::optional<double>& t) { return t ? std::optional<double>(hours_of(*t)) : std::nullopt; };
            values("reference_hours", [&](const Cell& x) { return h(x.reference_t); });
            values("scenario_hours", [&](const Cell& x) { return h(x.scenario_t); });
            values("hours_difference", [&](const Cell& x) {
                return x.reference_t && x.scenario_t ? std::optional<double>(hours_of(*x.scenario_t) - hours_of(*x.reference_t))
                                                     : std::nullopt;
            });
        }
        j.key("verdict");
        // Each verdict row is placed by its reach, section and Pk, taken from rows_ at the index
        // the verdict holds.
        write_verdict(j, c.verdict, [&](std::size_t r, JsonWriter& w) {
            w.key("reach").integer(rows_[r].reach);
            w.key("section").integer(rows_[r].section);
            w.key("pk").value(rows_[r].pk);
        });
        j.end_object();
    }
    j.end_array();
}

// One line per column, naming places by reach and Pk.
std::vector<std::string> CompareProfile::verdict_lines() const {
    std::vector<std::string> lines;
    for (const Column& c : columns_) {
        lines.push_back(verdict_text(c.name, c.letter, sections_words, c.verdict, asked_.tolerances.at(c.letter),
                                     [&](std::size_t r) {
                                         return "au bief " + std::to_string(rows_[r].reach) + " Pk " +
                                                value_text(rows_[r].pk);
                                     }));
    }
    return lines;
}

}  // namespace cli

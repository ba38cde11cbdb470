// series BASE --var Q[,Z...] --at REACH:PK [...]: the values of variables at
// places, date by date, as one table (a column per curve) or one document.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include <CLI/CLI.hpp>

#include "analysis/series_rows.hpp"
#include "cli/cf_common.hpp"
#include "cli/cf_summary.hpp"
#include "cli/command_options.hpp"
#include "cli/commands.hpp"
#include "cli/csv.hpp"
#include "cli/extraction.hpp"
#include "cli/failure.hpp"
#include "cli/help.hpp"
#include "cli/json_writer.hpp"
#include "cli/numbers.hpp"
#include "cli/run_json.hpp"
#include "cli/series_places.hpp"
#include "cli/summary.hpp"

namespace cli {

namespace {

struct Curve {
    char letter = 0;
    Place place;
    std::string column;  // <letter>_<reach>_<pk>, <letter>_s<section> or <letter>_<label>
    RunResultsFile* file = nullptr;
    std::int32_t section = 0;
    float section_pk = 0.0f;
    double distance = 0.0;
    std::size_t request = 0;  // result index in the file's engine
    std::size_t group = 0;    // curves of one letter in one file share their records
    // The points written, those inside the window: the engine's points but
    // the one past the window, which can only be the last.
    const results::SeriesPoint* points = nullptr;
    std::size_t count = 0;
};

// The curves of one letter of one file: every request of the letter is given
// a point by the same records.
struct Group {
    RunResultsFile* file = nullptr;
    char letter = 0;
    std::vector<std::size_t> curves;
};

// The hydrograph's volume of a discharge over the points written: none
// without points.
std::optional<double> volume_of(const Curve& c) {
    if (c.count == 0) return std::nullopt;
    std::vector<double> t, v;
    t.reserve(c.count);
    v.reserve(c.count);
    for (std::size_t k = 0; k < c.count; ++k) {
        t.push_back(c.points[k].t);
        v.push_back(static_cast<double>(c.points[k].value));
    }
    return results::hydrograph_volume(t, v);
}

// Calls on_row(row_t, cells, filled) for each row of the table.
template <class OnRow>
void each_row(const std::vector<Curve>& curves, const std::vector<Group>& groups, const analysis::SeriesRows& rows,
              OnRow on_row) {
    const std::size_t n = curves.size();
    std::vector<float> cells(n);
    std::vector<char> filled(n, 0);
    std::size_t cell = 0;
    for (std::size_t row = 0; row < rows.dates.size(); ++row) {
        for (; cell < rows.cells.size() && rows.cells[cell].row == row; ++cell) {
            const analysis::SeriesCell& x = rows.cells[cell];
            for (std::size_t c : groups[x.group].curves) {
                cells[c] = curves[c].points[x.point].value;
                filled[c] = 1;
            }
        }
        on_row(rows.dates[row], cells, filled);
        std::fill(filled.begin(), filled.end(), 0);
    }
}

void write_csv(const std::vector<Curve>& curves, const std::vector<Group>& groups, const analysis::SeriesRows& rows,
               char separator, Output& out, const std::optional<TimeOrigin>& t0, bool units) {
    CsvTable table(out, separator);
    // With a date for time 0, the date first: a time index as it is read.
    if (t0) table.field("time");
    table.field("hours");
    for (const Curve& c : curves) table.field(column_with_unit(c.column, c.letter, units));
    table.end_row();
    each_row(curves, groups, rows, [&](double row_t, const std::vector<float>& cells, const std::vector<char>& filled) {
        if (t0) table.field(t0->date_chars(row_t).view());
        table.number(hours_of(row_t));
        for (std::size_t c = 0; c < curves.size(); ++c) {
            if (filled[c]) {
                table.value(cells[c]);
            } else {
                table.empty();
            }
        }
        table.end_row();
    });
    table.flush();
}

// The table as a CF time series dataset: one station per place, one variable
// per letter over (station, time), the rows of the table as its times. The
// values are not copied into the dataset: each station's are put together
// from its curve's points while the file is written.
CfDataset series_dataset(const std::vector<Curve>& curves, const std::vector<Group>& groups,
                         const analysis::SeriesRows& table_rows, const std::vector<char>& letters, const TimeOrigin& t0) {
    // The places, in the order of their first curve.
    std::vector<std::size_t> station_of(curves.size());
    std::vector<const Curve*> stations;
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const auto same = std::find_if(stations.begin(), stations.end(),
                                       [&](const Curve* s) { return s->place == curves[c].place; });
        station_of[c] = static_cast<std::size_t>(same - stations.begin());
        if (same == stations.end()) stations.push_back(&curves[c]);
    }
    // The row of each point of each group: the curves of a group have their
    // points in the same rows.
    std::vector<double> hours;
    auto row_of = std::make_shared<std::vector<std::vector<std::size_t>>>(groups.size());
    each_row(curves, groups, table_rows, [&](double row_t, const std::vector<float>&, const std::vector<char>& filled) {
        for (std::size_t g = 0; g < groups.size(); ++g)
            if (filled[groups[g].curves.front()]) (*row_of)[g].push_back(hours.size());
        hours.push_back(hours_of(row_t));
    });
    const std::size_t rows = hours.size();

    CfDataset d;
    d.dimensions = {{"station", stations.size()}, {"time", rows}};
    d.variables.push_back(cf_time_variable("time", {"time"}, "date", t0.cf_time_units(), std::move(hours)));
    d.variables.back().attributes.push_back({"axis", std::string("T")});
    std::vector<std::string> names;
    std::vector<std::int32_t> reaches, sections;
    std::vector<float> pks, section_pks;
    for (const Curve* s : stations) {
        const Place& p = s->place;
        names.push_back(!p.label.empty() ? p.label
                        : p.section     ? "s" + std::to_string(*p.section)
                                        : std::to_string(p.reach) + ":" + value_text(p.pk));
        reaches.push_back(p.reach);
        pks.push_back(p.pk);
        sections.push_back(s->section);
        section_pks.push_back(s->section_pk);
    }
    d.variables.push_back({"station_name", {"station"},
                           {{"cf_role", std::string("timeseries_id")}, {"long_name", std::string("nom du lieu")}},
                           std::move(names)});
    d.variables.push_back({"reach", {"station"}, {{"long_name", std::string("numero du bief")}}, std::move(reaches)});
    d.variables.push_back({"pk", {"station"}, {{"long_name", std::string("Pk demande")}, {"units", std::string("m")}},
                           std::move(pks)});
    d.variables.push_back({"section", {"station"}, {{"long_name", std::string("numero de la section")}},
                           std::move(sections)});
    d.variables.push_back({"section_pk", {"station"},
                           {{"long_name", std::string("Pk de la section")}, {"units", std::string("m")}},
                           std::move(section_pks)});
    for (char letter : letters) {
        CfVariable v;
        v.name = std::string(1, letter);
        v.dimensions = {"station", "time"};
        v.attributes = cf_letter_attributes(letter);
        v.attributes.push_back({"_FillValue", cf_fill_float});
        v.attributes.push_back({"coordinates", std::string("time station_name")});
        v.values = std::vector<float>{};
        // A place asked twice is one station: its cells come from its one curve.
        std::vector<std::optional<std::size_t>> curve_of(stations.size());
        for (std::size_t c = 0; c < curves.size(); ++c)
            if (curves[c].letter == letter) curve_of[station_of[c]] = c;
        v.float_slabs = [&curves, row_of, curve_of, rows](const CfSlabPut& put) {
            std::vector<float> cells(rows);
            for (std::size_t s = 0; s < curve_of.size(); ++s) {
                std::fill(cells.begin(), cells.end(), cf_fill_float);
                if (curve_of[s]) {
                    const Curve& c = curves[*curve_of[s]];
                    const std::vector<std::size_t>& at = (*row_of)[c.group];
                    for (std::size_t k = 0; k < c.count && k < at.size(); ++k) cells[at[k]] = c.points[k].value;
                }
                put(s, cells);
            }
        };
        d.variables.push_back(std::move(v));
    }
    return d;
}

// series BASE --var Q[,Z...] --at REACH:PK [--section N] [--requests FILE] [...]
class SeriesCommand final : public Command, private Extraction {
public:
    void declare(CLI::App& app) override {
        common_.declare(app);
        options_.declare(app);
        at_option_ = text_option(app, "--at", at_, "BIEF:PK");
        section_option_ = text_option(app, "--section", sections_, "le numero de la section");
        app.add_flag("--summary", summary_);
    }

    Status run(const CLI::App& app, Warnings& warnings) override {
        if (common_.help_asked()) return show_help(series_help);
        const CommonOptions::Started started = common_.start(app, "series", warnings);
        asked_ = options_.check("series");
        if (at_.empty() && sections_.empty() && !asked_.requests_file)
            throw Failure(status_usage, "il manque --at BIEF:PK (ou --section N, ou --requests FICHIER)");
        // Places in the order of the command line, --at and --section mixed.
        std::size_t next_at = 0, next_section = 0;
        for (const CLI::Option* given : app.parse_order()) {
            if (given == at_option_) places_.push_back(parse_place(at_[next_at++]));
            if (given == section_option_) places_.push_back(parse_section(sections_[next_section++]));
        }
        take_each(asked_.requests,
                  [&](const RequestText& r) { places_.push_back(parse_place_request(r.text, r.source)); });
        if (places_.empty()) throw Failure(status_usage, *asked_.requests_file + " ne donne aucune demande BIEF:PK");
        check_labels_unique(places_);
        window_ = window_seconds(asked_.from_hours, asked_.to_hours);
        check_columns(places_);
        extract(*this, started.base, asked_.format, started.output, warnings);
        return warnings.status();
    }

private:
    void plan(RunResultsFiles& files) override {
        for (char letter : asked_.letters) {
            for (const Place& place : places_) {
                if (std::any_of(curves_.begin(), curves_.end(),
                                [&](const Curve& d) { return d.letter == letter && d.place == place; }))
                    continue;
                Curve c;
                c.letter = letter;
                c.place = place;
                c.column = column_name(letter, place);
                c.file = &files.for_letter(letter);
                curves_.push_back(std::move(c));
            }
        }
        SharedSeriesRequests asked(window_.from, window_.to);
        for (std::size_t i = 0; i < curves_.size(); ++i) {
            Curve& c = curves_[i];
            const ChosenSection chosen = choose_section(*c.file, c.place);
            c.section = chosen.section;
            c.section_pk = chosen.pk;
            c.distance = chosen.distance;
            c.request = asked.request(*c.file, c.letter, c.section);
            auto g = std::find_if(groups_.begin(), groups_.end(),
                                  [&](const Group& x) { return x.file == c.file && x.letter == c.letter; });
            if (g == groups_.end()) {
                groups_.push_back({c.file, c.letter, {}});
                g = groups_.end() - 1;
            }
            g->curves.push_back(i);
            c.group = static_cast<std::size_t>(g - groups_.begin());
        }
    }

    void served(RunResultsFiles& files, Warnings& warnings) override {
        for (Curve& c : curves_) {
            const std::vector<results::SeriesPoint>& all = c.file->engine->series(c.request).points;
            c.points = all.data();
            c.count = all.size();
            while (c.count > 0 && !(c.points[c.count - 1].t <= window_.to)) --c.count;  // the point past the window
        }
        // The curves of a group have points alike. None: the file has no
        // record of the letter (refused), or none in the window (empty columns).
        for (const Group& g : groups_) {
            if (curves_[g.curves.front()].count > 0) continue;
            std::vector<std::string> columns;
            for (std::size_t c : g.curves) columns.push_back(curves_[c].column);
            warn_empty_window(warnings, asked_.from_hours, asked_.to_hours, g.letter, files, *g.file, columns);
        }
    }

    void write_document(JsonWriter& j, const RunFiles& run, const RunResultsFiles& files,
                        const Warnings& warnings) override {
        j.begin_object();
        write_head(j, "series", run, files.described());
        write_time_origin(j, asked_.t0);
        if (summary_) j.key("summary").boolean(true);
        j.key("curves").begin_array();
        for (const Curve& c : curves_) {
            j.begin_object();
            j.key("column").string(c.column);
            write_variable(j, c.letter);
            write_place_section(j, c.place, c.section, c.section_pk);
            j.key("distance").number(c.distance);
            j.key("file").string(c.file->path);
            j.key("window");
            write_window(j, asked_.from_hours, asked_.to_hours);
            j.key("points").integer(static_cast<std::int64_t>(c.count));
            if (summary_) {
                write_summary_members(j, c);
                j.end_object();
                continue;
            }
            if (c.letter == 'Q') j.key("volume").number(volume_of(c));
            j.key("hours").begin_array();
            for (std::size_t k = 0; k < c.count; ++k) j.number(hours_of(c.points[k].t));
            j.end_array();
            if (asked_.t0) {
                j.key("dates").begin_array();
                for (std::size_t k = 0; k < c.count; ++k) j.string(asked_.t0->date_chars(c.points[k].t).view());
                j.end_array();
            }
            j.key("values").begin_array();
            for (std::size_t k = 0; k < c.count; ++k) j.value(c.points[k].value);
            j.end_array();
            j.end_object();
        }
        j.end_array();
        write_tail(j, warnings.lines(), warnings.status());
        j.end_object();
        j.finish();
    }

    void write_table(Output& out, const RunResultsFiles& files) override {
        if (summary_) {
            write_summary_table(out);
            return;
        }
        write_csv(curves_, groups_, rows_of(files), asked_.separator, out, asked_.t0, asked_.units);
    }

    CfDataset netcdf_dataset(const RunFiles& run, const RunResultsFiles& files) override {
        if (summary_) {
            std::vector<SummaryRow> rows;
            for (const Curve& c : curves_)
                rows.push_back({c.column, c.letter, c.place.reach, c.place.pk, c.section, summarize(c.points, c.count),
                                c.letter == 'Q' ? volume_of(c) : std::nullopt});
            CfDataset d = cf_summary_dataset(rows, *asked_.t0);
            d.attributes = cf_global_attributes("Resume des series temporelles du calcul " + run.base, run, files);
            return d;
        }
        CfDataset d = series_dataset(curves_, groups_, rows_of(files), asked_.letters, *asked_.t0);
        d.attributes = cf_global_attributes("Series temporelles du calcul " + run.base, run, files);
        d.attributes.push_back({"featureType", std::string("timeSeries")});
        return d;
    }

    // The rows of the table: the records of each file in file order, then
    // the files merged by date.
    analysis::SeriesRows rows_of(const RunResultsFiles& files) const {
        std::vector<analysis::SeriesGroup> points;
        for (const Group& g : groups_) {
            const auto f = std::find_if(files.files().begin(), files.files().end(),
                                        [&](const auto& x) { return x.get() == g.file; });
            const Curve& first = curves_[g.curves.front()];
            points.push_back({static_cast<std::size_t>(f - files.files().begin()), {first.points, first.count}});
        }
        return analysis::series_rows(points);
    }

    // A curve's summary in its document: the members after "points", in the
    // order of the table's columns.
    void write_summary_members(JsonWriter& j, const Curve& c) const {
        const CurveSummary s = summarize(c.points, c.count);
        // "<name>_hours", and with a date for time 0 "<name>_time" after it.
        const auto when = [&](const std::string& name, const std::optional<double>& t) {
            j.key(name + "_hours").number(t ? std::optional<double>(hours_of(*t)) : std::nullopt);
            if (!asked_.t0) return;
            j.key(name + "_time");
            if (t) {
                j.string(asked_.t0->date_chars(*t).view());
            } else {
                j.null();
            }
        };
        const auto extreme = [&](const char* name, const std::optional<CurveExtreme>& x) {
            j.key(name);
            if (x) {
                j.value(x->value);
            } else {
                j.null();
            }
            when(name, x ? std::optional<double>(x->t) : std::nullopt);
        };
        when("first", s.first_t);
        when("last", s.last_t);
        extreme("max", s.max);
        extreme("min", s.min);
        j.key("mean").number(s.mean);
        if (c.letter == 'Q') j.key("volume").number(volume_of(c));
    }

    // One row per curve instead of its values; a cell without a figure (no
    // point in the window, every value NaN, the volume of what is not a
    // discharge) is empty.
    void write_summary_table(Output& out) const {
        CsvTable table(out, asked_.separator);
        // With a date for time 0, each date's column after its hours'.
        for (const char* name : {"column", "variable", "reach", "pk", "section", "points", "first_hours", "last_hours",
                                 "max", "max_hours", "min", "min_hours", "mean", "volume"}) {
            table.field(name);
            const std::string_view n(name);
            if (asked_.t0 && n.ends_with("_hours")) table.field(std::string(n.substr(0, n.size() - 6)) + "_time");
        }
        table.end_row();
        const auto number = [&](const std::optional<double>& v) { table.number_or_empty(v); };
        const auto hours = [&](const std::optional<double>& t) {
            number(t ? std::optional<double>(hours_of(*t)) : std::nullopt);
            if (!asked_.t0) return;
            if (t) {
                table.field(asked_.t0->date_chars(*t).view());
            } else {
                table.empty();
            }
        };
        const auto extreme = [&](const std::optional<CurveExtreme>& x) {
            if (x) {
                table.value(x->value);
            } else {
                table.empty();
            }
            hours(x ? std::optional<double>(x->t) : std::nullopt);
        };
        for (const Curve& c : curves_) {
            const CurveSummary s = summarize(c.points, c.count);
            table.field(c.column);
            table.field(std::string(1, c.letter));
            table.field(std::to_string(c.place.reach));
            table.value(c.place.pk);
            table.field(std::to_string(c.section));
            table.field(std::to_string(s.points));
            hours(s.first_t);
            hours(s.last_t);
            extreme(s.max);
            extreme(s.min);
            number(s.mean);
            number(c.letter == 'Q' ? volume_of(c) : std::nullopt);
            table.end_row();
        }
        table.flush();
    }

    CommonOptions common_;
    ExtractionOptions options_;
    std::vector<std::string> at_, sections_;
    bool summary_ = false;
    const CLI::Option* at_option_ = nullptr;
    const CLI::Option* section_option_ = nullptr;

    ExtractionOptions::Checked asked_;
    std::vector<Place> places_;
    WindowSeconds window_{};
    std::vector<Curve> curves_;
    std::vector<Group> groups_;
};

}  // namespace

std::unique_ptr<Command> make_series_command() { return std::make_unique<SeriesCommand>(); }

}  // namespace cli

// profile BASE --var Z[,Q...] --reach N [--time H|first|last ...] [--max] [--min]:
// the values of variables along one reach at dates, and their envelopes over
// a window, as one table (a row per section) or one document.
#include <algorithm>
#include <cmath>
#include <limits>

#include <CLI/CLI.hpp>

#include "cli/cf_common.hpp"
#include "cli/command_options.hpp"
#include "cli/commands.hpp"
#include "cli/csv.hpp"
#include "cli/extraction.hpp"
#include "cli/failure.hpp"
#include "cli/help.hpp"
#include "cli/json_writer.hpp"
#include "cli/numbers.hpp"
#include "cli/profile_path.hpp"
#include "cli/profile_times.hpp"
#include "cli/run_json.hpp"

namespace cli {

namespace {

// One profile to extract: a letter at one date, with its column name, the results file of its
// letter and, after planning, one engine request per reach of the path; for first and last the
// date stays 0.
struct AtTime {
    char letter = 0;
    ProfileTime time;
    std::string column;
    RunResultsFile* file = nullptr;
    float date = 0.0f;  // seconds: the hours asked times 3600, in single precision
    std::vector<std::size_t> requests;  // one per reach of the path, in its order
};

// The extremes of one letter over the window; a single envelope serves both --max and --min, and
// holds one engine request per reach, in the path's order.
struct Envelope {
    char letter = 0;
    RunResultsFile* file = nullptr;
    std::vector<std::size_t> requests;  // one per reach of the path, in its order
};

// A row of the table: a section of the path.
struct Row {
    // The reach that holds the section, so that rows of several reaches stay apart along a path.
    std::int32_t reach = 0;
    std::int32_t section = 0;
    float pk = 0.0f;
};

// profile BASE --var Z[,Q...] --reach N [--time H|first|last ...] [--max] [--min] [...]
class ProfileCommand final : public Command, private Extraction {
public:
    // --reach and --time only gather their texts here; they are parsed in run, after the common
    // options have started.
    void declare(CLI::App& app) override {
        common_.declare(app);
        options_.declare(app);
        text_option(app, "--reach", reach_text_, "le numero du bief");
        text_option(app, "--time", times_text_, "la date");
        app.add_flag("--max", max_);
        app.add_flag("--min", min_);
    }

    // Every option is checked and parsed before extract is called, and each usage mistake throws
    // Failure with status_usage; help, when asked, returns before anything else is read.
    Status run(const CLI::App& app, Warnings& warnings) override {
        if (common_.help_asked()) return show_help(profile_help);
        const CommonOptions::Started started = common_.start(app, "profile", warnings);
        asked_ = options_.check("profile");
        reaches_ = parse_reaches(reach_text_);
        if (reaches_.empty()) throw Failure(status_usage, "il manque --reach N");
        // Dates are kept once, compared after parsing, so "24" given both to --time and in the
        // requests file yields one column; "first" and "24" stay apart, as their kinds differ.
        const auto add_time = [&](const ProfileTime& t) {
            if (std::find(times_.begin(), times_.end(), t) == times_.end()) times_.push_back(t);
        };
        for (const std::string& t : times_text_) add_time(parse_profile_time(t, "--time", asked_.t0));
        // Dates from the requests file come after those of --time, which fixes the order of the
        // profile columns.
        take_each(asked_.requests, [&](const RequestText& line) { add_time(parse_profile_time(line.text, line.source, asked_.t0)); });
        if (times_.empty() && !max_ && !min_)
            throw Failure(status_usage, "rien a extraire : donnez --time, --requests, --max ou --min");
        // The window only bounds envelopes, so without --max or --min it would change nothing.
        if ((asked_.from_hours || asked_.to_hours) && !max_ && !min_)
            throw Failure(status_usage, "--from et --to ne servent qu'avec --max ou --min");
        window_ = window_seconds(asked_.from_hours, asked_.to_hours);
        extract(*this, started.base, asked_.format, started.output, warnings);
        return warnings.status();
    }

private:
    // For each letter, one AtTime per date and at most one Envelope; then, reach by reach, one
    // request for each of them, so that requests[k] always belongs to reaches_[k]. Example:
    // letters Z and Q, dates 24 and last, --max, reaches 1,3: four AtTime and two Envelope
    // entries, each with two requests, twelve requests in all.
    void plan(RunResultsFiles& files) override {
        for (char letter : asked_.letters) {
            RunResultsFile& f = files.for_letter(letter);
            for (const ProfileTime& t : times_) {
                AtTime a;
                a.letter = letter;
                a.time = t;
                // For example "Z_24h" or "Q_last".
                a.column = std::string(1, letter) + "_" + time_label(t);
                a.file = &f;
                // Hours to seconds in single precision, as the dialogue does;
                // a date outside the stored ones is refused after the pass,
                // neither bounded nor extrapolated.
                if (t.kind == ProfileTime::Kind::hours) a.date = t.hours * 3600.0f;
                at_.push_back(a);
            }
            // The three braces leave the requests empty; they are added reach by reach below.
            if (max_ || min_) envelopes_.push_back({letter, &f, {}});
        }

        for (const std::int32_t reach : reaches_) {
            // Every request of this reach, profile or envelope, spans the same sections, from
            // sections.first to sections.last.
            const results::Network::Sections sections = reach_sections_alike(files, reach);
            for (AtTime& a : at_) {
                // The date set in the first loop is used for hours; for first and last the `at`
                // below asks for a stored record instead.
                results::ProfileRequest r{static_cast<std::uint8_t>(a.letter), sections.first, sections.last, a.date};
                if (a.time.kind == ProfileTime::Kind::first) r.at = results::ProfileRequest::At::first_record;
                if (a.time.kind == ProfileTime::Kind::last) r.at = results::ProfileRequest::At::last_record;
                // A date on a stored record gives that record's values as stored.
                r.any_record_on_date = true;
                // The index the engine returns is how this request's result is found after the
                // pass.
                a.requests.push_back(a.file->engine->add(r));
            }
            for (Envelope& e : envelopes_) {
                e.requests.push_back(e.file->engine->add(results::EnvelopeRequest{
                    static_cast<std::uint8_t>(e.letter), sections.first, sections.last, window_.from, window_.to}));
            }
        }
    }

    // The values of a profile along the whole path.
    std::vector<float> values_of(const AtTime& a) const {
        // Each reach's values are taken in the order of order_[k], filled by served, so the result
        // lines up with rows_ and distances_.
        std::vector<float> values;
        for (std::size_t k = 0; k < a.requests.size(); ++k) {
            const auto& mine = a.file->engine->profile(a.requests[k]).values;
            for (const std::size_t i : order_[k]) values.push_back(mine[i].value);
        }
        return values;
    }

    // The envelope of each section along the whole path.
    std::vector<results::EnvelopeSection> sections_of(const Envelope& e) const {
        std::vector<results::EnvelopeSection> sections;
        // Same walk as values_of: each reach's sections reordered by order_[k] and joined, reach
        // after reach, to match rows_.
        for (std::size_t k = 0; k < e.requests.size(); ++k) {
            const auto& mine = e.file->engine->envelope(e.requests[k]).sections;
            for (const std::size_t i : order_[k]) sections.push_back(mine[i]);
        }
        return sections;
    }

    // With one reach, rows keep the engine's order and no distance is written.
    bool along_path() const { return reaches_.size() > 1; }

    void served(RunResultsFiles& files, Warnings& warnings) override {
        // A profile at a date between the first and the last stored one is
        // served exactly or interpolated; any other is refused with the
        // stored dates, which may take the rest of the file.
        for (const AtTime& a : at_) {
            // Every reach's request of a date is served alike: the records
            // they read are the same.
            const results::ProfileResult& r = a.file->engine->profile(a.requests.front());
            // refuse_profile_time does not return, so the first profile that could not be made
            // ends the command.
            if (!profile_made(a.time, r)) refuse_profile_time(a.time, a.letter, files, *a.file);
        }
        for (const Envelope& e : envelopes_) {
            // No record fell in the window: the columns of this letter are named in a warning and
            // the run goes on.
            if (e.file->engine->envelope(e.requests.front()).records > 0) continue;
            const std::string l(1, e.letter);
            std::vector<std::string> columns;
            if (max_) columns.insert(columns.end(), {l + "_max", l + "_max_hours"});
            // The same columns and suffixes as the table headers of this letter.
            if (min_) columns.insert(columns.end(), {l + "_min", l + "_min_hours"});
            warn_empty_window(warnings, asked_.from_hours, asked_.to_hours, e.letter, files, *e.file, columns);
        }

        // Sections in the order of the profile, as every result gives them.
        // Along a path, a reach is run through from its first section to its
        // last, whatever way its Pk go, so that it joins the next reach.
        std::vector<std::vector<float>> pks;
        for (std::size_t k = 0; k < reaches_.size(); ++k) {
            std::vector<Row> mine;
            // The rows come from the first profile's sections or, when no date was asked, from the
            // first envelope's; the requests of a reach were built on the same first and last
            // section.
            if (!at_.empty()) {
                for (const auto& v : at_.front().file->engine->profile(at_.front().requests[k]).values)
                    mine.push_back({reaches_[k], v.section, v.pk});
            } else {
                for (const auto& s : envelopes_.front().file->engine->envelope(envelopes_.front().requests[k]).sections)
                    mine.push_back({reaches_[k], s.section, s.pk});
            }
            // Without a path, order is the identity and the engine's order stands.
            std::vector<std::size_t> order(mine.size());
            for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
            // Along a path, sections are sorted by number; if the engine gave 12, 11, 10, order
            // becomes 2, 1, 0 and the reach runs 10, 11, 12. The sort is stable, so equal numbers
            // keep their place.
            if (along_path())
                std::stable_sort(order.begin(), order.end(),
                                 [&](std::size_t a, std::size_t b) { return mine[a].section < mine[b].section; });
            pks.emplace_back();
            for (const std::size_t i : order) {
                rows_.push_back(mine[i]);
                pks.back().push_back(mine[i].pk);
            }
            // Kept so that values_of and sections_of reorder every other result of the same reach
            // in the same way.
            order_.push_back(std::move(order));
        }
        // The distances follow the reordered Pk, so distances_[i] belongs to rows_[i].
        distances_ = distances_along(pks);
    }

    void write_document(JsonWriter& j, const RunFiles& run, const RunResultsFiles& files,
                        const Warnings& warnings) override {
        // One object: head, time origin, reach or reaches, sections, then the profiles, the
        // envelopes and the tail with the warnings.
        j.begin_object();
        write_head(j, "profile", run, files.described());
        write_time_origin(j, asked_.t0);
        write_reaches(j, reaches_);
        write_path_sections(j, rows_, distances_, along_path());
        j.key("profiles").begin_array();
        for (const AtTime& a : at_) {
            const results::ProfileResult& r = a.file->engine->profile(a.requests.front());
            const Obtained how = obtained(a.time, r);
            j.begin_object();
            j.key("column").string(a.column);
            // The letter as a one-character string, viewed in place.
            j.key("variable").string(std::string_view(&a.letter, 1));
            if (const std::optional<std::string> unit = words::unit_of(a.letter)) j.key("unit").string(*unit);
            j.key("time");
            if (a.time.kind == ProfileTime::Kind::hours) {
                j.value(a.time.hours);
            } else {
                j.string(time_label(a.time));
            }
            // For hours, the date asked as rounded to single precision in plan; for first and
            // last, the stored date of the record taken.
            j.key("hours").number(hours_of(a.time.kind == ProfileTime::Kind::hours ? a.date : r.taken_stored));
            if (asked_.t0)
                j.key("date").string(
                    asked_.t0->date_chars(a.time.kind == ProfileTime::Kind::hours ? a.date : r.taken_stored).view());
            // The method and the dates of the records used come from obtained, which keeps
            // first_record and last_record apart from the engine's method.
            j.key("method").string(how.method);
            j.key("records_hours").begin_array();
            for (double t : how.records) j.number(hours_of(t));
            j.end_array();
            j.key("file").string(a.file->path);
            j.key("values").begin_array();
            for (const float v : values_of(a)) j.value(v);
            j.end_array();
            j.end_object();
        }
        j.end_array();
        j.key("envelopes").begin_array();
        for (const Envelope& e : envelopes_) {
            const results::EnvelopeResult& r = e.file->engine->envelope(e.requests.front());
            const std::vector<results::EnvelopeSection> sections = sections_of(e);
            j.begin_object();
            j.key("variable").string(std::string_view(&e.letter, 1));
            if (const std::optional<std::string> unit = words::unit_of(e.letter)) j.key("unit").string(*unit);
            j.key("window");
            write_window(j, asked_.from_hours, asked_.to_hours);
            j.key("records").integer(r.records);
            j.key("file").string(e.file->path);
            // Writes one side of the envelope: per section its value and its hours, null where the
            // section has no extreme, and its dates only when --t0 is given.
            const auto side = [&](bool high, const char* name) {
                j.key(name).begin_array();
                for (const auto& s : sections) {
                    const auto& x = high ? s.highest : s.lowest;
                    if (x) {
                        j.value(x->value);
                    } else {
                        j.null();
                    }
                }
                j.end_array();
                j.key(std::string(name) + "_hours").begin_array();
                for (const auto& s : sections) {
                    const auto& x = high ? s.highest : s.lowest;
                    if (x) {
                        j.number(hours_of(x->t));
                    } else {
                        j.null();
                    }
                }
                j.end_array();
                if (!asked_.t0) return;
                j.key(std::string(name) + "_dates").begin_array();
                for (const auto& s : sections) {
                    const auto& x = high ? s.highest : s.lowest;
                    if (x) {
                        j.string(asked_.t0->date_chars(x->t).view());
                    } else {
                        j.null();
                    }
                }
                j.end_array();
            };
            if (max_) side(true, "max");
            if (min_) side(false, "min");
            j.end_object();
        }
        j.end_array();
        write_tail(j, warnings.lines(), warnings.status());
        j.end_object();
        j.finish();
    }

    // Header order must match the row loop below: reach, section, pk, distance along a path, then
    // per letter its profiles in at_ order, then the max and min columns.
    void write_table(Output& out, const RunResultsFiles&) override {
        CsvTable table(out, asked_.separator);
        table.field("reach");
        table.field("section");
        table.field("pk");
        // The distance along the path only for several reaches: a profile of
        // one reach keeps the columns it has always had.
        if (along_path()) table.field("distance");
        for (char letter : asked_.letters) {
            for (const AtTime& a : at_)
                if (a.letter == letter) table.field(column_with_unit(a.column, letter, asked_.units));
            const std::string l(1, letter);
            if (max_) {
                table.field(column_with_unit(l + "_max", letter, asked_.units));
                table.field(l + "_max_hours");
                if (asked_.t0) table.field(l + "_max_time");
            }
            if (min_) {
                table.field(column_with_unit(l + "_min", letter, asked_.units));
                table.field(l + "_min_hours");
                if (asked_.t0) table.field(l + "_min_time");
            }
        }
        table.end_row();
        // Results are gathered once before the rows, each already in rows_ order.
        std::vector<std::vector<float>> values;
        for (const AtTime& a : at_) values.push_back(values_of(a));
        std::vector<std::vector<results::EnvelopeSection>> envelopes;
        for (const Envelope& e : envelopes_) envelopes.push_back(sections_of(e));
        // Row i lines up with values[p][i], envelopes[n][i] and distances_[i], all joined reach
        // after reach.
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            table.field(std::to_string(rows_[i].reach));
            table.field(std::to_string(rows_[i].section));
            table.value(rows_[i].pk);
            if (along_path()) table.number(distances_[i]);
            for (char letter : asked_.letters) {
                for (std::size_t p = 0; p < at_.size(); ++p)
                    if (at_[p].letter == letter) table.value(values[p][i]);
                for (std::size_t n = 0; n < envelopes_.size(); ++n) {
                    if (envelopes_[n].letter != letter) continue;
                    const results::EnvelopeSection& s = envelopes[n][i];
                    // A missing extreme still fills its two or three cells with empty fields, so
                    // later columns stay in place.
                    const auto put = [&](const std::optional<results::Extreme>& x) {
                        if (x) {
                            table.value(x->value);
                            table.number(hours_of(x->t));
                            if (asked_.t0) table.field(asked_.t0->date_chars(x->t).view());
                        } else {
                            table.empty();
                            table.empty();
                            if (asked_.t0) table.empty();
                        }
                    };
                    if (max_) put(s.highest);
                    if (min_) put(s.lowest);
                }
            }
            table.end_row();
        }
        table.flush();
    }

    // The sections as the one dimension, pk as their coordinate; a variable
    // per profile with its date as a scalar coordinate; per envelope the
    // extremes and, as variables of their own, their dates.
    CfDataset netcdf_dataset(const RunFiles& run, const RunResultsFiles& files) override {
        const TimeOrigin& t0 = *asked_.t0;
        const std::size_t n = rows_.size();
        CfDataset d;
        std::string path;
        // The reach numbers joined with commas, for example "1, 3", for the title.
        for (const std::int32_t reach : reaches_) path += (path.empty() ? "" : ", ") + std::to_string(reach);
        d.attributes = cf_global_attributes(
            std::string(along_path() ? "Profils en long des biefs " : "Profils en long du bief ") + path +
                " du calcul " + run.base,
            run, files);
        // One dimension, the section, over every row of the path; reach and pk are variables along
        // it.
        d.dimensions = {{"section", n}};
        std::vector<std::int32_t> sections, reaches;
        std::vector<float> pks;
        for (const Row& row : rows_) {
            sections.push_back(row.section);
            reaches.push_back(row.reach);
            pks.push_back(row.pk);
        }
        d.variables.push_back({"section", {"section"}, {{"long_name", std::string("numero de la section")}},
                               std::move(sections)});
        d.variables.push_back({"reach", {"section"}, {{"long_name", std::string("numero du bief")}}, std::move(reaches)});
        // Pk are lengths along the river in metres, and so are the distances made of their steps.
        d.variables.push_back(
            {"pk", {"section"}, {{"long_name", std::string("Pk")}, {"units", std::string("m")}}, std::move(pks)});
        if (along_path()) {
            d.variables.push_back({"distance",
                                   {"section"},
                                   {{"long_name", std::string("distance le long du chemin depuis sa premiere section")},
                                    {"units", std::string("m")}},
                                   distances_});
        }
        for (char letter : asked_.letters) {
            for (const AtTime& a : at_) {
                if (a.letter != letter) continue;
                const results::ProfileResult& r = a.file->engine->profile(a.requests.front());
                // Each profile's date becomes a scalar time variable, <column>_time, in the units
                // of the time origin.
                const double hours = hours_of(a.time.kind == ProfileTime::Kind::hours ? a.date : r.taken_stored);
                d.variables.push_back(cf_time_variable(a.column + "_time", {}, "date de " + a.column,
                                                       t0.cf_time_units(), {hours}));
                CfVariable v{a.column, {"section"}, cf_letter_attributes(letter), std::vector<float>{}};
                // Ties the profile to its Pk and to its scalar date.
                v.attributes.push_back({"coordinates", "pk " + a.column + "_time"});
                v.values = values_of(a);
                d.variables.push_back(std::move(v));
            }
            for (const Envelope& e : envelopes_) {
                if (e.letter != letter) continue;
                const std::vector<results::EnvelopeSection> along = sections_of(e);
                const auto side = [&](bool high) {
                    const std::string name = std::string(1, letter) + (high ? "_max" : "_min");
                    std::vector<float> values;
                    std::vector<double> hours;
                    for (const auto& s : along) {
                        const auto& x = high ? s.highest : s.lowest;
                        // A section without an extreme gets the fill values, declared below as
                        // _FillValue on both variables.
                        values.push_back(x ? x->value : cf_fill_float);
                        hours.push_back(x ? hours_of(x->t) : cf_fill_double);
                    }
                    CfVariable v{name, {"section"}, cf_letter_attributes(letter), std::move(values)};
                    v.attributes.push_back({"_FillValue", cf_fill_float});
                    v.attributes.push_back({"cell_methods", std::string(high ? "time: maximum" : "time: minimum")});
                    v.attributes.push_back({"coordinates", std::string("pk")});
                    // Links the extremes to the variable of their dates.
                    v.attributes.push_back({"ancillary_variables", name + "_time"});
                    d.variables.push_back(std::move(v));
                    CfVariable when = cf_time_variable(
                        name + "_time", {"section"},
                        std::string("date du ") + (high ? "maximum" : "minimum") + " de " + std::string(1, letter),
                        t0.cf_time_units(), std::move(hours));
                    when.attributes.push_back({"_FillValue", cf_fill_double});
                    d.variables.push_back(std::move(when));
                };
                if (max_) side(true);
                if (min_) side(false);
            }
        }
        return d;
    }

    // Options as declared: raw texts of --reach and --time, and the two flags.
    CommonOptions common_;
    ExtractionOptions options_;
    std::vector<std::string> reach_text_, times_text_;
    bool max_ = false;
    bool min_ = false;

    // Set by run from the options, read by plan, served and the writers.
    ExtractionOptions::Checked asked_;
    std::vector<std::int32_t> reaches_;  // the path, in the order given
    std::vector<ProfileTime> times_;
    // The --from and --to hours, as seconds, for the envelope requests.
    WindowSeconds window_{};
    std::vector<AtTime> at_;
    std::vector<Envelope> envelopes_;
    // One per section of the path, reach after reach, in the order set by served.
    std::vector<Row> rows_;
    // For each reach of the path, the place of its rows in the engine's results.
    std::vector<std::vector<std::size_t>> order_;
    std::vector<double> distances_;  // of each row from the path's first section
};

}  // namespace

// The profile command, with every option unset until declare and run.
std::unique_ptr<Command> make_profile_command() { return std::make_unique<ProfileCommand>(); }

}  // namespace cli

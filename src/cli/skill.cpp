// skill BASE --obs FILE --var Q --at REACH:PK=NAME [...]: a run set against
// what gauges observed. Each observation is paired with the model's value at
// its own date; the pairs of each gauge are scored over the window and over
// each event asked.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <CLI/CLI.hpp>

#include "analysis/observation_pairs.hpp"
#include "analysis/skill_scores.hpp"
#include "cli/cf_common.hpp"
#include "cli/command_options.hpp"
#include "cli/commands.hpp"
#include "cli/csv.hpp"
#include "cli/extraction.hpp"
#include "cli/failure.hpp"
#include "cli/help.hpp"
#include "cli/json_writer.hpp"
#include "cli/numbers.hpp"
#include "cli/observations_csv.hpp"
#include "cli/run_json.hpp"
#include "cli/series_places.hpp"
#include "cli/skill_warnings.hpp"
#include "platform/platform.hpp"

namespace cli {

namespace {

// Event name given to the scores over the whole window; check_event_names reserves it, so no
// --event may be named all.
constexpr const char* whole_window = "all";

// A span of dates whose pairs are scored on their own (--event).
struct Event {
    std::string name;
    // Hours from the time origin, taken directly or converted from a date by hours_or_date; score
    // turns them into seconds by multiplying by 3600.
    double from_hours = 0.0;
    double to_hours = 0.0;
};

// The scores of one gauge over one span: the window, or an event within it.
struct Scored {
    std::string event;
    std::optional<double> from_hours, to_hours;  // the span asked (none: the window's open end)
    // Pairs of the span and counts of the observations left out, by cause, which write_gauge
    // reports.
    analysis::Pairing pairing;
    analysis::SkillScores scores;
};

// A gauge's column of observations against the model at its place.
struct Gauge {
    // Variable letter of the run; Q enables the volume scores, and only a Z gauge takes a datum.
    char letter = 0;
    Place place;
    std::string column;  // the observations' column: NAME, or <letter>_NAME when several letters are asked
    // Set by take_datums, only for Z gauges; empty means no shift.
    std::optional<double> datum;
    // Set in plan to the results file serving the letter; served and the writers read through it,
    // so plan must run first.
    RunResultsFile* file = nullptr;
    std::int32_t section = 0;
    float section_pk = 0.0f;
    // Index returned by SharedSeriesRequests in plan, used in served to fetch this gauge's series.
    std::size_t request = 0;
    std::vector<double> observed;  // one per row of the table, datum added; NaN where missing
    std::vector<double> model_dates, model_values;  // the whole stored curve
    std::vector<Scored> scored;  // the window first, then each event
};

// The scores written for a letter: volumes for a discharge only.
bool written(const analysis::ScoreColumn& c, char letter) { return !c.volume || letter == 'Q'; }

// Text that looks_like_date is converted against t0; anything else is read as a number of hours
// after the origin.
double hours_or_date(const std::string& option, const std::string& text, const std::optional<TimeOrigin>& t0) {
    if (looks_like_date(text)) return hours_of_date(option, text, t0);
    return parse_hours_double(option, text);
}

// "FROM,TO" or "FROM,TO=NAME", each end in hours or a date.
Event parse_event(const std::string& text, std::size_t number, const std::optional<TimeOrigin>& t0) {
    const std::string usage = "--event attend DEBUT,FIN ou DEBUT,FIN=NOM (en heures, ou en dates avec --t0), par "
                              "exemple --event 10,20=crue1, pas \"" + shown_text(text) + "\"";
    Event e;
    std::string span = text;
    // Only the first '=' splits: the name is everything after it and the span everything before.
    if (const std::size_t eq = text.find('='); eq != std::string::npos) {
        e.name = text.substr(eq + 1);
        check_label(e.name, "--event " + text);
        span = text.substr(0, eq);
    } else {
        // Unnamed events get event followed by their one-based position among the --event options,
        // so the third becomes event3; check_event_names refuses one that collides with a given
        // name.
        e.name = "event" + std::to_string(number);
    }
    const std::size_t comma = span.find(',');
    // Exactly one comma is allowed, so both 10,20,30 and 10 are usage errors.
    if (comma == std::string::npos || span.find(',', comma + 1) != std::string::npos) throw Failure(status_usage, usage);
    e.from_hours = hours_or_date("--event", span.substr(0, comma), t0);
    e.to_hours = hours_or_date("--event", span.substr(comma + 1), t0);
    // Equal ends are accepted; only a start after the end is refused.
    if (e.from_hours > e.to_hours) throw Failure(status_usage, "--event " + text + " : le debut est apres la fin");
    return e;
}

// The reach of a section given by its number, refused (status 1) when the
// network has no such section.
std::string place_text(const Place& p) {
    // The place as it could be retyped in --at: s12 for a section, otherwise reach:Pk.
    return p.section ? "s" + std::to_string(*p.section) : std::to_string(p.reach) + ":" + value_text(p.pk);
}

// Extraction drives the command through plan, served and the writers; served depends on the files
// and requests set in plan, and the writers depend on the scores built in served.
class SkillCommand final : public Command, private Extraction {
public:
    // Every option is declared as text; parsing happens in run, so errors carry this command's own
    // messages.
    void declare(CLI::App& app) override {
        common_.declare(app);
        options_.declare(app);
        text_option(app, "--at", at_, "BIEF:PK=NOM");
        text_option(app, "--obs", obs_, "le fichier des observations");
        text_option(app, "--event", events_, "DEBUT,FIN");
        text_option(app, "--datum", datums_, "NOM=DECALAGE");
        text_option(app, "--missing", missing_, "la marque de valeur manquante");
    }

    // Every option is checked and the observations are read before extract is called, so usage
    // errors come before any work on the run.
    Status run(const CLI::App& app, Warnings& warnings) override {
        if (common_.help_asked()) return show_help(skill_help);
        const CommonOptions::Started started = common_.start(app, "skill", warnings);
        asked_ = options_.check("skill");
        if (asked_.units) throw Failure(status_usage, "--units ne sert qu'a series et profile");
        const std::optional<std::string> obs_file = single("--obs", obs_, "skill");
        if (!obs_file) throw Failure(status_usage, "il manque --obs FICHIER, le tableau CSV des observations");
        // Refused because the output would be written over the observations table.
        if (started.output && platform::same_file(*started.output, *obs_file))
            throw Failure(status_usage, "le fichier de sortie " + *started.output + " est le fichier des observations");
        std::vector<Place> places;
        for (const std::string& at : at_) places.push_back(parse_place_request(at, "--at"));
        // Places also come from the request texts gathered by the extraction options, with their
        // source named in messages.
        take_each(asked_.requests, [&](const RequestText& r) { places.push_back(parse_place_request(r.text, r.source)); });
        if (places.empty()) throw Failure(status_usage, "il manque --at BIEF:PK=NOM, la station et sa colonne");
        // A label is required because it names the gauge's column of observations.
        for (const Place& p : places)
            if (p.label.empty())
                throw Failure(status_usage, "--at " + place_text(p) + " n'a pas de nom : ecrivez --at " + place_text(p) +
                                                "=NOM, NOM etant la colonne de ses observations");
        check_labels_unique(places);
        // window_seconds turns the asked hours into seconds; score uses the result as the span of
        // the whole window.
        window_ = window_seconds(asked_.from_hours, asked_.to_hours);
        for (const std::string& e : events_) events_asked_.push_back(parse_event(e, events_asked_.size() + 1, asked_.t0));
        check_event_names();

        // One gauge per letter and place label, skipping a label repeated for the same letter.
        // With --var Q --var Z and --at 1:0=Aval the columns are Q_Aval and Z_Aval; with --var Q
        // alone the column is just Aval.
        for (char letter : asked_.letters) {
            for (const Place& p : places) {
                if (std::any_of(gauges_.begin(), gauges_.end(),
                                [&](const Gauge& g) { return g.letter == letter && g.place.label == p.label; }))
                    continue;
                Gauge g;
                g.letter = letter;
                g.place = p;
                g.column = asked_.letters.size() == 1 ? p.label : std::string(1, letter) + "_" + p.label;
                gauges_.push_back(std::move(g));
            }
        }
        // Needs the gauges built above, since each datum is matched to them by label.
        take_datums();

        ObservationsFormat format{asked_.t0, missing_};
        std::vector<std::string> columns;
        // Columns are asked in gauge order, so observations_.columns[k] belongs to gauges_[k]
        // below.
        for (const Gauge& g : gauges_) columns.push_back(g.column);
        observations_ = read_observations(*obs_file, columns, format);
        for (std::size_t k = 0; k < gauges_.size(); ++k) {
            gauges_[k].observed = std::move(observations_.columns[k].values);
            // The shift is added to every row; the NaN of a missing value stays NaN.
            if (gauges_[k].datum)
                for (double& v : gauges_[k].observed) v += *gauges_[k].datum;
        }
        extract(*this, started.base, asked_.format, started.output, warnings);
        // The status comes from the warnings gathered, not from a fixed done.
        return warnings.status();
    }

private:
    void check_event_names() const {
        // Seeded with all at count 1, so an event named all fails as a duplicate, with an extra
        // hint.
        std::map<std::string, int> seen{{whole_window, 1}};
        for (const Event& e : events_asked_)
            if (seen[e.name]++ > 0)
                throw Failure(status_usage, "le nom d'evenement " + e.name + " est donne deux fois" +
                                                (e.name == whole_window ? std::string(" (all nomme toute la fenetre)") : ""));
    }

    // --datum NAME=+0.35: the gauge's zero above the datum of the run's
    // levels, added to its observed water levels.
    void take_datums() {
        for (const std::string& text : datums_) {
            const std::size_t eq = text.find('=');
            const std::optional<double> shift =
                eq == std::string::npos ? std::nullopt : read_decimal(text.substr(eq + 1), false);
            if (!shift)
                throw Failure(status_usage, "--datum attend NOM=DECALAGE en metres, par exemple --datum Aval=+0.35, pas \"" +
                                                shown_text(text) + "\"");
            // Labels are never empty here, so an empty name before '=' is refused as unknown.
            const std::string name = text.substr(0, eq);
            bool named = false;
            for (Gauge& g : gauges_) {
                if (g.place.label != name) continue;
                named = true;
                // A label can belong to several letters. Only its Z gauge takes the shift, yet the
                // name still counts as found: with letters Q and Z, --datum Aval=+0.35 shifts
                // Z_Aval and leaves Q_Aval.
                if (g.letter != 'Z') continue;
                if (g.datum) throw Failure(status_usage, "--datum est donne deux fois pour " + name);
                g.datum = *shift;
            }
            if (!named) throw Failure(status_usage, "--datum " + text + " : aucune station ne s'appelle " + name);
            // Checked after the name, so an unknown name is reported first; without Z no gauge
            // could take the shift.
            if (std::find(asked_.letters.begin(), asked_.letters.end(), 'Z') == asked_.letters.end())
                throw Failure(status_usage, "--datum decale des cotes : il ne sert qu'avec --var Z");
        }
    }

    void plan(RunResultsFiles& files) override {
        // The whole stored curve: an observation at the window's edge is
        // paired with the stored dates around it, whether they lie inside the
        // window or not.
        const double forever = std::numeric_limits<double>::infinity();
        // Infinite bounds ask for every stored date, not just those in the window.
        SharedSeriesRequests asked(-forever, forever);
        for (Gauge& g : gauges_) {
            g.file = &files.for_letter(g.letter);
            // The section a series would take for the place.
            const ChosenSection chosen = choose_section(*g.file, g.place);
            g.section = chosen.section;
            g.section_pk = chosen.pk;
            // The returned index is what served reads the series back by.
            g.request = asked.request(*g.file, g.letter, g.section);
        }
    }

    void served(RunResultsFiles& files, Warnings& warnings) override {
        std::size_t pairs = 0;
        for (Gauge& g : gauges_) {
            // Each point gives a time and a value; values are widened to double for the pairing.
            for (const results::SeriesPoint& p : g.file->engine->series(g.request).points) {
                g.model_dates.push_back(p.t);
                g.model_values.push_back(static_cast<double>(p.value));
            }
            // An empty curve is first handed to require_stored for this letter.
            if (g.model_dates.empty()) files.require_stored(*g.file, g.letter);
            // Pairing places each observation between stored dates, which needs them ascending.
            if (!analysis::dates_in_order(g.model_dates))
                refuse("les dates de " + std::string(1, g.letter) + " dans " + g.file->path +
                       " reviennent en arriere : les observations de " + g.column + " ne peuvent pas etre placees");
            score(g);
            // Only the window's pairs count, through front of scored; an event's pairs lie among
            // them.
            pairs += g.scored.front().scores.n;
        }
        // Refused only when no gauge at all has a pair; the range quoted is that of the first
        // gauge's stored dates, in hours.
        if (pairs == 0) {
            std::string range = "aucun enregistrement";
            if (!gauges_.empty() && !gauges_.front().model_dates.empty())
                range = "de " + double_text(hours_of(gauges_.front().model_dates.front())) + " h a " +
                        double_text(hours_of(gauges_.front().model_dates.back())) + " h";
            refuse(observations_.file + " ne donne aucune paire : aucune observation n'a de valeur dans " +
                   window_text(asked_.from_hours, asked_.to_hours) + " aux dates du calcul (" + range + ")");
        }
        // Warnings are added only after every gauge is scored, so the refusal above adds none of
        // them.
        for (const Gauge& g : gauges_) warn_undefined(g, warnings);
    }

    void score(Gauge& g) const {
        const auto scored = [&](std::string event, std::optional<double> from_hours, std::optional<double> to_hours,
                                analysis::DateSpan span) {
            Scored s{std::move(event), from_hours, to_hours, {}, {}};
            // Observation dates come from the shared time column; each gauge brings its own values
            // and its own model curve.
            s.pairing = analysis::pair_observations(observations_.seconds, g.observed, g.model_dates, g.model_values, span);
            // left_out() counts the observations the pairing dropped; volume scores are asked for
            // only with Q.
            s.scores = analysis::score_pairs(s.pairing.pairs, s.pairing.left_out(), g.letter == 'Q');
            return s;
        };
        // The window goes first: served, write_gauge and netcdf_dataset read its pairs through
        // front().
        g.scored.push_back(scored(whole_window, asked_.from_hours, asked_.to_hours, {window_.from, window_.to}));
        for (const Event& e : events_asked_) {
            // An event is clipped to the window: with a window from 0 to 48 h and --event 40,60,
            // the span runs from 144000 to 172800 s.
            const analysis::DateSpan span{std::max(window_.from, e.from_hours * 3600.0),
                                          std::min(window_.to, e.to_hours * 3600.0)};
            // The event's own hours are kept for the output, not the clipped span.
            g.scored.push_back(scored(e.name, e.from_hours, e.to_hours, span));
        }
    }

    // Scores without a value are empty cells, each told once per gauge and span.
    static void warn_undefined(const Gauge& g, Warnings& warnings) {
        for (const Scored& s : g.scored)
            for (const std::string& line : undefined_score_warnings(g.column, s.event, s.scores, g.letter == 'Q'))
                warnings.add(line);
    }

    void write_table(Output& out, const RunResultsFiles&) override {
        CsvTable table(out, asked_.separator);
        // Header fields come in the same order the rows write them below.
        for (const char* name : {"gauge", "event", "n", "left_out"}) table.field(name);
        for (const analysis::ScoreColumn& c : analysis::score_columns()) table.field(c.name);
        table.end_row();
        for (const Gauge& g : gauges_) {
            for (const Scored& s : g.scored) {
                table.field(g.column);
                table.field(s.event);
                table.field(std::to_string(s.scores.n));
                table.field(std::to_string(s.scores.left_out));
                for (const analysis::ScoreColumn& c : analysis::score_columns()) {
                    const analysis::Score& score = s.scores.*c.score;
                    // A score not written for this letter, or one without a value, leaves an empty
                    // cell, so every row keeps the header's width.
                    if (written(c, g.letter) && score.value) {
                        table.number(*score.value);
                    } else {
                        table.empty();
                    }
                }
                table.end_row();
            }
        }
        table.flush();
    }

    void write_document(JsonWriter& j, const RunFiles& run, const RunResultsFiles& files,
                        const Warnings& warnings) override {
        j.begin_object();
        write_head(j, "skill", run, files.described());
        write_time_origin(j, asked_.t0);
        j.key("observations").begin_object();
        j.key("file").string(observations_.file);
        j.key("time_column").string(observations_.time_column);
        // rows is the count of observation dates read, whether paired or not.
        j.key("rows").integer(static_cast<std::int64_t>(observations_.seconds.size()));
        j.end_object();
        j.key("window");
        write_window(j, asked_.from_hours, asked_.to_hours);
        j.key("events").begin_array();
        for (const Event& e : events_asked_) {
            j.begin_object();
            j.key("event").string(e.name);
            j.key("from_hours").number(e.from_hours);
            j.key("to_hours").number(e.to_hours);
            j.end_object();
        }
        j.end_array();
        j.key("gauges").begin_array();
        for (const Gauge& g : gauges_) write_gauge(j, g);
        j.end_array();
        write_tail(j, warnings.lines(), warnings.status());
        j.end_object();
        j.finish();
    }

    void write_gauge(JsonWriter& j, const Gauge& g) const {
        const auto hours = [&](const std::optional<double>& seconds) {
            // Peak dates are kept in seconds and written as hours.
            j.number(seconds ? std::optional<double>(hours_of(*seconds)) : std::nullopt);
        };
        j.begin_object();
        j.key("gauge").string(g.column);
        j.key("name").string(g.place.label);
        write_variable(j, g.letter);
        write_place_section(j, g.place, g.section, g.section_pk);
        j.key("datum").number(g.datum);
        j.key("file").string(g.file->path);
        j.key("scores").begin_array();
        for (const Scored& s : g.scored) {
            j.begin_object();
            j.key("event").string(s.event);
            j.key("from_hours").number(s.from_hours);
            j.key("to_hours").number(s.to_hours);
            j.key("n").integer(static_cast<std::int64_t>(s.scores.n));
            j.key("left_out").integer(static_cast<std::int64_t>(s.scores.left_out));
            // These three counts give the left-out observations by cause: outside the run's dates,
            // observation missing, or model value missing.
            j.key("left_out_outside_run").integer(static_cast<std::int64_t>(s.pairing.outside_model));
            j.key("left_out_missing").integer(static_cast<std::int64_t>(s.pairing.observed_missing));
            j.key("left_out_model_missing").integer(static_cast<std::int64_t>(s.pairing.model_missing));
            for (const analysis::ScoreColumn& c : analysis::score_columns()) {
                // Volume scores appear only for a discharge, matching the table.
                if (!written(c, g.letter)) continue;
                j.key(c.name).number((s.scores.*c.score).value);
            }
            j.key("peak_obs_hours");
            hours(s.scores.peak_obs_date.value);
            j.key("peak_model_hours");
            hours(s.scores.peak_model_date.value);
            j.key("undefined").begin_object();
            for (const analysis::ScoreColumn& c : analysis::score_columns()) {
                const analysis::Score& score = s.scores.*c.score;
                // Each written score without a value is named here with its reason, so a reader
                // can see why it has no value.
                if (written(c, g.letter) && !score.value) j.key(c.name).string(undefined_reason_text(score.why));
            }
            j.end_object();
            j.end_object();
        }
        j.end_array();
        // The pairs of the window (those of an event are among them), then
        // the model's stored values in the window, for its curve.
        const std::vector<analysis::ObservationPair>& pairs = g.scored.front().pairing.pairs;
        j.key("pairs").begin_object();
        j.key("hours").begin_array();
        for (const analysis::ObservationPair& p : pairs) j.number(hours_of(p.date));
        j.end_array();
        // Calendar dates are added only when a time origin was given.
        if (asked_.t0) {
            j.key("dates").begin_array();
            for (const analysis::ObservationPair& p : pairs) j.string(asked_.t0->date_text(p.date));
            j.end_array();
        }
        j.key("observed").begin_array();
        for (const analysis::ObservationPair& p : pairs) j.number(p.observed);
        j.end_array();
        j.key("modelled").begin_array();
        for (const analysis::ObservationPair& p : pairs) j.number(p.modelled);
        j.end_array();
        j.end_object();
        j.key("model").begin_object();
        j.key("hours").begin_array();
        // The curve was read whole in plan, and only its dates within the window are written. The
        // loop below filters with the same test, so hours and values stay aligned.
        for (double t : g.model_dates)
            if (window_.from <= t && t <= window_.to) j.number(hours_of(t));
        j.end_array();
        j.key("values").begin_array();
        for (std::size_t k = 0; k < g.model_dates.size(); ++k)
            if (window_.from <= g.model_dates[k] && g.model_dates[k] <= window_.to)
                j.value(static_cast<float>(g.model_values[k]));
        j.end_array();
        j.end_object();
        j.end_object();
    }

    // The pairs as a CF dataset of time series in a contiguous ragged array:
    // the pairs of each gauge one after the other along `obs`, row_size
    // telling how many are each gauge's. Observed and modelled values are
    // variables of their letter, empty for the samples of another letter.
    CfDataset netcdf_dataset(const RunFiles& run, const RunResultsFiles& files) override {
        std::size_t total = 0;
        // total sums each gauge's window pairs and gives the length of the obs dimension.
        for (const Gauge& g : gauges_) total += g.scored.front().pairing.pairs.size();
        CfDataset d;
        d.dimensions = {{"station", gauges_.size()}, {"obs", total}};
        d.attributes = cf_global_attributes("Calcul " + run.base + " et observations de " + observations_.file, run, files);
        d.attributes.push_back({"featureType", std::string("timeSeries")});
        std::vector<std::string> names, letters;
        std::vector<std::int32_t> reaches, sections, sizes;
        std::vector<float> pks;
        std::vector<double> hours;
        for (const Gauge& g : gauges_) {
            names.push_back(g.column);
            letters.emplace_back(1, g.letter);
            // The reach and Pk of the place after choose_section; for a section number these are
            // the section's own.
            reaches.push_back(g.place.reach);
            pks.push_back(g.place.pk);
            sections.push_back(g.section);
            // row_size gives each station's count of consecutive obs entries, in gauge order.
            sizes.push_back(static_cast<std::int32_t>(g.scored.front().pairing.pairs.size()));
            for (const analysis::ObservationPair& p : g.scored.front().pairing.pairs) hours.push_back(hours_of(p.date));
        }
        d.variables.push_back({"station_name", {"station"},
                               {{"cf_role", std::string("timeseries_id")}, {"long_name", std::string("nom de la station")}},
                               std::move(names)});
        d.variables.push_back({"variable", {"station"}, {{"long_name", std::string("lettre de la variable")}},
                               std::move(letters)});
        d.variables.push_back({"reach", {"station"}, {{"long_name", std::string("numero du bief")}}, std::move(reaches)});
        d.variables.push_back({"pk", {"station"}, {{"long_name", std::string("Pk demande")}}, std::move(pks)});
        d.variables.push_back({"section", {"station"}, {{"long_name", std::string("numero de la section")}},
                               std::move(sections)});
        d.variables.push_back({"row_size", {"station"},
                               {{"long_name", std::string("nombre de paires de la station")},
                                {"sample_dimension", std::string("obs")}},
                               std::move(sizes)});
        d.variables.push_back(cf_time_variable("time", {"obs"}, "date de l'observation", asked_.t0->cf_time_units(),
                                               std::move(hours)));
        // Each asked letter gets an observed and a modelled variable spanning every obs entry.
        for (char letter : asked_.letters) {
            for (const bool observed : {true, false}) {
                CfVariable v;
                v.name = std::string(1, letter) + (observed ? "_observed" : "_modelled");
                v.dimensions = {"obs"};
                v.attributes = cf_letter_attributes(letter);
                for (CfAttribute& a : v.attributes)
                    if (a.name == "long_name")
                        a.value = std::get<std::string>(a.value) +
                                  (observed ? ", observation" : ", calcul interpole a la date de l'observation");
                v.attributes.push_back({"_FillValue", cf_fill_double});
                v.attributes.push_back({"coordinates", std::string("time station_name")});
                std::vector<double> values;
                values.reserve(total);
                for (const Gauge& g : gauges_)
                    for (const analysis::ObservationPair& p : g.scored.front().pairing.pairs)
                        values.push_back(g.letter != letter ? cf_fill_double : observed ? p.observed : p.modelled);
                v.values = std::move(values);
                d.variables.push_back(std::move(v));
            }
        }
        return d;
    }

    CommonOptions common_;
    ExtractionOptions options_;
    // Raw option texts, checked and parsed in run.
    std::vector<std::string> at_, obs_, events_, datums_, missing_;

    // The extraction options after their check: letters, window, time origin, format and
    // separator.
    ExtractionOptions::Checked asked_;
    // The window in seconds; events are clipped to it, and the model curve is written within it.
    WindowSeconds window_{};
    std::vector<Event> events_asked_;
    std::vector<Gauge> gauges_;
    Observations observations_;
};

}  // namespace

std::unique_ptr<Command> make_skill_command() { return std::make_unique<SkillCommand>(); }

}  // namespace cli

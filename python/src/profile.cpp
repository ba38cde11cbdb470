// Longitudinal profiles along one reach or a path of reaches: the same rows
// and columns as the command line's profile table.
#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>
#include <variant>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "arrays.hpp"
#include "bindings.hpp"
#include "call.hpp"
#include "cli/extraction.hpp"
#include "cli/numbers.hpp"
#include "cli/profile_path.hpp"
#include "cli/profile_times.hpp"
#include "words/letters.hpp"

namespace py = pybind11;

namespace rododori_python {

namespace {

// One profile column: a letter at one date, with the engine request made for it on each reach of
// the path; file points into the call's files, which must outlive it.
struct AtTime {
    char letter = 0;
    cli::ProfileTime time;
    std::string column;
    cli::RunResultsFile* file = nullptr;
    float date = 0.0f;  // seconds: the hours asked times 3600, in single precision
    std::vector<std::size_t> requests;  // one per reach of the path
};

// One envelope per letter, made when max or min is asked; its requests give both extremes, one per
// reach.
struct Envelope {
    char letter = 0;
    cli::RunResultsFile* file = nullptr;
    std::vector<std::size_t> requests;
};

struct ProfileAsked {
    std::vector<char> letters;
    std::vector<std::int32_t> reaches;
    std::vector<cli::ProfileTime> times;
    bool max = false;
    bool min = false;
    std::optional<double> from_hours, to_hours;
};

struct ProfileOut {
    std::string column;
    char letter = 0;
    cli::ProfileTime time;
    double seconds = 0.0;  // the date taken
    cli::Obtained how;
    std::string file;
    std::vector<float> values;
};

struct EnvelopeOut {
    char letter = 0;
    std::int64_t records = 0;
    std::string file;
    std::vector<float> max, min;                  // NaN where a section had no value but NaN
    std::vector<double> max_seconds, min_seconds;
};

struct ProfileRead {
    std::vector<std::int32_t> reach, section;
    std::vector<float> pk;
    std::vector<double> distance;
    std::vector<ProfileOut> profiles;
    std::vector<EnvelopeOut> envelopes;
};

// Requests are first added to each file's engine, then every file is read once by run_all, and
// only after that are results looked up by the indices that add returned.
ProfileRead read_profile(Call& call, const ProfileAsked& asked) {
    const cli::WindowSeconds window = cli::window_seconds(asked.from_hours, asked.to_hours);
    std::vector<AtTime> at;
    std::vector<Envelope> envelopes;
    for (char letter : asked.letters) {
        // Several letters may share one results file, so their requests go to the same engine and
        // are served by the same pass.
        cli::RunResultsFile& f = call.files.for_letter(letter);
        for (const cli::ProfileTime& t : asked.times) {
            AtTime a;
            a.letter = letter;
            a.time = t;
            a.column = std::string(1, letter) + "_" + cli::time_label(t);
            a.file = &f;
            // Seconds are computed in single precision, so 1.5 hours gives 5400.0f; for first and
            // last the date stays 0 and the request's at field picks the record instead.
            if (t.kind == cli::ProfileTime::Kind::hours) a.date = t.hours * 3600.0f;
            at.push_back(a);
        }
        if (asked.max || asked.min) envelopes.push_back({letter, &f, {}});
    }
    for (const std::int32_t reach : asked.reaches) {
        // The reach's first and last sections are taken once and used for the requests of every
        // letter and every date on that reach.
        const results::Network::Sections sections = cli::reach_sections_alike(call.files, reach);
        for (AtTime& a : at) {
            results::ProfileRequest r{static_cast<std::uint8_t>(a.letter), sections.first, sections.last, a.date};
            if (a.time.kind == cli::ProfileTime::Kind::first) r.at = results::ProfileRequest::At::first_record;
            if (a.time.kind == cli::ProfileTime::Kind::last) r.at = results::ProfileRequest::At::last_record;
            r.any_record_on_date = true;
            // requests[k] is the index of the request on asked.reaches[k]; the loops that follow
            // rely on this order.
            a.requests.push_back(a.file->engine->add(r));
        }
        for (Envelope& e : envelopes)
            e.requests.push_back(e.file->engine->add(results::EnvelopeRequest{
                static_cast<std::uint8_t>(e.letter), sections.first, sections.last, window.from, window.to}));
    }
    call.files.run_all();

    for (const AtTime& a : at) {
        // Whether the profile was made is judged on the first reach's result; when it was not,
        // refuse_profile_time is called with the file that lacked it.
        const results::ProfileResult& r = a.file->engine->profile(a.requests.front());
        if (!cli::profile_made(a.time, r)) cli::refuse_profile_time(a.time, a.letter, call.files, *a.file);
    }
    for (const Envelope& e : envelopes) {
        // An envelope with no record in the window only adds a warning, which names the columns
        // left empty: for letter Q with only max asked, Q_max and Q_max_hours.
        if (e.file->engine->envelope(e.requests.front()).records > 0) continue;
        const std::string l(1, e.letter);
        std::vector<std::string> columns;
        if (asked.max) columns.insert(columns.end(), {l + "_max", l + "_max_hours"});
        if (asked.min) columns.insert(columns.end(), {l + "_min", l + "_min_hours"});
        cli::warn_empty_window(call.warnings, asked.from_hours, asked.to_hours, e.letter, call.files, *e.file, columns);
    }

    // Sections in the order of the profile; along a path each reach from its
    // first section to its last, so that it joins the next.
    const bool along_path = asked.reaches.size() > 1;
    ProfileRead out;
    std::vector<std::vector<std::size_t>> order;
    std::vector<std::vector<float>> pks;
    for (std::size_t k = 0; k < asked.reaches.size(); ++k) {
        std::vector<std::pair<std::int32_t, float>> mine;
        // Rows come from the first profile's results, or from the first envelope's when no date
        // was asked; every request on a reach uses the same first and last sections, so one list
        // serves them all.
        if (!at.empty()) {
            for (const auto& v : at.front().file->engine->profile(at.front().requests[k]).values)
                mine.emplace_back(v.section, v.pk);
        } else {
            for (const auto& s : envelopes.front().file->engine->envelope(envelopes.front().requests[k]).sections)
                mine.emplace_back(s.section, s.pk);
        }
        // o maps row positions to result positions: the identity for a single reach, so the
        // engine's order stays; along a path it is sorted by section number, so results for
        // sections 7, 6, 5 give o = 2, 1, 0 and rows 5, 6, 7.
        std::vector<std::size_t> o(mine.size());
        for (std::size_t i = 0; i < o.size(); ++i) o[i] = i;
        if (along_path)
            std::stable_sort(o.begin(), o.end(), [&](std::size_t a, std::size_t b) { return mine[a].first < mine[b].first; });
        // pks keeps each reach's Pk in row order, one list per reach, for the distances along the
        // path.
        pks.emplace_back();
        for (const std::size_t i : o) {
            out.reach.push_back(asked.reaches[k]);
            out.section.push_back(mine[i].first);
            out.pk.push_back(mine[i].second);
            pks.back().push_back(mine[i].second);
        }
        order.push_back(std::move(o));
    }
    // A single reach gets no distance, which the Python side receives as None.
    if (along_path) out.distance = cli::distances_along(pks);

    for (const AtTime& a : at) {
        const results::ProfileResult& r = a.file->engine->profile(a.requests.front());
        ProfileOut p;
        p.column = a.column;
        p.letter = a.letter;
        p.time = a.time;
        // For hours the date asked is reported, widened from its single-precision seconds; for
        // first and last it is the stored date of the record the engine took.
        p.seconds = a.time.kind == cli::ProfileTime::Kind::hours ? static_cast<double>(a.date) : r.taken_stored;
        p.how = cli::obtained(a.time, r);
        p.file = a.file->path;
        for (std::size_t k = 0; k < a.requests.size(); ++k) {
            const auto& mine = a.file->engine->profile(a.requests[k]).values;
            // Values are reordered with the same order as the rows, so each values array lines up
            // with reach, section and pk.
            for (const std::size_t i : order[k]) p.values.push_back(mine[i].value);
        }
        out.profiles.push_back(std::move(p));
    }
    // A section whose extreme is absent gets NaN for both its value and its date.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Envelope& e : envelopes) {
        EnvelopeOut x;
        x.letter = e.letter;
        x.records = e.file->engine->envelope(e.requests.front()).records;
        x.file = e.file->path;
        for (std::size_t k = 0; k < e.requests.size(); ++k) {
            const auto& mine = e.file->engine->envelope(e.requests[k]).sections;
            for (const std::size_t i : order[k]) {
                const results::EnvelopeSection& s = mine[i];
                x.max.push_back(s.highest ? s.highest->value : nan);
                x.max_seconds.push_back(s.highest ? s.highest->t : static_cast<double>(nan));
                x.min.push_back(s.lowest ? s.lowest->value : nan);
                x.min_seconds.push_back(s.lowest ? s.lowest->t : static_cast<double>(nan));
            }
        }
        out.envelopes.push_back(std::move(x));
    }
    // Everything needed has already been copied into out before the files close.
    call.files.close_all();
    return out;
}

// A date as Python gives it: "first", "last", or hours.
using TimeArgument = std::variant<std::string, double>;

// Turns the Python arguments into a request, reads with the interpreter released, then builds the
// result dict once the interpreter is held again.
py::dict profile(const std::string& base, const std::string& letters, const std::vector<std::int32_t>& reaches,
                 const std::vector<TimeArgument>& times, bool max, bool min, const std::optional<double>& from_hours,
                 const std::optional<double>& to_hours) {
    ProfileAsked asked;
    asked.letters.assign(letters.begin(), letters.end());
    asked.reaches = reaches;
    for (const TimeArgument& t : times) {
        cli::ProfileTime pt;
        if (const std::string* text = std::get_if<std::string>(&t)) {
            pt = cli::parse_profile_time(*text, "times", std::nullopt);
        } else {
            // A number is taken as hours in single precision; only hours is set, so the kind stays
            // at ProfileTime's default.
            pt.hours = static_cast<float>(std::get<double>(t));
        }
        // A date asked twice is one profile.
        if (std::find(asked.times.begin(), asked.times.end(), pt) == asked.times.end()) asked.times.push_back(pt);
    }
    asked.max = max;
    asked.min = min;
    asked.from_hours = from_hours;
    asked.to_hours = to_hours;
    // The Call is made inside the released block, since finding the run and opening its files need
    // no interpreter, but it must outlive the block for its warnings.
    std::optional<Call> call;
    ProfileRead read;
    {
        py::gil_scoped_release released;
        call.emplace(base);
        read = read_profile(*call, asked);
    }
    py::dict out;
    out["reach"] = array_of(std::move(read.reach));
    out["section"] = array_of(std::move(read.section));
    out["pk"] = array_of(std::move(read.pk));
    out["distance"] = read.distance.empty() ? py::object(py::none()) : py::object(array_of(std::move(read.distance)));
    py::list profiles;
    for (ProfileOut& p : read.profiles) {
        py::dict d;
        d["column"] = p.column;
        d["variable"] = std::string(1, p.letter);
        d["unit"] = words::unit_of(p.letter);
        if (p.time.kind == cli::ProfileTime::Kind::hours) {
            d["time"] = p.time.hours;
        } else {
            d["time"] = cli::time_label(p.time);
        }
        d["seconds"] = p.seconds;
        d["method"] = std::string(p.how.method);
        py::list records;
        // The dates of the records used, converted from seconds to hours by hours_of.
        for (double t : p.how.records) records.append(cli::hours_of(t));
        d["records_hours"] = records;
        d["file"] = p.file;
        d["values"] = array_of(std::move(p.values));
        profiles.append(d);
    }
    py::list envelopes;
    for (EnvelopeOut& e : read.envelopes) {
        py::dict d;
        d["variable"] = std::string(1, e.letter);
        d["unit"] = words::unit_of(e.letter);
        d["records"] = e.records;
        d["file"] = e.file;
        d["max"] = array_of(std::move(e.max));
        d["max_seconds"] = array_of(std::move(e.max_seconds));
        d["min"] = array_of(std::move(e.min));
        d["min_seconds"] = array_of(std::move(e.min_seconds));
        envelopes.append(d);
    }
    out["profiles"] = profiles;
    out["envelopes"] = envelopes;
    out["warnings"] = warnings_of(call->warnings);
    // Alongside the list, a single flag tells whether the warnings left the call partial.
    out["partial"] = call->warnings.status() == cli::Status::partial;
    return out;
}

}  // namespace

void bind_profile(py::module_& m) {
    // All eight arguments are named and required; the engine's failures reach Python through the
    // translator set up by register_errors.
    m.def("profile", &profile, py::arg("base"), py::arg("letters"), py::arg("reaches"), py::arg("times"),
          py::arg("max"), py::arg("min"), py::arg("from_hours"), py::arg("to_hours"),
          "Profiles of each letter along the reaches (a path when several) at each date (hours, \"first\" or "
          "\"last\"), and the envelopes over the window.");
}

}  // namespace rododori_python

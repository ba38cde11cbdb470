// profile BASE --var Z[,Q...] --reach N [--time H|first|last ...] [--max] [--min]:
// the values of variables along one reach at dates, and their envelopes over
// a window, as one table (a row per section) or one document.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cli/commands.hpp"
#include "cli/csv.hpp"
#include "cli/failure.hpp"
#include "cli/html.hpp"
#include "cli/json_writer.hpp"
#include "cli/numbers.hpp"
#include "cli/open_files.hpp"
#include "cli/output.hpp"

namespace cli {

namespace {

struct AtTime {
    char letter = 0;
    ProfileTime time;
    std::string column;
    OpenFile* file = nullptr;
    float date = 0.0f;  // seconds: the hours asked times 3600, in single precision
    std::size_t request = 0;
};

struct Envelope {
    char letter = 0;
    OpenFile* file = nullptr;
    std::size_t request = 0;
};

std::string time_label(const ProfileTime& t) {
    switch (t.kind) {
        case ProfileTime::Kind::first: return "first";
        case ProfileTime::Kind::last: return "last";
        case ProfileTime::Kind::hours: break;
    }
    return value_text(t.hours) + "h";
}

// How a profile's values were obtained, and the dates (seconds, as stored) of
// the records they come from.
struct Obtained {
    const char* method = "not_enough_data";
    std::vector<double> records;
};

Obtained obtained(const AtTime& a, const results::ProfileResult& r) {
    if (a.time.kind == ProfileTime::Kind::first) return {"first_record", {r.taken_stored}};
    if (a.time.kind == ProfileTime::Kind::last) return {"last_record", {r.taken_stored}};
    switch (r.method) {
        case results::ProfileMethod::exact: return {"exact", {r.taken_stored}};
        case results::ProfileMethod::interpolated:
            return {"interpolated", {r.lower_stored, r.upper_stored}};
        case results::ProfileMethod::extrapolated: return {"extrapolated", {r.lower_stored, r.upper_stored}};
        case results::ProfileMethod::not_enough_data: break;
    }
    return {};
}

void write_document(JsonWriter& j, const ProfileOptions& o, const RunFiles& run, const OpenFiles& files,
                    const std::vector<AtTime>& at, const std::vector<Envelope>& envelopes,
                    const std::vector<std::pair<std::int32_t, float>>& rows, const Warnings& warnings) {
    j.begin_object();
    write_head(j, "profile", run, files.described());
    j.key("reach").integer(o.reach);
    j.key("sections").begin_array();
    for (const auto& row : rows) j.integer(row.first);
    j.end_array();
    j.key("pk").begin_array();
    for (const auto& row : rows) j.value(row.second);
    j.end_array();
    j.key("profiles").begin_array();
    for (const AtTime& a : at) {
        const results::ProfileResult& r = a.file->engine->profile(a.request);
        const Obtained how = obtained(a, r);
        j.begin_object();
        j.key("column").string(a.column);
        j.key("variable").string(std::string_view(&a.letter, 1));
        j.key("time");
        if (a.time.kind == ProfileTime::Kind::hours) {
            j.value(a.time.hours);
        } else {
            j.string(time_label(a.time));
        }
        j.key("hours").number(hours_of(a.time.kind == ProfileTime::Kind::hours ? a.date : r.taken_stored));
        j.key("method").string(how.method);
        j.key("records_hours").begin_array();
        for (double t : how.records) j.number(hours_of(t));
        j.end_array();
        j.key("file").string(a.file->path);
        j.key("values").begin_array();
        for (const auto& v : r.values) j.value(v.value);
        j.end_array();
        j.end_object();
    }
    j.end_array();
    j.key("envelopes").begin_array();
    for (const Envelope& e : envelopes) {
        const results::EnvelopeResult& r = e.file->engine->envelope(e.request);
        j.begin_object();
        j.key("variable").string(std::string_view(&e.letter, 1));
        j.key("window");
        write_window(j, o.from_hours, o.to_hours);
        j.key("records").integer(r.records);
        j.key("file").string(e.file->path);
        const auto side = [&](bool high, const char* name) {
            j.key(name).begin_array();
            for (const auto& s : r.sections) {
                const auto& x = high ? s.highest : s.lowest;
                if (x) {
                    j.value(x->value);
                } else {
                    j.null();
                }
            }
            j.end_array();
            j.key(std::string(name) + "_hours").begin_array();
            for (const auto& s : r.sections) {
                const auto& x = high ? s.highest : s.lowest;
                if (x) {
                    j.number(hours_of(x->t));
                } else {
                    j.null();
                }
            }
            j.end_array();
        };
        if (o.max) side(true, "max");
        if (o.min) side(false, "min");
        j.end_object();
    }
    j.end_array();
    write_tail(j, warnings.lines(), warnings.status());
    j.end_object();
    j.finish();
}

}  // namespace

ProfileTime parse_profile_time(const std::string& text, const std::string& source) {
    if (text == "first") return {ProfileTime::Kind::first, 0.0f};
    if (text == "last") return {ProfileTime::Kind::last, 0.0f};
    return {ProfileTime::Kind::hours, parse_hours_float(source, text)};
}

void profile(const ProfileOptions& o, Warnings& warnings) {
    const auto [from, to] = window_seconds(o.from_hours, o.to_hours);

    with_cli_failures([&] {
        const RunFiles run = find_run(o.base);
        OpenFiles files(run, warnings);
        std::vector<AtTime> at;
        std::vector<Envelope> envelopes;
        for (char letter : o.letters) {
            OpenFile& f = files.for_letter(letter);
            for (const ProfileTime& t : o.times) {
                AtTime a;
                a.letter = letter;
                a.time = t;
                a.column = std::string(1, letter) + "_" + time_label(t);
                a.file = &f;
                // Hours to seconds in single precision, as the dialogue does;
                // a date outside the stored ones is refused after the pass,
                // neither bounded nor extrapolated.
                if (t.kind == ProfileTime::Kind::hours) a.date = t.hours * 3600.0f;
                at.push_back(a);
            }
            if (o.max || o.min) envelopes.push_back({letter, &f, 0});
        }

        // One reach, described alike by every file read.
        const OpenFile& first_file = *files.files().front();
        check_reach(first_file, o.reach);
        const results::Network net = first_file.file->network();
        const auto sections = net.sections_of(o.reach);
        for (const auto& f : files.files()) {
            check_reach(*f, o.reach);
            const results::Network other = f->file->network();
            const auto s = other.sections_of(o.reach);
            bool same = s.first == sections.first && s.last == sections.last;
            for (std::int32_t k = s.first; same && k <= s.last; ++k)
                same = other.pk(k) == net.pk(k);
            if (!same)
                refuse("le bief " + std::to_string(o.reach) + " n'a pas les memes sections dans " + first_file.path +
                       " et dans " + f->path);
        }

        for (AtTime& a : at) {
            results::ProfileRequest r{static_cast<std::uint8_t>(a.letter), sections.first, sections.last, a.date};
            if (a.time.kind == ProfileTime::Kind::first) r.at = results::ProfileRequest::At::first_record;
            if (a.time.kind == ProfileTime::Kind::last) r.at = results::ProfileRequest::At::last_record;
            // A date on a stored record gives that record's values as stored.
            r.any_record_on_date = true;
            a.request = a.file->engine->add(r);
        }
        for (Envelope& e : envelopes) {
            e.request = e.file->engine->add(
                results::EnvelopeRequest{static_cast<std::uint8_t>(e.letter), sections.first, sections.last, from, to});
        }
        files.run_all();

        // A profile at a date between the first and the last stored one is
        // served exactly or interpolated; any other is refused with the
        // stored dates, which may take the rest of the file.
        for (const AtTime& a : at) {
            const results::ProfileResult& r = a.file->engine->profile(a.request);
            const bool made = a.time.kind == ProfileTime::Kind::hours
                                  ? r.method == results::ProfileMethod::exact ||
                                        r.method == results::ProfileMethod::interpolated
                                  : r.served;
            if (made) continue;
            const results::VariableSummary& v = files.require_stored(*a.file, a.letter);
            const std::string asked = a.time.kind == ProfileTime::Kind::hours ? value_text(a.time.hours) + " h"
                                                                              : time_label(a.time);
            refuse("la date " + asked + " est hors des dates stockees de " + a.letter + " dans " +
                   a.file->path + " : " + stored_dates_text(v));
        }
        for (const Envelope& e : envelopes) {
            if (e.file->engine->envelope(e.request).records > 0) continue;
            const results::VariableSummary& v = files.require_stored(*e.file, e.letter);
            const std::string l(1, e.letter);
            std::string columns;
            if (o.max) columns += l + "_max, " + l + "_max_hours";
            if (o.min) columns += (columns.empty() ? "" : ", ") + l + "_min, " + l + "_min_hours";
            warnings.add(window_text(o.from_hours, o.to_hours) + " ne contient aucun enregistrement de " + l +
                         " (dates stockees dans " + e.file->path + " : " + stored_dates_text(v) + ") : colonnes vides " +
                         columns);
        }
        files.close_all();
        warnings.report();

        // Sections in the order of the profile, as every result gives them.
        std::vector<std::pair<std::int32_t, float>> rows;
        {
            results::Engine* any = at.empty() ? envelopes.front().file->engine.get() : at.front().file->engine.get();
            if (!at.empty()) {
                for (const auto& v : any->profile(at.front().request).values) rows.push_back({v.section, v.pk});
            } else {
                for (const auto& s : any->envelope(envelopes.front().request).sections)
                    rows.push_back({s.section, s.pk});
            }
        }

        if (o.format != Format::csv) {
            Output out(o.output);
            OutputBuffer buffer(out);
            const auto document = [&](JsonWriter& j) {
                write_document(j, o, run, files, at, envelopes, rows, warnings);
            };
            if (o.format == Format::html) {
                write_page(buffer, document, warnings.lines());
            } else {
                JsonWriter j(buffer);
                document(j);
            }
            buffer.flush();
            out.close();
            return;
        }

        Output out(o.output);
        CsvTable table(out, o.separator);
        table.field("reach");
        table.field("section");
        table.field("pk");
        for (char letter : o.letters) {
            for (const AtTime& a : at)
                if (a.letter == letter) table.field(a.column);
            const std::string l(1, letter);
            if (o.max) {
                table.field(l + "_max");
                table.field(l + "_max_hours");
            }
            if (o.min) {
                table.field(l + "_min");
                table.field(l + "_min_hours");
            }
        }
        table.end_row();
        const std::string reach = std::to_string(o.reach);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            table.field(reach);
            table.field(std::to_string(rows[i].first));
            table.value(rows[i].second);
            for (char letter : o.letters) {
                for (const AtTime& a : at)
                    if (a.letter == letter) table.value(a.file->engine->profile(a.request).values[i].value);
                for (const Envelope& e : envelopes) {
                    if (e.letter != letter) continue;
                    const results::EnvelopeSection& s = e.file->engine->envelope(e.request).sections[i];
                    const auto put = [&](const std::optional<results::Extreme>& x) {
                        if (x) {
                            table.value(x->value);
                            table.number(hours_of(x->t));
                        } else {
                            table.empty();
                            table.empty();
                        }
                    };
                    if (o.max) put(s.highest);
                    if (o.min) put(s.lowest);
                }
            }
            table.end_row();
        }
        table.flush();
        out.close();
    });
}

}  // namespace cli

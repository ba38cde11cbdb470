// profile BASE --var Z[,Q...] --reach N [--time H|first|last ...] [--max] [--min]:
// the values of variables along one reach at dates, and their envelopes over
// a window, as one table (a row per section) or one document.
#include <algorithm>
#include <limits>

#include "cli/commands.hpp"
#include "cli/csv.hpp"
#include "cli/failure.hpp"
#include "cli/html.hpp"
#include "cli/json.hpp"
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

const char* method_name(const ProfileTime& t, results::ProfileMethod m) {
    if (t.kind == ProfileTime::Kind::first) return "first_record";
    if (t.kind == ProfileTime::Kind::last) return "last_record";
    switch (m) {
        case results::ProfileMethod::exact: return "exact";
        case results::ProfileMethod::interpolated: return "interpolated";
        case results::ProfileMethod::extrapolated: return "extrapolated";
        case results::ProfileMethod::not_enough_data: break;
    }
    return "not_enough_data";
}

// The dates a profile was made from, in hours.
Json dates_used(const results::ProfileResult& r) {
    Json d = Json::array();
    if (r.method == results::ProfileMethod::exact) {
        d.push_back(json_number(hours_of(r.taken_stored)));
    } else {
        d.push_back(json_number(hours_of(r.lower_stored)));
        d.push_back(json_number(hours_of(r.upper_stored)));
    }
    return d;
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
        const results::data_rododori& net = first_file.file->network();
        const auto sections = net.reach_sections(o.reach);
        for (const auto& f : files.files()) {
            check_reach(*f, o.reach);
            const results::data_rododori& other = f->file->network();
            const auto s = other.reach_sections(o.reach);
            bool same = s.first == sections.first && s.last == sections.last;
            for (std::int32_t k = s.first; same && k <= s.last; ++k)
                same = other.xl[static_cast<std::size_t>(k)] == net.xl[static_cast<std::size_t>(k)];
            if (!same)
                refuse("le bief " + std::to_string(o.reach) + " n'a pas les memes sections dans " + first_file.path +
                       " et dans " + f->path);
        }

        for (AtTime& a : at) {
            results::ProfileRequest r{static_cast<std::uint8_t>(a.letter), sections.first, sections.last, a.date};
            if (a.time.kind == ProfileTime::Kind::first) r.at = results::ProfileRequest::At::first_record;
            if (a.time.kind == ProfileTime::Kind::last) r.at = results::ProfileRequest::At::last_record;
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
            Json doc = document_head("profile");
            doc["run"] = run_json(run, files.described());
            doc["reach"] = o.reach;
            Json sec = Json::array();
            Json pk = Json::array();
            for (const auto& [s, p] : rows) {
                sec.push_back(s);
                pk.push_back(json_value(p));
            }
            doc["sections"] = std::move(sec);
            doc["pk"] = std::move(pk);
            Json profiles = Json::array();
            for (const AtTime& a : at) {
                const results::ProfileResult& r = a.file->engine->profile(a.request);
                Json j;
                j["column"] = a.column;
                j["variable"] = std::string(1, a.letter);
                j["time"] = a.time.kind == ProfileTime::Kind::hours ? Json(json_value(a.time.hours))
                                                                     : Json(time_label(a.time));
                j["hours"] = a.time.kind == ProfileTime::Kind::hours ? json_number(hours_of(a.date))
                                                                      : json_number(hours_of(r.taken_stored));
                j["method"] = method_name(a.time, r.method);
                j["records_hours"] = dates_used(r);
                j["file"] = json_text(a.file->path);
                Json values = Json::array();
                for (const auto& v : r.values) values.push_back(json_value(v.value));
                j["values"] = std::move(values);
                profiles.push_back(std::move(j));
            }
            doc["profiles"] = std::move(profiles);
            Json envs = Json::array();
            for (const Envelope& e : envelopes) {
                const results::EnvelopeResult& r = e.file->engine->envelope(e.request);
                Json j;
                j["variable"] = std::string(1, e.letter);
                Json w;
                w["from_hours"] = json_number(o.from_hours);
                w["to_hours"] = json_number(o.to_hours);
                j["window"] = std::move(w);
                j["records"] = r.records;
                j["file"] = json_text(e.file->path);
                const auto side = [&](bool high, const char* name) {
                    Json values = Json::array();
                    Json hours = Json::array();
                    for (const auto& s : r.sections) {
                        const auto& x = high ? s.highest : s.lowest;
                        values.push_back(x ? json_value(x->value) : Json(nullptr));
                        hours.push_back(x ? json_number(hours_of(x->t)) : Json(nullptr));
                    }
                    j[name] = std::move(values);
                    j[std::string(name) + "_hours"] = std::move(hours);
                };
                if (o.max) side(true, "max");
                if (o.min) side(false, "min");
                envs.push_back(std::move(j));
            }
            doc["envelopes"] = std::move(envs);
            const std::string text = dump(doc);
            Output out(o.output);
            out.write(o.format == Format::html ? html_page(text, warnings.lines()) : text);
            out.close();
            return;
        }

        Output out(o.output);
        CsvTable table([&](std::string_view chunk) { out.write(chunk); }, std::size_t{1} << 20, o.separator);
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

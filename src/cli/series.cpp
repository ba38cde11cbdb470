// series BASE --var Q[,Z...] --at REACH:PK [...]: the values of variables at
// places, date by date, as one table (a column per curve) or one document.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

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

struct Curve {
    char letter = 0;
    Place place;
    std::string column;  // <letter>_<reach>_<pk>, <letter>_s<section> or <letter>_<label>
    OpenFile* file = nullptr;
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
    OpenFile* file = nullptr;
    char letter = 0;
    std::vector<std::size_t> curves;
};

// A record of a requested letter inside the window: it gives a value to each
// curve of its group, at index k of their points.
struct Event {
    double t = 0.0;
    std::int64_t record = 0;
    std::size_t group = 0;
    std::size_t k = 0;
};

std::string column_name(char letter, const Place& p) {
    if (!p.label.empty()) return std::string(1, letter) + "_" + p.label;
    if (p.section) return std::string(1, letter) + "_s" + std::to_string(*p.section);
    return std::string(1, letter) + "_" + std::to_string(p.reach) + "_" + value_text(p.pk);
}

// Two different places whose columns would have one name (a name chosen like
// the numbers of another place) are refused before anything is read.
void check_columns(const SeriesOptions& o) {
    std::map<std::string, const Place*> named;
    for (const Place& p : o.places) {
        const std::string name = column_name('X', p).substr(2);
        const auto [it, fresh] = named.emplace(name, &p);
        if (!fresh && !(*it->second == p))
            throw Failure(status_usage,
                          "deux lieux donnent la meme colonne " + name + " : donnez un autre nom a l'un d'eux");
    }
}

// The reach of a section given by its number (the first reach that holds it),
// refused (status 1) when the network has no such section.
std::int32_t reach_of_section(const OpenFile& f, std::int32_t section) {
    const results::Network net = f.file->network();
    if (section < 1 || section > net.section_count())
        refuse("la section " + std::to_string(section) + " n'existe pas : le fichier " + f.path + " a " +
               std::to_string(net.section_count()) + " section(s)");
    for (std::int32_t reach = 1; reach <= net.reach_count(); ++reach) {
        const auto [first, last] = net.sections_of(reach);
        if (first <= section && section <= last) return reach;
    }
    refuse("la section " + std::to_string(section) + " n'appartient a aucun bief du fichier " + f.path);
}

// Events of one file in file order, and of two files merged by date (the
// first file first on equal dates).
std::vector<Event> merge_by_date(const std::vector<Event>& a, const std::vector<Event>& b) {
    std::vector<Event> out;
    out.reserve(a.size() + b.size());
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && !(b[j].t < a[i].t))) {
            out.push_back(a[i++]);
        } else {
            out.push_back(b[j++]);
        }
    }
    return out;
}

void write_csv(const std::vector<Curve>& curves, const std::vector<Group>& groups, const std::vector<Event>& events,
               char separator, Output& out) {
    CsvTable table(out, separator);
    table.field("hours");
    for (const Curve& c : curves) table.field(c.column);
    table.end_row();
    // A row per date: a record joins the row being built when it has the
    // row's date and its curves have no value in it yet.
    const std::size_t n = curves.size();
    std::vector<float> cells(n);
    std::vector<char> filled(n, 0);
    bool open = false;
    double row_t = 0.0;
    const auto flush = [&] {
        table.number(hours_of(row_t));
        for (std::size_t c = 0; c < n; ++c) {
            if (filled[c]) {
                table.value(cells[c]);
            } else {
                table.empty();
            }
        }
        table.end_row();
        std::fill(filled.begin(), filled.end(), 0);
    };
    for (const Event& e : events) {
        const Group& g = groups[e.group];
        bool joins = open && e.t == row_t;
        for (std::size_t c : g.curves) joins = joins && !filled[c];
        if (!joins) {
            if (open) flush();
            open = true;
            row_t = e.t;
        }
        for (std::size_t c : g.curves) {
            cells[c] = curves[c].points[e.k].value;
            filled[c] = 1;
        }
    }
    if (open) flush();
    table.flush();
}

void write_document(JsonWriter& j, const SeriesOptions& o, const RunFiles& run, const OpenFiles& files,
                    const std::vector<Curve>& curves, const Warnings& warnings) {
    j.begin_object();
    write_head(j, "series", run, files.described());
    j.key("curves").begin_array();
    for (const Curve& c : curves) {
        j.begin_object();
        j.key("column").string(c.column);
        j.key("variable").string(std::string_view(&c.letter, 1));
        j.key("reach").integer(c.place.reach);
        j.key("pk").value(c.place.pk);
        j.key("section").integer(c.section);
        j.key("section_pk").value(c.section_pk);
        j.key("distance").number(c.distance);
        j.key("file").string(c.file->path);
        j.key("window");
        write_window(j, o.from_hours, o.to_hours);
        j.key("points").integer(static_cast<std::int64_t>(c.count));
        if (c.letter == 'Q' && c.count == 0) {
            j.key("volume").null();
        } else if (c.letter == 'Q') {
            std::vector<double> t, v;
            t.reserve(c.count);
            v.reserve(c.count);
            for (std::size_t k = 0; k < c.count; ++k) {
                t.push_back(c.points[k].t);
                v.push_back(static_cast<double>(c.points[k].value));
            }
            j.key("volume").number(results::hydrograph_volume(t, v));
        }
        j.key("hours").begin_array();
        for (std::size_t k = 0; k < c.count; ++k) j.number(hours_of(c.points[k].t));
        j.end_array();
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

}  // namespace

void series(const SeriesOptions& o, Warnings& warnings) {
    const auto [from, to] = window_seconds(o.from_hours, o.to_hours);
    check_columns(o);

    with_cli_failures([&] {
        const RunFiles run = find_run(o.base);
        OpenFiles files(run, warnings);
        std::vector<Curve> curves;
        std::vector<Group> groups;
        for (char letter : o.letters) {
            for (const Place& place : o.places) {
                Curve c;
                c.letter = letter;
                c.place = place;
                c.column = column_name(letter, place);
                if (std::any_of(curves.begin(), curves.end(),
                                [&](const Curve& d) { return d.letter == letter && d.place == place; }))
                    continue;
                c.file = &files.for_letter(letter);
                curves.push_back(std::move(c));
            }
        }
        // Sections chosen and requests made before any pass: a request that
        // cannot be served is refused before anything is read.
        struct Asked {
            OpenFile* file;
            char letter;
            std::int32_t section;
            std::size_t request;
        };
        std::vector<Asked> asked;
        for (std::size_t i = 0; i < curves.size(); ++i) {
            Curve& c = curves[i];
            const results::Network net = c.file->file->network();
            std::optional<std::int32_t> s = c.place.section;
            if (s) {
                // Its reach and Pk are those of the network.
                c.place.reach = reach_of_section(*c.file, *s);
                c.place.pk = net.pk(*s);
            } else {
                check_reach(*c.file, c.place.reach);
                check_pk(*c.file, c.place.reach, c.place.pk);
                s = results::nearest_section(net, c.place.reach, c.place.pk);
                if (!s) refuse("le bief " + std::to_string(c.place.reach) + " n'a aucune section");
            }
            c.section = *s;
            c.section_pk = net.pk(*s);
            c.distance = std::fabs(static_cast<double>(c.section_pk) - static_cast<double>(c.place.pk));
            auto same = std::find_if(asked.begin(), asked.end(), [&](const Asked& a) {
                return a.file == c.file && a.letter == c.letter && a.section == c.section;
            });
            if (same == asked.end()) {
                const std::size_t r = c.file->engine->add(
                    results::SeriesRequest{static_cast<std::uint8_t>(c.letter), c.section, from, to});
                asked.push_back({c.file, c.letter, c.section, r});
                same = asked.end() - 1;
            }
            c.request = same->request;
            auto g = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& x) { return x.file == c.file && x.letter == c.letter; });
            if (g == groups.end()) {
                groups.push_back({c.file, c.letter, {}});
                g = groups.end() - 1;
            }
            g->curves.push_back(i);
            c.group = static_cast<std::size_t>(g - groups.begin());
        }

        files.run_all();

        for (Curve& c : curves) {
            const std::vector<results::SeriesPoint>& all = c.file->engine->series(c.request).points;
            c.points = all.data();
            c.count = all.size();
            while (c.count > 0 && !(c.points[c.count - 1].t <= to)) --c.count;  // the point past the window
        }
        // The curves of a group have points alike. None: the file has no
        // record of the letter (refused), or none in the window (an empty
        // column and a warning). Telling them apart may take the rest of the file.
        for (const Group& g : groups) {
            if (curves[g.curves.front()].count > 0) continue;
            const results::VariableSummary& v = files.require_stored(*g.file, g.letter);
            std::string columns;
            for (std::size_t c : g.curves) columns += (columns.empty() ? "" : ", ") + curves[c].column;
            warnings.add(window_text(o.from_hours, o.to_hours) + " ne contient aucun enregistrement de " + g.letter +
                         " (dates stockees dans " + g.file->path + " : " + stored_dates_text(v) + ") : " +
                         (g.curves.size() > 1 ? "colonnes vides " : "colonne vide ") + columns);
        }
        files.close_all();
        warnings.report();

        if (o.format != Format::csv) {
            Output out(o.output);
            OutputBuffer buffer(out);
            const auto document = [&](JsonWriter& j) { write_document(j, o, run, files, curves, warnings); };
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
        // The records of each file in file order, then the files merged by date.
        std::vector<Event> events;
        for (const auto& f : files.files()) {
            std::vector<Event> mine;
            for (std::size_t g = 0; g < groups.size(); ++g) {
                if (groups[g].file != f.get()) continue;
                const Curve& first = curves[groups[g].curves.front()];
                for (std::size_t k = 0; k < first.count; ++k)
                    mine.push_back({first.points[k].t, first.points[k].record, g, k});
            }
            std::sort(mine.begin(), mine.end(), [](const Event& a, const Event& b) { return a.record < b.record; });
            events = merge_by_date(events, mine);
        }
        Output out(o.output);
        write_csv(curves, groups, events, o.separator, out);
        out.close();
    });
}

}  // namespace cli

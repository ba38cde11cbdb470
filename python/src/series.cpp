// Time series at places: the same curves, rows and columns as the command
// line's series table, the values in one float32 matrix (a column per curve,
// NaN in an empty cell).
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "analysis/series_rows.hpp"
#include "arrays.hpp"
#include "bindings.hpp"
#include "call.hpp"
#include "cli/extraction.hpp"
#include "cli/series_places.hpp"
#include "series_values.hpp"
#include "words/letters.hpp"

namespace py = pybind11;

namespace rododori_python {

namespace {

// A place as Python gives it: reach and Pk, or a section number; a name.
using PlaceArgument = std::tuple<std::int32_t, double, std::optional<std::int32_t>, std::string>;

// One column of the result, holding a letter at one place. `request` may be shared with other
// curves whose place chooses the same section of the same file. `group` is an index into the
// groups that `plan` builds. `values` starts empty and is filled only after the files have been
// read.
struct Curve {
    char letter = 0;
    cli::Place place;
    std::string column;
    cli::RunResultsFile* file = nullptr;
    cli::ChosenSection chosen;
    const SeriesValues* request = nullptr;
    // Kept as an index, not an iterator, because `plan` pushes more groups after this one and the
    // vector may reallocate.
    std::size_t group = 0;
    std::span<const float> values;  // those inside the window
};

// The curves of one letter of one file: the same records give them their
// points, whose dates one request keeps.
struct Group {
    cli::RunResultsFile* file = nullptr;
    char letter = 0;
    std::vector<std::size_t> curves;
    // The group's first request, the only one made with keep_dates true, so the group's dates come
    // from it alone.
    const SeriesValues* dated = nullptr;
    std::span<const results::SeriesPoint> records;  // those inside the window
};

// The values are stored curve by curve: curve c at row r sits at c * seconds.size() + r. There is
// one volume per curve, and it has a value only for a Q curve with points.
struct SeriesRead {
    std::vector<Curve> curves;
    std::vector<double> seconds;  // of each row
    std::vector<float> values;    // curve by curve, a row each
    std::vector<std::optional<double>> volumes;
    std::vector<std::string> files;
};

// Picks each curve's file by its letter and its section by its place, then registers one
// SeriesValues per distinct (file, letter, section). Two places that fall on one section therefore
// read one request. Groups are keyed by (file, letter) only, so the curves of several sections can
// share a group.
void plan(Call& call, std::vector<Curve>& curves, std::vector<Group>& groups, const cli::WindowSeconds& window) {
    struct Asked {
        cli::RunResultsFile* file;
        char letter;
        std::int32_t section;
        const SeriesValues* request;
    };
    std::vector<Asked> asked;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        Curve& c = curves[i];
        c.file = &call.files.for_letter(c.letter);
        c.chosen = cli::choose_section(*c.file, c.place);
        auto same = std::find_if(asked.begin(), asked.end(), [&](const Asked& a) {
            return a.file == c.file && a.letter == c.letter && a.section == c.chosen.section;
        });
        auto g = std::find_if(groups.begin(), groups.end(),
                              [&](const Group& x) { return x.file == c.file && x.letter == c.letter; });
        if (same == asked.end()) {
            const results::SeriesRequest r{static_cast<std::uint8_t>(c.letter), c.chosen.section, window.from,
                                           window.to};
            // This is tested before the group is pushed below, so only the first distinct request
            // of a file and letter keeps its records' dates.
            const bool first_of_group = g == groups.end();
            // The file's engine takes the request and returns a reference to it; that reference is
            // what curves and groups point at.
            const SeriesValues& taken = c.file->engine->add(std::make_unique<SeriesValues>(r, first_of_group));
            asked.push_back({c.file, c.letter, c.chosen.section, &taken});
            // The new entry is the one the curve reads, and its request pointer is copied before
            // `asked` can grow again.
            same = asked.end() - 1;
        }
        c.request = same->request;
        if (g == groups.end()) {
            groups.push_back({c.file, c.letter, {}, c.request, {}});
            g = groups.end() - 1;
        }
        g->curves.push_back(i);
        c.group = static_cast<std::size_t>(g - groups.begin());
    }
}

// Steps run in this order: check the places, build the curves, plan the requests, run every file
// once, trim to the window, warn on empty groups, close the files, align all groups on common
// rows, then fill the matrix and the volumes.
SeriesRead read_series(Call& call, const std::vector<char>& letters, const std::vector<cli::Place>& places,
                       const std::optional<double>& from_hours, const std::optional<double>& to_hours) {
    cli::check_labels_unique(places);
    cli::check_columns(places);
    const cli::WindowSeconds window = cli::window_seconds(from_hours, to_hours);
    SeriesRead out;
    std::vector<Curve>& curves = out.curves;
    // Columns come out letter by letter, then in the order the places were given.
    for (char letter : letters) {
        for (const cli::Place& place : places) {
            // A curve asked twice is one column.
            if (std::any_of(curves.begin(), curves.end(),
                            [&](const Curve& d) { return d.letter == letter && d.place == place; }))
                continue;
            Curve c;
            c.letter = letter;
            c.place = place;
            c.column = cli::column_name(letter, place);
            curves.push_back(std::move(c));
        }
    }
    std::vector<Group> groups;
    plan(call, curves, groups, window);
    // This must follow `plan`, so that every request is registered before the files are read.
    call.files.run_all();

    for (Group& g : groups) {
        const std::vector<results::SeriesPoint>& all = g.dated->records();
        std::size_t count = all.size();
        while (count > 0 && !(all[count - 1].t <= window.to)) --count;  // the point past the window
        g.records = {all.data(), count};
        for (std::size_t c : g.curves) {
            // The same records feed every request of the group.
            if (curves[c].request->values().size() != all.size())
                throw std::logic_error("the requests of one letter of one file took different records");
            curves[c].values = {curves[c].request->values().data(), count};
        }
    }
    // A group with no point in the window is warned about once, naming all its columns together.
    for (const Group& g : groups) {
        if (!g.records.empty()) continue;
        std::vector<std::string> columns;
        for (std::size_t c : g.curves) columns.push_back(curves[c].column);
        cli::warn_empty_window(call.warnings, from_hours, to_hours, g.letter, call.files, *g.file, columns);
    }
    call.files.close_all();

    std::vector<analysis::SeriesGroup> group_points;
    const auto& files = call.files.files();
    for (const Group& g : groups) {
        // series_rows identifies each group's file by its position in call.files.
        const auto f = std::find_if(files.begin(), files.end(), [&](const auto& x) { return x.get() == g.file; });
        group_points.push_back({static_cast<std::size_t>(f - files.begin()), g.records});
    }
    // The dates of all groups are merged into rows. Each cell says which point of which group
    // fills which row.
    const analysis::SeriesRows rows = analysis::series_rows(group_points);
    const std::size_t n = rows.dates.size();
    out.seconds = rows.dates;
    // The matrix starts as NaN, so a row where a group has no point stays empty for its curves.
    out.values.assign(curves.size() * n, std::numeric_limits<float>::quiet_NaN());
    for (const analysis::SeriesCell& cell : rows.cells)
        for (std::size_t c : groups[cell.group].curves) out.values[c * n + cell.row] = curves[c].values[cell.point];

    for (const Curve& c : curves) {
        std::optional<double> volume;
        const std::span<const results::SeriesPoint> records = groups[c.group].records;
        // The curve's values and its group's records were cut to the same count, so index k pairs
        // a date with its value.
        if (c.letter == 'Q' && !records.empty()) {
            std::vector<double> t, v;
            for (std::size_t k = 0; k < records.size(); ++k) {
                t.push_back(records[k].t);
                v.push_back(static_cast<double>(c.values[k]));
            }
            volume = results::hydrograph_volume(t, v);
        }
        out.volumes.push_back(volume);
    }
    return out;
}

// Turns the Python tuples into places, reads without holding the GIL, then builds the dict with
// the GIL held.
py::dict series(const std::string& base, const std::string& letters, const std::vector<PlaceArgument>& asked,
                const std::optional<double>& from_hours, const std::optional<double>& to_hours) {
    std::vector<cli::Place> places;
    for (const auto& [reach, pk, section, label] : asked) {
        cli::Place p;
        p.reach = reach;
        p.pk = static_cast<float>(pk);
        p.section = section;
        p.label = label;
        // An empty label is not checked.
        if (!label.empty()) cli::check_label(label, "at");
        places.push_back(std::move(p));
    }
    // The optional lets the Call be built while the GIL is released, yet outlive that block so its
    // warnings can be read afterwards.
    std::optional<Call> call;
    SeriesRead read;
    {
        py::gil_scoped_release released;
        call.emplace(base);
        read = read_series(*call, std::vector<char>(letters.begin(), letters.end()), places, from_hours, to_hours);
    }
    const auto rows = static_cast<py::ssize_t>(read.seconds.size());
    const auto columns = static_cast<py::ssize_t>(read.curves.size());
    py::list curves;
    for (std::size_t i = 0; i < read.curves.size(); ++i) {
        const Curve& c = read.curves[i];
        py::dict d;
        d["column"] = c.column;
        d["variable"] = std::string(1, c.letter);
        d["unit"] = words::unit_of(c.letter);
        d["reach"] = c.place.reach;
        d["pk"] = c.place.pk;
        d["section"] = c.chosen.section;
        d["section_pk"] = c.chosen.pk;
        d["distance"] = c.chosen.distance;
        d["file"] = c.file->path;
        d["points"] = c.values.size();
        d["volume"] = read.volumes[i];
        curves.append(d);
    }
    py::dict out;
    out["seconds"] = array_of(std::move(read.seconds));
    // Curve by curve in memory: each column of the table is one stretch.
    out["values"] = array_of(std::move(read.values), {columns, rows});
    out["curves"] = curves;
    out["warnings"] = warnings_of(call->warnings);
    // The result is partial when the warnings' status is partial.
    out["partial"] = call->warnings.status() == cli::Status::partial;
    return out;
}

}  // namespace

// Registers `series` with its argument names; `places` takes PlaceArgument tuples.
void bind_series(py::module_& m) {
    m.def("series", &series, py::arg("base"), py::arg("letters"), py::arg("places"), py::arg("from_hours"),
          py::arg("to_hours"),
          "Series of each letter at each place (reach, pk, section or None, name) over the window in hours: "
          "the rows' dates in seconds, the values curve by curve, what each curve is.");
}

}  // namespace rododori_python

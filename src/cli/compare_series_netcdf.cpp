// compare series as a CF time series dataset.
#include "cli/cf_common.hpp"
#include "cli/compare_netcdf.hpp"
#include "cli/compare_series.hpp"
#include "cli/compare_series_cells.hpp"
#include "cli/compare_verdict.hpp"
#include "cli/numbers.hpp"

namespace cli {

// A CF time series dataset as series writes one: a station per place, the
// rows of the table as its times, and for each letter the reference's
// values, the scenario's read at those dates and their difference.
CfDataset CompareSeries::netcdf_dataset(const TimeOrigin& t0) {
    // One station per place, described by the first letter's curve: curves_ is laid out letter
    // after letter, places within, so curve l * stations + p is letter l at place p.
    const std::size_t stations = places_.size();
    const std::size_t rows = row_t_.size();
    // Row dates are seconds in the reference's time; the time variable holds them as hours, with
    // the units from t0 so that a reader can date them.
    std::vector<double> hours;
    hours.reserve(rows);
    for (const double t : row_t_) hours.push_back(hours_of(t));

    CfDataset d;
    d.dimensions = {{"station", stations}, {"time", rows}};
    d.variables.push_back(cf_time_variable("time", {"time"}, "date", t0.cf_time_units(), std::move(hours)));
    d.variables.back().attributes.push_back({"axis", std::string("T")});
    std::vector<std::string> names, matched;
    std::vector<std::int32_t> reaches, sections;
    std::vector<float> pks, section_pks;
    std::vector<double> gaps;
    // Each place is described once, and its section, the section's Pk and the match with the
    // scenario's sections all come from the first letter's curve.
    for (std::size_t p = 0; p < stations; ++p) {
        const Curve& c = curves_[p];
        names.push_back(place_name(c.place));
        reaches.push_back(c.place.reach);
        pks.push_back(c.place.pk);
        sections.push_back(c.section);
        section_pks.push_back(c.section_pk);
        matched.push_back(matched_word(c.match.matched));
        // A Pk outside the scenario's sections has no gap to report, so the fill value stands in.
        gaps.push_back(c.match.matched == analysis::Matched::outside ? cf_fill_double : c.match.at.gap);
    }
    d.variables.push_back({"station_name", {"station"},
                           {{"cf_role", std::string("timeseries_id")}, {"long_name", std::string("nom du lieu")}},
                           std::move(names)});
    d.variables.push_back({"reach", {"station"}, {{"long_name", std::string("numero du bief")}}, std::move(reaches)});
    d.variables.push_back({"pk", {"station"}, {{"long_name", std::string("Pk demande")}}, std::move(pks)});
    d.variables.push_back({"section", {"station"}, {{"long_name", std::string("numero de la section de la reference")}},
                           std::move(sections)});
    d.variables.push_back({"section_pk", {"station"}, {{"long_name", std::string("Pk de la section de la reference")}},
                           std::move(section_pks)});
    add_matching_variables(d, "station", std::move(matched), std::move(gaps));
    const std::vector<char>& letters = asked_.extraction.letters;
    for (std::size_t l = 0; l < letters.size(); ++l) {
        const char letter = letters[l];
        // Station after station, each over every row: the cells, kept row
        // after row, are read across; each value is copied once.
        std::vector<float> r;
        std::vector<double> s, x;
        r.reserve(stations * rows);
        s.reserve(stations * rows);
        x.reserve(stations * rows);
        // The data variables are laid out (station, time) in C order, so station is the outer loop
        // and row the inner one.
        for (std::size_t p = 0; p < stations; ++p) {
            const std::size_t i = l * stations + p;
            for (std::size_t row = 0; row < rows; ++row) {
                // Cells sit in points_ row after row, one per curve; with 2 letters, 3 places and
                // 4 rows, curve i = 1 * 3 + 1 = 4 at row 2 is points_[2 * 6 + 4] = points_[16].
                const Point& cell = points_[row * curves_.size() + i];
                // Rows merge the points of every group, so a row may hold no point of this curve;
                // such cells, and cells with no scenario value or no difference, take the CF fill
                // values.
                r.push_back(cell.cell & has_point ? cell.reference : cf_fill_float);
                s.push_back(cell.cell & has_scenario ? cell.scenario : cf_fill_double);
                x.push_back(cell.cell & has_difference ? cell.difference() : cf_fill_double);
            }
        }
        const std::string name(1, letter);
        const std::string coordinates = "time station_name";
        // Each letter yields three variables named by the letter plus _ref, _scen and _diff, tied
        // by their coordinates attribute to the time and station_name variables.
        d.variables.push_back({name + "_ref", {"station", "time"},
                               compared_attributes(letter, ComparedSide::reference, coordinates), std::move(r)});
        d.variables.push_back({name + "_scen", {"station", "time"},
                               compared_attributes(letter, ComparedSide::scenario, coordinates), std::move(s)});
        d.variables.push_back({name + "_diff", {"station", "time"},
                               compared_attributes(letter, ComparedSide::difference, coordinates), std::move(x)});
    }
    return d;
}

}  // namespace cli

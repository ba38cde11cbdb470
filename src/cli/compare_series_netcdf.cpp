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
    const std::size_t stations = places_.size();
    std::vector<double> hours;
    std::vector<std::vector<float>> ref(curves_.size());
    std::vector<std::vector<double>> scen(curves_.size()), diff(curves_.size());
    for (std::size_t r = 0; r < row_t_.size(); ++r) {
        hours.push_back(hours_of(row_t_[r]));
        for (std::size_t i = 0; i < curves_.size(); ++i) {
            const Point& x = points_[r * curves_.size() + i];
            ref[i].push_back(x.cell & has_point ? x.reference : cf_fill_float);
            scen[i].push_back(x.cell & has_scenario ? x.scenario : cf_fill_double);
            diff[i].push_back(x.cell & has_difference ? x.difference() : cf_fill_double);
        }
    }
    const std::size_t rows = hours.size();

    CfDataset d;
    d.dimensions = {{"station", stations}, {"time", rows}};
    d.variables.push_back(cf_time_variable("time", {"time"}, "date", t0.cf_time_units(), std::move(hours)));
    d.variables.back().attributes.push_back({"axis", std::string("T")});
    std::vector<std::string> names, matched;
    std::vector<std::int32_t> reaches, sections;
    std::vector<float> pks, section_pks;
    std::vector<double> gaps;
    for (std::size_t p = 0; p < stations; ++p) {
        const Curve& c = curves_[p];
        names.push_back(place_name(c.place));
        reaches.push_back(c.place.reach);
        pks.push_back(c.place.pk);
        sections.push_back(c.section);
        section_pks.push_back(c.section_pk);
        matched.push_back(matched_word(c.match.matched));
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
        std::vector<float> r;
        std::vector<double> s, x;
        for (std::size_t p = 0; p < stations; ++p) {
            const std::size_t i = l * stations + p;
            r.insert(r.end(), ref[i].begin(), ref[i].end());
            s.insert(s.end(), scen[i].begin(), scen[i].end());
            x.insert(x.end(), diff[i].begin(), diff[i].end());
        }
        const std::string name(1, letter);
        const std::string coordinates = "time station_name";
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

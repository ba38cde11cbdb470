// compare profile as a CF dataset along the reference's sections.
#include "cli/cf_common.hpp"
#include "cli/compare_netcdf.hpp"
#include "cli/compare_profile.hpp"
#include "cli/compare_verdict.hpp"
#include "cli/numbers.hpp"

namespace cli {

// The sections as the one dimension, pk as their coordinate; for each
// compared column its values in both runs, their difference and change; for
// an envelope the dates of both extremes and their difference.
CfDataset CompareProfile::netcdf_dataset(const TimeOrigin& t0) {
    // Each row is one entry along the single "section" dimension, so every variable below has n
    // values, in the order of rows_.
    const std::size_t n = rows_.size();
    CfDataset d;
    d.dimensions = {{"section", n}};
    std::vector<std::int32_t> sections, reaches;
    std::vector<float> pks;
    std::vector<std::string> matched;
    std::vector<double> gaps;
    for (const Row& row : rows_) {
        sections.push_back(row.section);
        reaches.push_back(row.reach);
        pks.push_back(row.pk);
        matched.push_back(matched_word(row.match.matched));
        // A section whose Pk is outside the scenario's reach has no gap, so it gets the double
        // fill value instead of row.match.at.gap.
        gaps.push_back(row.match.matched == analysis::Matched::outside ? cf_fill_double : row.match.at.gap);
    }
    d.variables.push_back({"section", {"section"}, {{"long_name", std::string("numero de la section de la reference")}},
                           std::move(sections)});
    d.variables.push_back({"reach", {"section"}, {{"long_name", std::string("numero du bief")}}, std::move(reaches)});
    d.variables.push_back({"pk", {"section"}, {{"long_name", std::string("Pk")}}, std::move(pks)});
    // The distance variable is written only when along_path() holds. Otherwise the file carries
    // reach and Pk alone.
    if (along_path()) {
        d.variables.push_back({"distance",
                               {"section"},
                               {{"long_name", std::string("distance le long du chemin depuis sa premiere section")}},
                               distances_});
    }
    // matched and gaps are moved in because nothing below reads them again.
    add_matching_variables(d, "section", std::move(matched), std::move(gaps));
    for (const Column& c : columns_) {
        std::vector<float> ref;
        std::vector<double> scen, diff, t_ref, t_scen, t_diff;
        std::vector<std::string> change;
        // Each empty optional becomes its type's fill value, so a missing value stays distinct
        // from a zero. The reference is stored as float, while the scenario, difference and dates
        // are stored as double.
        for (const Cell& cell : c.cells) {
            ref.push_back(cell.reference ? static_cast<float>(*cell.reference) : cf_fill_float);
            scen.push_back(cell.scenario ? *cell.scenario : cf_fill_double);
            diff.push_back(cell.compared.difference ? *cell.compared.difference : cf_fill_double);
            // A change not known is written as an empty string, since a text variable has no
            // numeric fill.
            change.push_back(cell.compared.change ? change_word(*cell.compared.change) : "");
            t_ref.push_back(cell.reference_t ? hours_of(*cell.reference_t) : cf_fill_double);
            t_scen.push_back(cell.scenario_t ? hours_of(*cell.scenario_t) : cf_fill_double);
            // The date difference needs both extremes. For example, if hours_of gives 10 for the
            // reference's and 12 for the scenario's, it is 2 hours, positive when the scenario's
            // extreme comes later.
            t_diff.push_back(cell.reference_t && cell.scenario_t ? hours_of(*cell.scenario_t) - hours_of(*cell.reference_t)
                                                                 : cf_fill_double);
        }
        d.variables.push_back({c.name + "_ref", {"section"}, compared_attributes(c.letter, ComparedSide::reference, "pk"),
                               std::move(ref)});
        d.variables.push_back({c.name + "_scen", {"section"}, compared_attributes(c.letter, ComparedSide::scenario, "pk"),
                               std::move(scen)});
        d.variables.push_back({c.name + "_diff", {"section"}, compared_attributes(c.letter, ComparedSide::difference, "pk"),
                               std::move(diff)});
        d.variables.push_back(text_variable(c.name + "_change", {"section"},
                                            "raised, lowered ou unchanged au-dela de la tolerance de " +
                                                tolerance_text(c.letter, asked_.tolerances.at(c.letter)),
                                            std::move(change)));
        // A profile at a date has no extreme to date. Only max and min columns go on to the time
        // variables, whose vectors are simply left unused here.
        if (c.kind == Column::Kind::at_time) continue;
        const std::string extreme = c.kind == Column::Kind::max ? "maximum" : "minimum";
        // The reference comes first, then the scenario. Each of t_ref and t_scen is moved once, in
        // the round that writes it, so each is still whole when used.
        for (const bool reference : {true, false}) {
            CfVariable when = cf_time_variable(c.name + (reference ? "_time_ref" : "_time_scen"), {"section"},
                                               "date du " + extreme + (reference ? " de la reference" : " du scenario"),
                                               t0.cf_time_units(), reference ? std::move(t_ref) : std::move(t_scen));
            // The fill value is attached so that sections with no extreme date are read as
            // missing, not as a date.
            when.attributes.push_back({"_FillValue", cf_fill_double});
            d.variables.push_back(std::move(when));
        }
        // The hours difference carries its own unit and fill, since it is a span rather than a
        // date on the time axis.
        d.variables.push_back({c.name + "_hours_diff",
                               {"section"},
                               {{"long_name", "ecart de date du " + extreme + " (scenario - reference)"},
                                {"units", std::string("hours")},
                                {"_FillValue", cf_fill_double}},
                               std::move(t_diff)});
    }
    return d;
}

}  // namespace cli

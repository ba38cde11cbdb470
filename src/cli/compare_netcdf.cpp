/*
 * Builds the NetCDF pieces of a comparison. These are a letter's attributes for one side
 * (reference, scenario or difference), variables of texts, and the pair matched/gap that tells how
 * each reference section found its scenario value.
 */
#include "cli/compare_netcdf.hpp"

#include "cli/cf_common.hpp"

namespace cli {

std::vector<CfAttribute> compared_attributes(char letter, ComparedSide side, const std::string& coordinates) {
    std::vector<CfAttribute> out;
    for (CfAttribute& a : cf_letter_attributes(letter)) {
        // A difference is not the quantity itself, so it keeps the unit but loses standard_name.
        if (a.name == "standard_name" && side == ComparedSide::difference) continue;
        if (a.name == "long_name") {
            const std::string name = std::get<std::string>(a.value);
            // For a long name X the sides get "X (reference)", "X (scenario)" or "difference
            // scenario - reference de X".
            a.value = side == ComparedSide::reference  ? name + " (reference)"
                      : side == ComparedSide::scenario ? name + " (scenario)"
                                                       : "difference scenario - reference de " + name;
        }
        out.push_back(std::move(a));
    }
    // The reference's values are the stored single reals; the scenario's may
    // be taken between sections or dates, in double precision.
    if (side == ComparedSide::reference) {
        out.push_back({"_FillValue", cf_fill_float});
    } else {
        out.push_back({"_FillValue", cf_fill_double});
    }
    // coordinates always comes last, after the fill value chosen by side.
    out.push_back({"coordinates", coordinates});
    return out;
}

CfVariable text_variable(const std::string& name, std::vector<std::string> dimensions, const std::string& long_name,
                         std::vector<std::string> values) {
    return {name, std::move(dimensions), {{"long_name", long_name}}, std::move(values)};
}

void add_matching_variables(CfDataset& d, const std::string& dimension, std::vector<std::string> matched,
                            std::vector<double> gaps) {
    // One text per row, naming how the scenario's sections were matched to that reference section.
    d.variables.push_back(text_variable("matched", {dimension},
                                        "appariement au scenario (same, interpolated, too_far, outside)", std::move(matched)));
    // gap is a double with the double fill value, so rows without a gap can be written as fill.
    d.variables.push_back({"gap",
                           {dimension},
                           {{"long_name", std::string("ecart de Pk entre les sections du scenario de part et d'autre")},
                            {"_FillValue", cf_fill_double}},
                           std::move(gaps)});
}

}  // namespace cli

// The pieces of a comparison's NetCDF dataset: the attributes of a letter's
// variable for the reference, the scenario and their difference.
#pragma once

#include <string>
#include <vector>

#include "cli/cf_dataset.hpp"

namespace cli {

enum class ComparedSide { reference, scenario, difference };

// The letter's attributes (cf_letter_attributes) for one side: the long name
// says which run, a difference keeps the unit but no standard name (it is
// not the quantity itself); with the fill value of the variable's type and
// `coordinates`.
std::vector<CfAttribute> compared_attributes(char letter, ComparedSide side, const std::string& coordinates);

// A variable of texts (matched, change) over `dimensions`.
CfVariable text_variable(const std::string& name, std::vector<std::string> dimensions, const std::string& long_name,
                         std::vector<std::string> values);

// `matched` and `gap` over `dimension`: how the scenario's sections are
// matched to each of the reference's, and the distance between the two
// around its Pk.
void add_matching_variables(CfDataset& d, const std::string& dimension, std::vector<std::string> matched,
                            std::vector<double> gaps);

}  // namespace cli

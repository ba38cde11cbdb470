// The places of time series: the name of a curve's column, and the section
// that serves a place, with the refusals of a place the run does not have.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/open_files.hpp"
#include "cli/values.hpp"

namespace cli {

// <letter>_<reach>_<pk>, <letter>_s<section> or <letter>_<name>.
std::string column_name(char letter, const Place& p);

// Two different places whose columns would have one name (a name chosen like
// the numbers of another place) are refused (status 2) before anything is read.
void check_columns(const std::vector<Place>& places);

// The reach of a section given by its number (the first reach that holds it),
// refused (status 1) when the network has no such section.
std::int32_t reach_of_section(const RunResultsFile& f, std::int32_t section);

// The section that serves a place in the network of `f`: the one given by
// number (the place then takes its reach and Pk), or the nearest to the Pk
// within the reach's range of Pk. Refused (status 1) when the network has no
// such reach, section or Pk.
struct ChosenSection {
    std::int32_t section = 0;
    float pk = 0.0f;
    double distance = 0.0;  // from the Pk asked
};
ChosenSection choose_section(const RunResultsFile& f, Place& place);

}  // namespace cli

// A profile may follow a path of several reaches, one after the other (a main
// stem made of reaches 1 then 3): its sections are those of each reach in the
// reach's own order, and each has its distance along the path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/json_writer.hpp"

namespace cli {

// The reaches of --reach, repeated or given as lists (1,3), in the order given.
// A reach given twice is refused: a path passes through a reach once.
std::vector<std::int32_t> parse_reaches(const std::vector<std::string>& items);

// The distance of each section from the path's first section: within a reach,
// the sum of the absolute Pk steps from section to section (a reach may run
// with Pk decreasing, or go back and forth); from the last section of one reach
// to the first of the next, nothing is added, as the two sections stand at the
// same junction of the network. `pks` holds the Pk of each reach's sections in
// the path's order; the result is flat, reach after reach.
std::vector<double> distances_along(const std::vector<std::vector<float>>& pks);

// In a document: "reach", or "reaches" along a path.
void write_reaches(JsonWriter& j, const std::vector<std::int32_t>& reaches);

// In a document, the sections of the rows (each with .section, .pk and
// .reach) and their Pk; along a path, each one's reach and distance.
template <class Row>
void write_path_sections(JsonWriter& j, const std::vector<Row>& rows, const std::vector<double>& distances,
                         bool along_path) {
    j.key("sections").begin_array();
    for (const Row& row : rows) j.integer(row.section);
    j.end_array();
    j.key("pk").begin_array();
    for (const Row& row : rows) j.value(row.pk);
    j.end_array();
    if (!along_path) return;
    j.key("section_reaches").begin_array();
    for (const Row& row : rows) j.integer(row.reach);
    j.end_array();
    j.key("distance").begin_array();
    for (const double d : distances) j.number(d);
    j.end_array();
}

}  // namespace cli

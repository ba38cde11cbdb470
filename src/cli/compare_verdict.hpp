// The words of a comparison: a place's change, the tolerance used, and the
// verdict of a column, as one French line and as a member of the document.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "analysis/compare_sections.hpp"
#include "analysis/compare_values.hpp"
#include "cli/compare_options.hpp"
#include "cli/json_writer.hpp"

namespace cli {

// "raised", "lowered", "unchanged": the values of the _change columns.
const char* change_word(analysis::Change c);
// "same", "interpolated", "too_far", "outside": the values of the matched column.
const char* matched_word(analysis::Matched m);

// {"amount": .., "relative": .., "from": "asked"|"default"|"none"}
void write_tolerance(JsonWriter& j, char letter, const LetterTolerance& t);

// The verdict's object; `place` writes the members that say where a place is.
void write_verdict(JsonWriter& j, const analysis::Verdict& v, const std::function<void(std::size_t, JsonWriter&)>& place);

// What the places of a verdict are, in French: section(s), date(s), lieu(x).
struct PlaceWords {
    const char* one;
    const char* many;
    bool feminine;
};
inline constexpr PlaceWords sections_words{"section", "sections", true};
inline constexpr PlaceWords dates_words{"date", "dates", true};
inline constexpr PlaceWords places_words{"lieu", "lieux", false};

// "verdict Z_max (tolerance 0.01 m) : 3 sections relevees, 1 section abaissee,
// 12 sections inchangees ; plus forte hausse +0.5 m au bief 1 Pk 300 ; ...". `unit` names what a place
// is; `where` says where place i is ("au bief 1 Pk 300").
std::string verdict_text(const std::string& column, char letter, const PlaceWords& unit, const analysis::Verdict& v,
                         const LetterTolerance& t, const std::function<std::string(std::size_t)>& where);

}  // namespace cli

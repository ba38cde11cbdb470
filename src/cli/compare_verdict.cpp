/*
 * Turns comparison results into words. change_word and matched_word map each enum value to the
 * fixed word of an output column. write_tolerance and write_verdict emit JSON objects through a
 * JsonWriter, and verdict_text builds the one-line French summary of a column. Where a place lies
 * is left to a function the caller passes, which gets the index of the largest rise or fall, so
 * sections, dates and places share the same code. An absolute tolerance takes its letter's unit,
 * and a relative one takes "%".
 */
#include "cli/compare_verdict.hpp"

#include "cli/numbers.hpp"
#include "words/letters.hpp"

namespace cli {

const char* change_word(analysis::Change c) {
    switch (c) {
        case analysis::Change::raised: return "raised";
        case analysis::Change::lowered: return "lowered";
        case analysis::Change::unchanged: return "unchanged";
    }
    // An enum value outside the listed cases falls out of the switch and gets an empty word.
    return "";
}

const char* matched_word(analysis::Matched m) {
    switch (m) {
        case analysis::Matched::same: return "same";
        case analysis::Matched::interpolated: return "interpolated";
        case analysis::Matched::too_far: return "too_far";
        case analysis::Matched::outside: return "outside";
    }
    return "";
}

void write_tolerance(JsonWriter& j, char letter, const LetterTolerance& t) {
    j.key("tolerance").begin_object();
    j.key("amount").number(t.tolerance.amount);
    j.key("unit");
    // The unit is written as JSON null when the tolerance is absolute and words::unit_of knows no
    // unit for the letter.
    if (t.tolerance.relative) {
        j.string("%");
    } else if (const std::optional<std::string> unit = words::unit_of(letter)) {
        j.string(*unit);
    } else {
        j.null();
    }
    // Any From value other than asked and by_default is written as "none".
    j.key("from").string(t.from == LetterTolerance::From::asked       ? "asked"
                         : t.from == LetterTolerance::From::by_default ? "default"
                                                                       : "none");
    j.end_object();
}

void write_verdict(JsonWriter& j, const analysis::Verdict& v, const std::function<void(std::size_t, JsonWriter&)>& place) {
    j.begin_object();
    j.key("compared").integer(static_cast<std::int64_t>(v.compared));
    j.key("raised").integer(static_cast<std::int64_t>(v.raised));
    j.key("lowered").integer(static_cast<std::int64_t>(v.lowered));
    j.key("unchanged").integer(static_cast<std::int64_t>(v.unchanged));
    j.key("missing").integer(static_cast<std::int64_t>(v.missing));
    // Writes the key first, then either null when there is no such change or an object holding the
    // difference and the place's members.
    const auto largest = [&](const char* key, const std::optional<analysis::Verdict::Largest>& x) {
        j.key(key);
        if (!x) {
            j.null();
            return;
        }
        j.begin_object();
        j.key("difference").number(x->difference);
        // `place` writes into the still-open object, so its members sit beside "difference".
        place(x->index, j);
        j.end_object();
    };
    largest("largest_rise", v.rise);
    largest("largest_fall", v.fall);
    j.end_object();
}

namespace {

// "3 sections relevees", "1 section relevee", "2 lieux releves".
std::string counted(std::size_t n, const PlaceWords& unit, const char* word) {
    // many is n > 1, so 0 and 1 both take the singular: 1 gives "1 section relevee", 3 gives "3
    // sections relevees", and places_words, not feminine, gives "2 lieux releves".
    const bool many = n > 1;
    return std::to_string(n) + " " + (many ? unit.many : unit.one) + " " + word + (unit.feminine ? "e" : "") +
           (many ? "s" : "");
}

}  // namespace

std::string verdict_text(const std::string& column, char letter, const PlaceWords& unit, const analysis::Verdict& v,
                         const LetterTolerance& t, const std::function<std::string(std::size_t)>& where) {
    const std::optional<std::string> u = words::unit_of(letter);
    // With no known unit the difference is written bare, with no trailing space.
    const std::string after_unit = u ? " " + *u : "";
    std::string line = "verdict " + column + " (tolerance " + tolerance_text(letter, t) + ") : " +
                       counted(v.raised, unit, "releve") + ", " + counted(v.lowered, unit, "abaisse") + ", " +
                       counted(v.unchanged, unit, "inchange");
    // The count of places without comparison appears only when it is above zero.
    if (v.missing > 0) line += ", " + std::to_string(v.missing) + " sans comparaison";
    // The rise gets an explicit "+" before double_text; the fall's difference is written by
    // double_text as it stands.
    line += v.rise ? " ; plus forte hausse +" + double_text(v.rise->difference) + after_unit + " " + where(v.rise->index)
                   : " ; aucune hausse";
    line += v.fall ? " ; plus forte baisse " + double_text(v.fall->difference) + after_unit + " " + where(v.fall->index)
                   : " ; aucune baisse";
    return line;
}

}  // namespace cli

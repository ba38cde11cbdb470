// The values of the options, read from their text: variable letters, places,
// hours, reach and section numbers, and the lines of a requests file. A value
// that cannot be read is a Failure with status 2 and a French message naming
// the option, or the line of the requests file.
//
// A number is written the usual way by hand: an optional sign, digits with at
// most one decimal point (at least one digit), an optional exponent; no
// blanks, no "inf", "nan" or hexadecimal. Reach and section numbers are digits
// only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// "Q,z" -> {'Q', 'Z'}: one letter per item, upper-cased; each letter once,
// in the order first given. Several --var options add up.
std::vector<char> parse_letters(const std::vector<std::string>& items);

// Where a curve is taken: the section of a reach nearest to a Pk, or a
// section given by its number (its reach and Pk are then the network's). A
// name, when given, names the place's columns instead of its numbers.
struct Place {
    std::int32_t reach = 0;
    float pk = 0.0f;  // as typed, read as the dialogue reads it, in single precision
    std::optional<std::int32_t> section;
    std::string label;
    bool operator==(const Place&) const = default;
};

// "1:6000", "2:-150.5", "1:6000=Pont-de-Ce", and as a French spreadsheet
// writes its cells: "1;6000,5", "1;6000;Pont-de-Ce". `source` names where
// the text comes from in a refusal: the option, or the line of a requests file.
Place parse_place(const std::string& text, const std::string& source = "--at");
// "145" or "145=Pont-de-Ce" (--section).
Place parse_section(const std::string& text, const std::string& source = "--section");
// A line of a series requests file: a place as above, or a section written
// "s145", "s145=Pont-de-Ce" or "s145;Pont-de-Ce".
Place parse_place_request(const std::string& text, const std::string& source);

// A name of a place is refused (status 2) when it is empty, holds a blank, a
// control character, one of , ; : = # " ' (separators and quotes of the
// syntaxes and of the tables), or is not UTF-8.
void check_label(std::string_view label, const std::string& source);
// A name given to two different places is refused (status 2): their columns
// would have one name. The same place given twice with its name is one place.
void check_labels_unique(const std::vector<Place>& places);

// A number of hours, as typed: single precision (profile dates, read as the
// dialogue reads them) or double (window ends).
float parse_hours_float(const std::string& option, const std::string& text);
double parse_hours_double(const std::string& option, const std::string& text);

std::int32_t parse_reach(const std::string& option, const std::string& text);

// Any other number of an option; `expected` says in French what it is
// ("une tolerance") for the refusal.
double parse_number(const std::string& option, const std::string& text, const std::string& expected);

// The requests of a --requests file, one per line: blanks around a request
// are dropped, `#` starts a comment, lines left empty are skipped, a UTF-8
// byte order mark at the start is skipped. Each with where it comes from
// ("places.txt ligne 3").
struct RequestText {
    std::string text;
    std::string source;
};
std::vector<RequestText> split_requests(std::string_view text, const std::string& name);
// The same read from a file ("-": standard input). A file that cannot be read
// is a Failure with status 3.
std::vector<RequestText> read_requests(const std::string& path);

// Hands each request to `take`; the requests it refuses (status 2) are told
// together, one line each (at most 20), in one Failure with status 2, so that
// a file is mended in one go.
void take_each(const std::vector<RequestText>& requests, const std::function<void(const RequestText&)>& take);

// A number as written by hand, or as a French spreadsheet writes it when
// `decimal_comma` is set (a comma or a point as the decimal mark); none when
// the text is not one, or is too large for a double.
std::optional<double> read_decimal(std::string_view text, bool decimal_comma);
// A text as a message shows it: control bytes, and every byte of a text that
// is not UTF-8, as \xNN.
std::string shown_text(std::string_view text);

// At most one value of an option given as a list.
std::optional<std::string> single(const std::string& option, const std::vector<std::string>& values,
                                  const std::string& command);

}  // namespace cli

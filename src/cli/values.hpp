// The values of the options, read from their text: variable letters, places
// REACH:PK, hours, reach numbers. A value that cannot be read is a Failure
// with status 2 and a French message naming the option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// "Q,z" -> {'Q', 'Z'}: one letter per item, upper-cased; each letter once,
// in the order first given. Several --var options add up.
std::vector<char> parse_letters(const std::vector<std::string>& items);

struct Place {
    std::int32_t reach = 0;
    float pk = 0.0f;  // as typed, read as the dialogue reads it, in single precision
    bool operator==(const Place&) const = default;
};
// "1:6000", "2:-150.5". `source` names where the text comes from in a
// refusal: the option, or the line of a requests file.
Place parse_place(const std::string& text, const std::string& source = "--at");

// A number of hours, as typed: single precision (profile dates, read as the
// dialogue reads them) or double (window ends).
float parse_hours_float(const std::string& option, const std::string& text);
double parse_hours_double(const std::string& option, const std::string& text);

std::int32_t parse_reach(const std::string& option, const std::string& text);

// The requests of a --requests file ("-": standard input), one per line:
// blanks around a request are dropped, `#` starts a comment, lines left empty
// are skipped. Each with where it comes from ("places.txt ligne 3"). A file
// that cannot be read is a Failure with status 3.
struct RequestText {
    std::string text;
    std::string source;
};
std::vector<RequestText> read_requests(const std::string& path);

// At most one value of an option given as a list.
std::optional<std::string> single(const std::string& option, const std::vector<std::string>& values,
                                  const std::string& command);

}  // namespace cli

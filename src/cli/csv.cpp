/*
 * Quotes CSV fields and holds CsvTable's out-of-line parts: field lets empty() place the
 * separator, then appends the text, quoted if needed.
 */
#include "cli/csv.hpp"

#include <algorithm>

namespace cli {

void append_csv_field(std::string& out, std::string_view field, char separator) {
    // The final '\0' ends the set read by find_first_of as a C string; it is not itself searched
    // for.
    const char special[] = {separator, '"', '\r', '\n', '\0'};
    if (field.find_first_of(special) == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        // A quote inside a quoted field is doubled: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void CsvTable::field(std::string_view text) {
    empty();
    std::string quoted;
    append_csv_field(quoted, text, separator_);
    buffer_.append(quoted);
}

void CsvTable::decimal_comma(char* begin, char* end) { std::replace(begin, end, '.', ','); }

}  // namespace cli

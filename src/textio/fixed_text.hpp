// Fixed-width character fields: blank-padded on the right, cut when too long.
#pragma once

#include <string>
#include <string_view>

namespace textio {

// The text put into a field of `width` characters.
inline std::string fixed(std::string_view text, std::size_t width) {
    std::string f(text.substr(0, width));
    f.resize(width, ' ');
    return f;
}

// The text of a field without its trailing blanks (leading blanks stay).
inline std::string trim_right(std::string_view field) {
    const auto end = field.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(field.substr(0, end + 1));
}

// The text without its leading and trailing blanks (a right-justified number, say).
inline std::string trim(std::string_view text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return std::string();
    return std::string(text.substr(begin, text.find_last_not_of(' ') - begin + 1));
}

}  // namespace textio

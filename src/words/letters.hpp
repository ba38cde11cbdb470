// A variable letter and its title in a message or a table.
#pragma once

#include <cstdint>
#include <string>

#include "results/variables.hpp"

namespace words {

// Itself when printable, "#code" otherwise: a damaged file may store any byte.
inline std::string letter_text(std::uint8_t letter) {
    if (letter > 32 && letter < 127) return std::string(1, static_cast<char>(letter));
    return "#" + std::to_string(letter);
}

// The title of a variable letter (Cotes, Debits...), empty for a letter
// without one.
inline const char* variable_title(std::uint8_t letter) {
    const results::Variable* v = results::variable_of(letter);
    return v != nullptr ? v->title : "";
}

}  // namespace words

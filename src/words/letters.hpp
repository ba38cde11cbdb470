// A variable letter and its title in a message or a table.
#pragma once

#include <cstdint>
#include <optional>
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

// The unit of a variable letter (Z "m", Q "m3/s", V "m/s"), none for a
// letter whose unit the run does not say: never a guessed one.
inline std::optional<std::string> unit_of(char letter) {
    switch (letter) {
    case 'Z': return "m";
    case 'Q': return "m3/s";
    case 'V': return "m/s";
    default: return std::nullopt;
    }
}

// The same as udunits and the CF conventions write it.
inline std::optional<std::string> cf_unit_of(char letter) {
    switch (letter) {
    case 'Z': return "m";
    case 'Q': return "m3 s-1";
    case 'V': return "m s-1";
    default: return std::nullopt;
    }
}

}  // namespace words

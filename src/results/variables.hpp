// The variables a results file can hold, by letter: each one's title and the
// headings of its column in the legacy tables.
#pragma once

#include <array>
#include <cstdint>

namespace results {

struct Variable {
    char letter;
    const char* title;           // Cotes, Debits...
    const char* series_heading;  // the column's heading after "*  Date   "
    const char* profile_heading; // the column's heading after "*   Pk   "
};

inline constexpr std::array<Variable, 7> variables = {{
    {'Z', "Cotes", "   Cotes   ", "      Cotes   "},
    {'Q', "Debits", "   Debits   ", "   Debits   "},
    {'V', "Vitesses", "  Vitesses   ", "  Vitesses   "},
    {'C', "Concentrations", " Concentrations ", "  Concentrations "},
    {'U', "V mineur", " V mineur ", "  V mineur "},
    {'W', "V moyen", " V moyen ", "  V moyen "},
    {'M', "Q moyen", " Q moyen ", "  Q moyen "},
}};

// The variable of a letter; none for a letter without a title.
constexpr const Variable* variable_of(std::uint8_t letter) {
    for (const Variable& v : variables)
        if (static_cast<std::uint8_t>(v.letter) == letter) return &v;
    return nullptr;
}

}  // namespace results

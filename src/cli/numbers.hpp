// The texts of numbers in the tables and documents of the command line: the
// shortest decimal that reads back as the same value, the same in CSV and JSON.
#pragma once

#include <cstddef>
#include <string>

namespace cli {

// Room for the longest text below.
inline constexpr std::size_t number_text_room = 32;

// A stored single-precision value, in its own shortest form (not that of its
// widening to double): 0.1f is "0.1". NaN and the infinities are "NaN", "inf"
// and "-inf". Writes into `out` (number_text_room bytes), returns the end.
char* put_value(char* out, float v);
// A date or other double (hours, volumes, distances), in its shortest form.
char* put_double(char* out, double v);

std::string value_text(float v);
std::string double_text(double v);

// Hours from seconds as stored: t / 3600 in double precision.
inline double hours_of(double seconds) { return seconds / 3600.0; }

}  // namespace cli

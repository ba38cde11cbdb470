/*
 * Formats numbers for the tables: NaN and the infinities are spelled here, and every other value
 * goes to std::to_chars with no format. That gives the shortest text reading back as the same
 * value of its own type.
 */
#include "cli/numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

namespace cli {

namespace {

template <class T>
char* put(char* out, T v) {
    if (std::isnan(v)) return static_cast<char*>(std::memcpy(out, "NaN", 3)) + 3;
    if (std::isinf(v)) {
        if (v < 0) return static_cast<char*>(std::memcpy(out, "-inf", 4)) + 4;
        return static_cast<char*>(std::memcpy(out, "inf", 3)) + 3;
    }
    return std::to_chars(out, out + number_text_room, v).ptr;
}

}  // namespace

char* put_value(char* out, float v) { return put(out, v); }
char* put_double(char* out, double v) { return put(out, v); }

std::string value_text(float v) {
    char buf[number_text_room];
    return std::string(buf, put_value(buf, v));
}

std::string double_text(double v) {
    char buf[number_text_room];
    return std::string(buf, put_double(buf, v));
}

}  // namespace cli

// Readers of the input fields: aN, i3, f10.0 and list-directed reals.
//
// A decimal value is converted straight to the nearest single real by the C
// library (never through a double, which could round twice). The conversion
// raises the floating-point flags that belong to it (overflow for 1e39,
// underflow for 1e-40) and they are left raised, as for any other computation.

#include "textio/fields_in.hpp"

#include <bit>
#include <cerrno>
#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace textio {

namespace {

constexpr const char* bad_integer = "Bad value during integer read";
constexpr const char* bad_float = "Bad value during floating point read";
constexpr const char* end_of_file = "End of file";

// The largest repeat count of a list-directed value.
constexpr std::uint32_t max_repeat = 200000000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ignoring_case(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lower(text[i]) != word[i]) return false;
    return true;
}

// Correctly rounded decimal to single real. The tool never leaves the "C"
// locale, so '.' is the decimal point. A result that overflows or underflows
// raises its floating-point flag, as the run's final note reports it, also
// where the C library only sets errno.
float decimal_to_float(const std::string& text) {
    const int saved_errno = errno;
    errno = 0;
    const float v = std::strtof(text.c_str(), nullptr);
    if (errno == ERANGE) {
        // The bits tell an infinity from a tiny value without a floating-point
        // comparison, which would raise the denormal flag on a subnormal.
        const bool infinite = (std::bit_cast<std::uint32_t>(v) & 0x7fffffffu) == 0x7f800000u;
        std::feraiseexcept((infinite ? FE_OVERFLOW : FE_UNDERFLOW) | FE_INEXACT);
    }
    errno = saved_errno;
    return v;
}

// A real value written without blanks: an optional sign, then either one of
// the words Inf, Infinity, NaN (any case), or digits with at most one decimal
// point and at least one digit, followed by an optional exponent: a letter
// E, D or Q (any case) and an optionally signed integer, or a sign directly
// followed by the exponent digits. Nothing when the text is not such a value.
std::optional<float> parse_real(std::string_view t) {
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';

    const std::string_view rest = t.substr(i);
    if (equals_ignoring_case(rest, "inf") || equals_ignoring_case(rest, "infinity"))
        return std::bit_cast<float>(negative ? 0xff800000u : 0x7f800000u);
    if (equals_ignoring_case(rest, "nan")) return std::bit_cast<float>(negative ? 0xffc00000u : 0x7fc00000u);

    std::string normal;
    if (negative) normal += '-';
    std::size_t mantissa_digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (is_digit(t[i])) {
            ++mantissa_digits;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        normal += t[i];
    }
    if (mantissa_digits == 0) return std::nullopt;

    if (i < t.size()) {
        const char c = lower(t[i]);
        if (c == 'e' || c == 'd' || c == 'q') {
            ++i;
            if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
                normal += 'e';
                normal += t[i++];
            } else {
                normal += "e+";
            }
        } else if (c == '+' || c == '-') {
            normal += 'e';
            normal += t[i++];
        } else {
            return std::nullopt;
        }
        const std::size_t exponent_start = i;
        for (; i < t.size() && is_digit(t[i]); ++i) normal += t[i];
        if (i == exponent_start || i != t.size()) return std::nullopt;
    }
    return decimal_to_float(normal);
}

// The f10.0 field once cut from its line: blanks are ignored, an empty field is zero.
ReadReason read_f10(std::string_view field, float& out) {
    std::string text;
    for (char c : field)
        if (c != ' ') text += c;
    if (text.empty()) {
        out = 0.0f;
        return std::nullopt;
    }
    const std::optional<float> v = parse_real(text);
    if (!v) return std::string(bad_float);
    out = *v;
    return std::nullopt;
}

// The first `width` characters of a line, cut before a comma.
std::string_view numeric_field(std::string_view line, std::size_t width) {
    std::string_view field = line.substr(0, width);
    return field.substr(0, field.find(','));
}

std::string list_reason(const char* pattern_head, std::size_t item) {
    return std::string(pattern_head) + std::to_string(item) + " of list input";
}

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

// Characters that end a list-directed value.
bool ends_value(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '/'; }

}  // namespace

ReadReason read_i3(std::string_view line, std::int32_t& out) {
    bool negative = false;
    bool seen_sign = false;
    bool seen_digit = false;
    std::int32_t value = 0;
    for (char c : numeric_field(line, 3)) {
        if (c == ' ') continue;
        if ((c == '+' || c == '-') && !seen_sign && !seen_digit) {
            seen_sign = true;
            negative = c == '-';
        } else if (is_digit(c)) {
            seen_digit = true;
            value = value * 10 + (c - '0');
        } else {
            return std::string(bad_integer);
        }
    }
    if (seen_sign && !seen_digit) return std::string(bad_integer);
    out = negative ? -value : value;
    return std::nullopt;
}

ReadReason read_f10_line(std::string_view line, float& out) { return read_f10(numeric_field(line, 10), out); }

ReadReason read_f10_field(std::string_view field, float& out) { return read_f10(field.substr(0, 10), out); }

ReadReason read_list_reals(LineSource& src, std::span<float> items) {
    std::string line;
    if (!src.next_line(line)) return std::string(end_of_file);
    std::size_t pos = 0;

    // Moves past blanks and tabs, and past line ends onto the next lines;
    // false at the end of the input.
    auto skip_blanks = [&]() {
        for (;;) {
            while (pos < line.size() && is_blank_or_tab(line[pos])) ++pos;
            if (pos < line.size()) return true;
            if (!src.next_line(line)) return false;
            pos = 0;
        }
    };

    const std::size_t n = items.size();
    std::size_t item = 0;  // the next item to receive a value
    while (item < n) {
        if (!skip_blanks()) return std::string(end_of_file);
        const char c = line[pos];
        if (c == '/') break;
        if (c == ',' || c == ';') {
            // A separator with no value before it: this item keeps its value.
            ++pos;
            ++item;
            continue;
        }

        const std::size_t start = pos;
        while (pos < line.size() && !ends_value(line[pos])) ++pos;
        std::string_view value(line.data() + start, pos - start);

        std::size_t count = 1;
        const std::size_t star = value.find('*');
        if (star != std::string_view::npos) {
            const std::string_view digits = value.substr(0, star);
            if (digits.empty()) return list_reason("Bad repeat count in item ", item + 1);
            std::uint32_t r = 0;
            bool overflow = false;
            for (char d : digits) {
                if (!is_digit(d)) return list_reason("Bad repeat count in item ", item + 1);
                if (!overflow) {
                    r = r * 10 + static_cast<std::uint32_t>(d - '0');
                    overflow = r > max_repeat;
                }
            }
            if (overflow) return list_reason("Repeat count overflow in item ", item + 1);
            if (r == 0) return list_reason("Zero repeat count in item ", item + 1);
            count = r;
            value.remove_prefix(star + 1);
        }

        if (value.empty()) {
            // r* alone: the next r items keep their values.
            item += count;
        } else {
            const std::optional<float> v = parse_real(value);
            if (!v) return list_reason("Bad real number in item ", item + 1);
            for (std::size_t k = 0; k < count && item < n; ++k) items[item++] = *v;
        }
        if (item >= n) break;

        // The separator after a value: blanks and line ends, then at most one comma.
        if (!skip_blanks()) return std::string(end_of_file);
        if (line[pos] == ',' || line[pos] == ';') ++pos;
    }
    return std::nullopt;
}

}  // namespace textio

// Writers of the output fields: iw, fw.d and the list-directed items and lines.
//
// Reals are rounded from their exact binary value with std::to_chars, which
// rounds correctly with ties to even. The floating-point status is taken
// before every conversion and put back afterwards, so that a write neither
// raises nor clears a status flag (the flags are reported at the end of the run).

#include "textio/fields_out.hpp"

#include "platform/platform.hpp"

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace textio {

namespace {

// Takes the floating-point status flags on entry and puts them back on exit.
class FpStatusKeeper {
public:
    FpStatusKeeper() : saved_(platform::fp_status()) {}
    ~FpStatusKeeper() { platform::fp_restore(saved_); }
    FpStatusKeeper(const FpStatusKeeper&) = delete;
    FpStatusKeeper& operator=(const FpStatusKeeper&) = delete;

private:
    std::uint32_t saved_;
};

// The parts of a real that the writers look at, taken from its bits only.
struct RealClass {
    bool negative;  // sign bit, also for zero and NaN
    bool nan;
    bool infinite;
    bool zero;
};

RealClass classify(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const std::uint64_t exponent = (bits >> 52) & 0x7ff;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    return RealClass{(bits >> 63) != 0, exponent == 0x7ff && fraction != 0, exponent == 0x7ff && fraction == 0,
                     exponent == 0 && fraction == 0};
}

double magnitude(double v) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) & ~(std::uint64_t{1} << 63));
}

std::string right_justify(std::string s, int w) {
    if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
    return s;
}

std::string asterisks(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

// NaN and the infinities in a field of width w.
std::string special_field(const RealClass& c, int w) {
    if (c.nan) return w >= 3 ? right_justify("NaN", w) : asterisks(w);
    if (c.negative) {
        if (w >= 9) return right_justify("-Infinity", w);
        if (w >= 4) return right_justify("-Inf", w);
        return asterisks(w);
    }
    if (w >= 8) return right_justify("Infinity", w);
    if (w >= 3) return right_justify("Inf", w);
    return asterisks(w);
}

// Sign, integer digits ("0" or empty when below 1) and decimals, laid out in
// w columns: the leading zero only when a column is left for it.
std::string place_fixed(bool negative, std::string_view integer_digits, std::string_view decimals, int w) {
    const bool below_one = integer_digits.empty() || integer_digits == "0";
    std::string body;
    if (negative) body += '-';
    if (!below_one) body += integer_digits;
    body += '.';
    body += decimals;
    if (static_cast<int>(body.size()) > w) return asterisks(w);
    if (below_one && static_cast<int>(body.size()) < w) body.insert(negative ? 1 : 0, 1, '0');
    return right_justify(std::move(body), w);
}

// The digits of |v| rounded to `significant` digits, and the decimal exponent
// of the rounded value (v = d.ddd x 10^exponent). v must be finite and not zero.
struct Significand {
    std::string digits;
    int exponent;
};

Significand round_significant(double v, int significant) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude(v), std::chars_format::scientific, significant - 1);
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = text.find('e');
    Significand s;
    s.digits.reserve(static_cast<std::size_t>(significant));
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') s.digits += text[i];
    int exponent = 0;
    std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
    s.exponent = text[e + 1] == '-' ? -exponent : exponent;
    return s;
}

// A list-directed real of `width` columns with `significant` digits: the
// fixed form f(width-tail).(significant-k) plus `tail` blanks for rounded
// magnitudes from 0.1 to below 10^significant and for zero, otherwise the
// exponent form with `exponent_digits` exponent digits.
std::string list_real(double v, int width, int significant, int tail, int exponent_digits) {
    const RealClass c = classify(v);
    if (c.nan || c.infinite) return special_field(c, width);
    const int fixed_width = width - tail;
    if (c.zero)
        return place_fixed(c.negative, "", std::string(static_cast<std::size_t>(significant - 1), '0'), fixed_width) +
               std::string(static_cast<std::size_t>(tail), ' ');

    const Significand s = round_significant(v, significant);
    if (s.exponent >= -1 && s.exponent < significant) {
        const std::size_t k = s.exponent >= 0 ? static_cast<std::size_t>(s.exponent + 1) : 0;
        const std::string_view digits = s.digits;
        return place_fixed(c.negative, digits.substr(0, k), digits.substr(k), fixed_width) +
               std::string(static_cast<std::size_t>(tail), ' ');
    }

    std::string out;
    if (c.negative) out += '-';
    out += s.digits[0];
    out += '.';
    out.append(s.digits, 1);
    out += 'E';
    out += s.exponent < 0 ? '-' : '+';
    std::string exponent = std::to_string(s.exponent < 0 ? -s.exponent : s.exponent);
    if (static_cast<int>(exponent.size()) < exponent_digits)
        exponent.insert(0, static_cast<std::size_t>(exponent_digits) - exponent.size(), '0');
    out += exponent;
    return right_justify(std::move(out), width);
}

}  // namespace

std::string fmt_i(std::int64_t value, int w) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) > w) return asterisks(w);
    return right_justify(std::move(digits), w);
}

std::string fmt_f(double value, int w, int d) {
    FpStatusKeeper keep;
    const RealClass c = classify(value);
    if (c.nan || c.infinite) return special_field(c, w);
    if (d < 0) d = 0;

    // Up to 309 integer digits, the point and d decimals.
    std::string buf(330 + static_cast<std::size_t>(d), '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude(value), std::chars_format::fixed, d);
    const std::string_view text(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
    const std::size_t point = text.find('.');
    const std::string_view integer_digits = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    return place_fixed(c.negative, integer_digits, decimals, w);
}

std::string fmt_list_int(std::int64_t value) { return right_justify(std::to_string(value), 11); }

std::string fmt_list_real4(float value) {
    FpStatusKeeper keep;
    return list_real(static_cast<double>(value), 16, 9, 4, 2);
}

std::string fmt_list_real8(double value) {
    FpStatusKeeper keep;
    return list_real(value, 25, 17, 5, 3);
}

void ListLine::separate(bool is_text) {
    if (!empty_ && !(is_text && last_was_text_)) line_ += ' ';
    empty_ = false;
    last_was_text_ = is_text;
}

ListLine& ListLine::text(std::string_view t) {
    separate(true);
    line_ += t;
    return *this;
}

ListLine& ListLine::integer(std::int64_t v) {
    separate(false);
    line_ += fmt_list_int(v);
    return *this;
}

ListLine& ListLine::real4(float v) {
    separate(false);
    line_ += fmt_list_real4(v);
    return *this;
}

ListLine& ListLine::real8(double v) {
    separate(false);
    line_ += fmt_list_real8(v);
    return *this;
}

}  // namespace textio

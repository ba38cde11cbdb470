// The text fields. The input is read as text: its lines go through the i3 and
// f10.0 readers and the list-directed reader of one and of two reals, both
// from a list of lines and from an input unit fed with the whole text. Each
// read gives a value or one of the defined reasons; i3 and f10.0 values are
// compared with a reading of the field rules, list reads through the unit with
// the same reads from the lines. The input is also taken as 8-byte bit
// patterns for the writers: every field has its exact width, and its text is
// compared with the C library's correctly rounded conversions.
#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "fuzz_common.hpp"
#include "textio/fields_in.hpp"
#include "textio/fields_out.hpp"

namespace {

using fuzz::violated;

fuzz::Console* console;

// ------------------------------------------------------------------ readers

const std::string bad_integer = "Bad value during integer read";
const std::string bad_float = "Bad value during floating point read";
const std::string end_of_file = "End of file";

// Lines as an input stream splits them: at a line feed, a carriage return or both.
std::vector<std::string> split_lines(const std::string& text) {
    // Each line feed or carriage return closes the current line, even when it is empty. For
    // example "a\r\nb\rc" gives "a", "b", "c", and "\n\n" gives two empty lines.
    std::vector<std::string> lines;
    std::string cur;
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            open = false;
            // A carriage return directly followed by a line feed counts as one break, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
            open = true;
        }
    }
    // Characters after the last break still form a line, but a trailing break adds no empty line,
    // so "a\n" and "a" both give just "a".
    if (open) lines.push_back(cur);
    return lines;
}

// Only spaces are dropped, so " 1 2" reads as "12", while tabs stay and make the field fail the
// digit checks.
std::string without_blanks(std::string_view field) {
    std::string t;
    for (char c : field)
        if (c != ' ') t += c;
    return t;
}

// The field of a numeric read from a line: `width` characters, cut at a comma.
std::string_view line_field(std::string_view line, std::size_t width) {
    // For example, line "12,45" with width 3 gives "12". A line shorter than `width` gives the
    // whole line.
    std::string_view f = line.substr(0, width);
    const std::size_t comma = f.find(',');
    return comma == std::string_view::npos ? f : f.substr(0, comma);
}

// `value` has meaning only when `ok` is true.
struct I3 {
    bool ok;
    std::int32_t value;
};

// Traces: " -5" becomes "-5", which is a sign plus digits, giving -5. A blank field or "," gives
// ok with value 0. "+" alone and "1-2" are refused.
I3 i3_rule(std::string_view line) {
    const std::string t = without_blanks(line_field(line, 3));
    std::size_t i = 0;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) i = 1;
    // At least one digit must follow the optional sign.
    if (t.size() > i && t.find_first_not_of("0123456789", i) == std::string::npos)
        return {true, (t[0] == '-' ? -1 : 1) * std::atoi(t.c_str() + i)};
    return {t.empty(), 0};
}

// An empty string is not digits, so an exponent letter or sign must be followed by at least one
// digit.
bool is_digits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// Only `s` is lowered, so `word` must be given in lower case.
bool same_word(std::string_view s, std::string_view word) {
    if (s.size() != word.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
    return true;
}

// A real as the f10.0 rules accept it (blanks already taken out); nothing when it is not one.
std::optional<float> real_rule(const std::string& t) {
    // A field that is empty after blanks are removed reads as zero.
    if (t.empty()) return 0.0f;
    std::string_view s = t;
    std::string sign;
    if (s[0] == '+' || s[0] == '-') {
        if (s[0] == '-') sign = "-";
        s.remove_prefix(1);
    }
    // The sign applies to infinities. NaN ignores it.
    if (same_word(s, "inf") || same_word(s, "infinity")) return sign.empty() ? INFINITY : -INFINITY;
    if (same_word(s, "nan")) return NAN;
    // Mantissa: the longest run of digits and points, holding one point at most and a digit.
    const std::size_t mantissa_end = std::min(s.find_first_not_of("0123456789."), s.size());
    const std::string_view mantissa = s.substr(0, mantissa_end);
    const std::size_t points = static_cast<std::size_t>(std::count(mantissa.begin(), mantissa.end(), '.'));
    // A mantissa may not consist only of points or be empty. For example "." has one character and
    // one point, so it is refused, while "5." and ".5" pass.
    if (points > 1 || mantissa.size() == points) return std::nullopt;
    std::string_view rest = s.substr(mantissa_end);
    std::string exponent;
    if (!rest.empty()) {
        // The exponent letter is optional when a sign follows directly, so "1.5-3" means 1.5e-3.
        // Any other character after the mantissa refuses the field.
        if (std::string_view("eEdDqQ").find(rest[0]) != std::string_view::npos) rest.remove_prefix(1);
        else if (rest[0] != '+' && rest[0] != '-') return std::nullopt;
        std::string exp_sign = "+";
        if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
            exp_sign = std::string(1, rest[0]);
            rest.remove_prefix(1);
        }
        if (!is_digits(rest)) return std::nullopt;
        // The exponent is rebuilt in C syntax, so "1.5D2" reaches strtof as "1.5e+2".
        exponent = "e" + exp_sign + std::string(rest);
    }
    // strtof rounds to the nearest float, and "-0" gives negative zero, so sign and rounding
    // follow the C library.
    return std::strtof((sign + std::string(mantissa) + exponent).c_str(), nullptr);
}

// Bits are compared, so +0 and -0 differ, while any NaN matches any other NaN whatever its
// payload.
bool same_float(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) || (std::isnan(a) && std::isnan(b)); }

// The reader must refuse exactly the fields the rule refuses, and only with bad_float. When it
// accepts, its value must have the rule's bits.
void check_f10(const textio::ReadReason& reason, float got, std::string_view field, const std::string& what) {
    const std::optional<float> want = real_rule(without_blanks(field));
    if (reason) {
        FUZZ_CHECK(*reason == bad_float, what + ": undefined reason [" + *reason + "]");
        FUZZ_CHECK(!want, what + ": [" + std::string(field) + "] refused");
    } else {
        FUZZ_CHECK(want.has_value(), what + ": [" + std::string(field) + "] accepted");
        FUZZ_CHECK(same_float(got, *want), what + ": [" + std::string(field) + "] read as " + std::to_string(got));
    }
}

// Holds the vector by reference, so the vector must outlive the source. next_ counts lines already
// handed out and is never reset.
class Lines : public textio::LineSource {
public:
    explicit Lines(const std::vector<std::string>& lines) : lines_(lines) {}
    bool next_line(std::string& line) override {
        if (next_ == lines_.size()) return false;
        line = lines_[next_++];
        return true;
    }

private:
    const std::vector<std::string>& lines_;
    std::size_t next_ = 0;
};

// For `items` 2, "Bad real number in item 2 of list input" is accepted, but "item 3" is not. The
// only other accepted reason is end of file.
bool defined_list_reason(const std::string& r, std::size_t items) {
    if (r == end_of_file) return true;
    for (const char* head : {"Bad real number in item ", "Bad repeat count in item ", "Zero repeat count in item ",
                             "Repeat count overflow in item "})
        for (std::size_t n = 1; n <= items; ++n)
            if (r == head + std::to_string(n) + " of list input") return true;
    return false;
}

void check_readers(const std::string& text) {
    const std::vector<std::string> lines = split_lines(text);
    {
        // Unit 5 is fed the whole text, and its lines must match split_lines one for one, with the
        // same count.
        textio::InUnit in(5, "stdin", platform::invalid_handle, false);
        in.feed(text);
        std::string line;
        std::size_t k = 0;
        while (in.next_line(line)) {
            // The bound is tested first, so an extra line from the unit fails the check without
            // indexing past the vector.
            FUZZ_CHECK(k < lines.size() && line == lines[k], "input unit splits line " + std::to_string(k + 1) + " differently");
            ++k;
        }
        FUZZ_CHECK(k == lines.size(), "input unit finds " + std::to_string(k) + " lines");
    }

    // At most the first eight lines are read, which keeps each input's cost bounded.
    for (std::size_t k = 0; k < lines.size() && k < 8; ++k) {
        const std::string& line = lines[k];
        std::int32_t i = -777;
        const textio::ReadReason ri = textio::read_i3(line, i);
        const I3 want = i3_rule(line);
        if (ri) {
            FUZZ_CHECK(*ri == bad_integer, "i3: undefined reason [" + *ri + "]");
            FUZZ_CHECK(!want.ok, "i3: [" + line + "] refused");
        } else {
            FUZZ_CHECK(want.ok && i == want.value, "i3: [" + line + "] read as " + std::to_string(i));
            // Three columns hold at most "999" or "-99".
            FUZZ_CHECK(i >= -99 && i <= 999, "i3: value out of three columns");
        }
        float f = -777.0f;
        const textio::ReadReason rf = textio::read_f10_line(line, f);
        // The line reader cuts the field at a comma, while the field reader takes the first ten
        // characters whole. So "1,5" reads as 1 from a line but is refused as a field, because the
        // comma fails the mantissa rule.
        check_f10(rf, f, line_field(line, 10), "f10.0 from a line");
        float g = -777.0f;
        const textio::ReadReason rg = textio::read_f10_field(line, g);
        check_f10(rg, g, std::string_view(line).substr(0, 10), "f10.0 from a field");
    }

    // The same text is read as one real and then as two reals.
    for (std::size_t items = 1; items <= 2; ++items) {
        std::vector<float> direct(items, -777.0f);
        Lines src(lines);
        const textio::ReadReason r = textio::read_list_reals(src, direct);
        if (r) FUZZ_CHECK(defined_list_reason(*r, items), "list read of " + std::to_string(items) + ": undefined reason [" + *r + "]");

        textio::InUnit in(5, "stdin", platform::invalid_handle, false);
        in.feed(text);
        std::vector<float> through_unit(items, -777.0f);
        // The unit reports failure by throwing Ending, whereas the line-source read returns a
        // reason. The two must agree on success, on the reason, and on unit 5 named "stdin".
        try {
            in.read_list(through_unit);
            FUZZ_CHECK(!r, "list read through the unit succeeds, from the lines: " + r.value_or(""));
        } catch (const textio::Ending& e) {
            FUZZ_CHECK(e.kind == textio::Ending::Kind::io_failure && e.unit == 5 && e.file == "stdin",
                  "list read through the unit ends as " + fuzz::describe(e));
            FUZZ_CHECK(r && *r == e.reason, "list read through the unit fails with [" + e.reason + "], from the lines: " + r.value_or("(value)"));
        }
        // Values are compared only when both reads succeeded.
        if (!r)
            for (std::size_t k = 0; k < items; ++k)
                FUZZ_CHECK(same_float(direct[k], through_unit[k]), "list read through the unit gives another value");
    }
}

// ------------------------------------------------------------------ writers

std::string right(std::string s, int w) {
    // Pads on the left to `w` columns. A longer string is returned whole.
    if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
    return s;
}

// A field too narrow for its value is filled with `w` asterisks.
std::string stars(int w) { return std::string(static_cast<std::size_t>(w), '*'); }

// Each spelling needs its own width: NaN and Inf need 3, -Inf 4, Infinity 8, -Infinity 9. For
// example +inf in 5 columns gives "  Inf", in 2 columns "**".
std::string special(double v, int w) {
    if (std::isnan(v)) return w >= 3 ? right("NaN", w) : stars(w);
    if (std::signbit(v)) return w >= 9 ? right("-Infinity", w) : w >= 4 ? right("-Inf", w) : stars(w);
    return w >= 8 ? right("Infinity", w) : w >= 3 ? right("Inf", w) : stars(w);
}

std::string fixed_field(double v, int w, int d) {
    if (!std::isfinite(v)) return special(v, w);
    // The largest double has 309 digits before the point, so 400 + d bytes hold any value with d
    // decimals plus the terminator.
    std::vector<char> buf(400 + static_cast<std::size_t>(d));
    // '#' keeps the point even when d is 0, giving "5." for 5. The magnitude is formatted, and the
    // sign is added below from signbit, so -0.0 prints with "-".
    std::snprintf(buf.data(), buf.size(), "%#.*f", d, std::fabs(v));
    const std::string s = buf.data();
    const std::size_t point = s.find('.');
    const std::string whole = s.substr(0, point);
    const bool below_one = whole == "0";
    std::string body = std::string(std::signbit(v) ? "-" : "") + (below_one ? "" : whole) + s.substr(point);
    // The leading zero is dropped first and restored only if it fits. For v=0.5 and d=2, the body
    // ".50" becomes "0.50" in width 4 and stays ".50" in width 3. For -0.5 in width 4, "-.50"
    // already fills the field.
    if (static_cast<int>(body.size()) > w) return stars(w);
    if (below_one && static_cast<int>(body.size()) < w) body.insert(std::signbit(v) ? 1 : 0, "0");
    return right(body, w);
}

std::string list_field(double v, int width, int significant, int tail, int exponent_digits) {
    if (!std::isfinite(v)) return special(v, width);
    const std::string blanks(static_cast<std::size_t>(tail), ' ');
    // Zero has no exponent, so it is written fixed with significant-1 decimals, followed by the
    // tail blanks.
    if (v == 0.0) return fixed_field(v, width - tail, significant - 1) + blanks;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
    const std::string s = buf;
    const std::size_t e = s.find('e');
    // The exponent comes from the rounded mantissa. For example 9.9999999999 with 9 significant
    // digits rounds to 1.00000000e+01, which gives exponent 1.
    const int exponent = std::atoi(s.c_str() + e + 1);
    // Exponents -1 through significant-1 are written fixed with significant-k decimals. For
    // example 123.456 as a single has exponent 2 and k 3, which gives fixed_field(v, 12, 6), that
    // is "  123.456000", plus four blanks.
    if (exponent >= -1 && exponent < significant) {
        const int k = exponent >= 0 ? exponent + 1 : 0;
        return fixed_field(v, width - tail, significant - k) + blanks;
    }
    std::string digits = std::to_string(std::abs(exponent));
    // The exponent is zero-padded to exponent_digits: E+05 for singles, E+005 for doubles.
    digits.insert(0, static_cast<std::size_t>(std::max(0, exponent_digits - static_cast<int>(digits.size()))), '0');
    // The exponent form fills the whole width and has no tail. For example 1e20 as a single gives
    // "  1.00000000E+20".
    return right(std::string(std::signbit(v) ? "-" : "") + s.substr(0, e) + "E" + (exponent < 0 ? "-" : "+") + digits, width);
}

// The width is checked separately from the text, so a wrong-width result is reported as such even
// when the expected text is also wrong.
void same(const std::string& got, const std::string& want, std::size_t width, const std::string& what) {
    FUZZ_CHECK(got.size() == width, what + ": [" + got + "] is not " + std::to_string(width) + " columns");
    FUZZ_CHECK(got == want, what + ": [" + got + "], expected [" + want + "]");
}

void check_writers(std::uint64_t bits) {
    // All eight bytes serve as an int64 and as a double. The low 32 bits serve as an int32 and as
    // a float.
    const auto i64 = static_cast<std::int64_t>(bits);
    const auto i32 = static_cast<std::int32_t>(bits);
    const double d = std::bit_cast<double>(bits);
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));

    // i64 % 1000 lies in -999..999, so short values are exercised as well. Any value needing more
    // than three characters, such as -100, expects "***".
    for (std::int64_t v : {i64, static_cast<std::int64_t>(i32), i64 % 1000}) {
        const std::string digits = std::to_string(v);
        same(textio::fmt_i(v, 3), digits.size() > 3 ? "***" : right(digits, 3), 3, "i3 of " + digits);
    }
    // Eleven columns hold any int32, including "-2147483648".
    same(textio::fmt_list_int(i32), right(std::to_string(i32), 11), 11, "list integer");

    // Each pair is a width and a number of decimals.
    static constexpr int forms[][2] = {{9, 2}, {10, 3}, {11, 4}, {15, 0}};
    for (const auto& [w, dd] : forms) {
        // i32 / 64.0 is exact, and these multiples of 1/64 often end in a 5 beyond the kept
        // decimals. For example 8/64 = 0.125 at 2 decimals sits exactly on a tie.
        for (double v : {d, static_cast<double>(f), static_cast<double>(i32) / 64.0}) {
            char what[80];
            // %a names the value exactly in the failure message.
            std::snprintf(what, sizeof what, "f%d.%d of %a", w, dd, v);
            same(textio::fmt_f(v, w, dd), fixed_field(v, w, dd), static_cast<std::size_t>(w), what);
        }
    }

    const std::string l4 = textio::fmt_list_real4(f);
    same(l4, list_field(f, 16, 9, 4, 2), 16, "list single real " + std::to_string(f));
    // Nine significant digits always suffice to bring a float back through strtof, so a finite
    // single must read back to the same bits.
    if (std::isfinite(f))
        FUZZ_CHECK(std::bit_cast<std::uint32_t>(std::strtof(l4.c_str(), nullptr)) == std::bit_cast<std::uint32_t>(f),
              "list single real does not read back: [" + l4 + "]");
    const std::string l8 = textio::fmt_list_real8(d);
    same(l8, list_field(d, 25, 17, 5, 3), 25, "list double real");
    // Seventeen significant digits do the same for a double, compared against the original 64
    // bits.
    if (std::isfinite(d))
        FUZZ_CHECK(std::bit_cast<std::uint64_t>(std::strtod(l8.c_str(), nullptr)) == bits,
              "list double real does not read back: [" + l8 + "]");

    const std::string line = textio::ListLine().real4(f).real8(d).integer(i32).text("ab").text("c").str();
    // Each item is preceded by one blank, except that consecutive text items are joined directly,
    // so "ab" and "c" become " abc".
    FUZZ_CHECK(line == " " + l4 + " " + l8 + " " + textio::fmt_list_int(i32) + " abc", "list line: [" + line + "]");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Runs once per process, and the same console serves every input.
    console = new fuzz::Console;
    console->capture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        check_readers(std::string(reinterpret_cast<const char*>(data), size));
        // The bytes are taken in 8-byte chunks, and the last chunk is zero-padded. For example, 11
        // bytes give chunks at 0 and 8, the second having three bytes and five zeros.
        for (std::size_t at = 0; at < size; at += 8) {
            std::uint8_t b[8] = {};
            std::memcpy(b, data + at, std::min<std::size_t>(8, size - at));
            check_writers(fuzz::load<std::uint64_t>(b));
        }
    } catch (const textio::Ending& e) {
        violated("unexpected ending: " + fuzz::describe(e));
    } catch (const std::exception& e) {
        violated(std::string("exception ") + e.what());
    }
    // Output is drained so that the next input starts with nothing captured.
    console->take_out();
    console->take_err();
    return 0;
}

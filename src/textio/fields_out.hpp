// Writers of the fixed-form output fields and of list-directed lines.
// Pure functions: they return the characters of a field or of a line body,
// without any line end. None of them changes the floating-point status flags.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace textio {

// iw: the integer right-justified in w columns, or w asterisks when it does not fit.
std::string fmt_i(std::int64_t value, int w);

// fw.d: the real rounded from its exact binary value to d decimals (ties to even),
// right-justified in w columns; asterisks, NaN, Infinity / Inf as the rules say.
// A single real is passed widened to double, which is exact.
std::string fmt_f(double value, int w, int d);

// List-directed items, without the blank that separates them from the previous item.
std::string fmt_list_int(std::int64_t value);  // 11 columns
std::string fmt_list_real4(float value);       // 16 columns, 9 significant digits
std::string fmt_list_real8(double value);      // 25 columns, 17 significant digits

// A list-directed line: one leading blank, one blank between two items except
// between two text items, which touch. str() is the line without its line end.
class ListLine {
public:
    ListLine& text(std::string_view t);
    ListLine& integer(std::int64_t v);
    ListLine& real4(float v);
    ListLine& real8(double v);
    const std::string& str() const { return line_; }

private:
    void separate(bool is_text);
    std::string line_ = " ";
    bool empty_ = true;
    bool last_was_text_ = false;
};

}  // namespace textio

// Helpers of the text field tests.
#pragma once

#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "textio/fields_in.hpp"

namespace textio_test {

// A line source over fixed lines that counts the lines handed out.
class Lines : public textio::LineSource {
public:
    explicit Lines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool next_line(std::string& line) override {
        if (taken_ == lines_.size()) return false;
        line = lines_[taken_++];
        return true;
    }
    std::size_t taken() const { return taken_; }

private:
    std::vector<std::string> lines_;
    std::size_t taken_ = 0;
};

// The shortest decimal text that reads back as v.
inline std::string show(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The value that list items hold before a read, shown as "kept" when a read leaves it.
inline constexpr float kept_value = -777.0f;

// A list-directed read of n items from the lines, shown as the item values
// and the number of lines used ("0 kept | 1 line"), or as "error: <reason>".
inline std::string list_read(std::vector<std::string> lines, std::size_t n) {
    Lines src(std::move(lines));
    std::vector<float> items(n, kept_value);
    if (auto reason = textio::read_list_reals(src, items)) return "error: " + *reason;
    std::string out;
    for (float v : items) out += (v == kept_value ? std::string("kept") : show(v)) + ' ';
    out += "| " + std::to_string(src.taken()) + (src.taken() == 1 ? " line" : " lines");
    return out;
}

inline std::string i3_read(std::string_view line) {
    std::int32_t v = -777;
    if (auto reason = textio::read_i3(line, v)) return "error: " + *reason;
    return std::to_string(v);
}

inline std::string f10_read(std::string_view line) {
    float v = kept_value;
    if (auto reason = textio::read_f10_line(line, v)) return "error: " + *reason;
    return show(v);
}

}  // namespace textio_test

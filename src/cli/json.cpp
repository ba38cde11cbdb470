#include "cli/json.hpp"

#include <cmath>

#include "cli/numbers.hpp"

namespace cli {

namespace {

constexpr char mark = '\0';
// The mark as the dump writes it at the start of a string.
constexpr std::string_view dumped_mark = "\"\\u0000";

template <class T>
Json number_json(T v) {
    if (!std::isfinite(v)) return Json(nullptr);
    char buf[number_text_room + 1];
    buf[0] = mark;
    char* end = std::is_same_v<T, float> ? put_value(buf + 1, static_cast<float>(v)) : put_double(buf + 1, v);
    return Json(std::string(buf, end));
}

}  // namespace

Json json_value(float v) { return number_json(v); }
Json json_number(double v) { return number_json(v); }

Json json_text(std::string_view s) {
    std::string t;
    t.reserve(s.size());
    for (char c : s) {
        if (c == mark) {
            t += "\xEF\xBF\xBD";
        } else {
            t += c;
        }
    }
    return Json(std::move(t));
}

std::string dump(const Json& document) {
    const std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace);
    // Inside a string a quote is always escaped, so an unescaped quote followed
    // by the escaped mark starts a number's text, which runs to the next quote.
    std::string out;
    out.reserve(text.size() + 1);
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(dumped_mark, from);
        if (at == std::string::npos) break;
        out.append(text, from, at - from);
        const std::size_t begin = at + dumped_mark.size();
        const std::size_t end = text.find('"', begin);
        out.append(text, begin, end - begin);
        from = end + 1;
    }
    out.append(text, from, std::string::npos);
    out += '\n';
    return out;
}

}  // namespace cli

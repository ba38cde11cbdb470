#include "run/text_lines.hpp"

namespace run {

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(i));
            break;
        }
        lines.emplace_back(text.substr(i, end - i));
        i = end + 1;
        if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
    }
    return lines;
}

std::optional<std::vector<std::string>> read_lines(const std::string& path, platform::Error& error) {
    const platform::Handle h = platform::open_read(path, error);
    if (h == platform::invalid_handle) return std::nullopt;
    auto lines = read_lines(h, error);
    platform::Error ignored;
    platform::close(h, ignored);
    return lines;
}

std::optional<std::vector<std::string>> read_lines(platform::Handle h, platform::Error& error) {
    std::string text;
    char buf[65536];
    for (;;) {
        std::string why;
        const std::int64_t n = platform::read_next(h, buf, sizeof buf, why);
        if (n < 0) {
            error = platform::Error{platform::ErrorKind::other, std::move(why)};
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    return split_lines(text);
}

}  // namespace run

/*
 * Splits a text into lines at LF, CR or CR LF, and reads a whole file or open stream into such
 * lines. The path form opens the file, hands the handle to the stream form and always closes it,
 * ignoring close errors. The stream form gathers every chunk before splitting, so a failed read
 * returns no lines at all.
 */
#include "run/text_lines.hpp"

namespace run {

std::vector<std::string_view> line_views(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        // CR LF counts as one line end: "a\r\nb" gives a and b, while "a\n" gives only a, since
        // the emptied text ends the loop.
        text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    return lines;
}

std::vector<std::string> split_lines(std::string_view text) {
    const std::vector<std::string_view> views = line_views(text);
    return std::vector<std::string>(views.begin(), views.end());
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

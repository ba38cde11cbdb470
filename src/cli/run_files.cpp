#include "cli/run_files.hpp"

#include <filesystem>
#include <system_error>

#include "cli/failure.hpp"
#include "driver/discovery.hpp"
#include "platform/platform.hpp"
#include "textio/fixed_text.hpp"

namespace cli {

namespace {

bool is_separator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/';
#endif
}

}  // namespace

std::optional<std::vector<std::string>> read_lines(const std::string& path, std::string& error) {
    const platform::Handle h = platform::open_read(path, error);
    if (h == platform::invalid_handle) return std::nullopt;
    auto lines = read_lines(h, error);
    std::string ignored;
    platform::close(h, ignored);
    return lines;
}

std::optional<std::vector<std::string>> read_lines(platform::Handle h, std::string& error) {
    std::string text;
    char buf[65536];
    for (;;) {
        const std::int64_t n = platform::read_next(h, buf, sizeof buf, error);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string::npos) {
            lines.push_back(text.substr(i));
            break;
        }
        lines.push_back(text.substr(i, end - i));
        i = end + 1;
        if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
    }
    return lines;
}

std::string RunFiles::path_of(const std::string& name) const {
    if (std::filesystem::path(name).has_root_path()) return name;
    return folder + name;
}

bool RunFiles::separate_concentrations() const {
    if (!cct_name) return false;
    if (!bin_name) return true;
    std::error_code ignored;
    return !std::filesystem::equivalent(bin_path(), cct_path(), ignored) && bin_path() != cct_path();
}

RunFiles find_run(const std::string& base) {
    RunFiles run;
    run.base = base;
    std::size_t cut = base.size();
    while (cut > 0 && !is_separator(base[cut - 1])) --cut;
    run.folder = base.substr(0, cut);
    run.index = base + ".REP";
    std::string error;
    const auto lines = read_lines(run.index, error);
    if (!lines) throw RunFileUnreadable(run.index, error);
    // The last matching line names the file: columns 5 on, without trailing blanks.
    for (const std::string& line : *lines) {
        const auto named = driver::index_line(line);
        if (!named) continue;
        (named->concentrations ? run.cct_name : run.bin_name) = std::string(named->name);
    }
    if (run.bin_name && run.bin_name->empty()) run.bin_name.reset();
    if (run.cct_name && run.cct_name->empty()) run.cct_name.reset();
    return run;
}

std::optional<std::string> results_path(const RunFiles& run, char letter) {
    if (letter == 'C') return run.cct_name ? std::optional(run.cct_path()) : std::nullopt;
    return run.bin_name ? std::optional(run.bin_path()) : std::nullopt;
}

std::optional<float> last_simulated_minutes(const RunFiles& run) {
    std::string error;
    const auto lines = read_lines(run.path_of(std::string(driver::final_state_file)), error);
    if (!lines) return std::nullopt;
    for (std::size_t i = 1; i < lines->size(); ++i) {
        const std::string line = textio::fixed((*lines)[i], 80);
        if (!driver::is_last_date_line(line)) continue;
        float minutes = 0.0f;
        if (driver::read_last_date(line, minutes)) return std::nullopt;
        return minutes;
    }
    return std::nullopt;
}

}  // namespace cli

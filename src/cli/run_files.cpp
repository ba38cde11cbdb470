/*
 * Finds a run's files from its base name. The index is the base plus ".REP"; its BIN and CCT lines
 * name the results files, and those names are resolved against the base's folder unless they carry
 * a root. read_lines by path opens, reads and closes a file; the handle overload reads everything
 * and splits it into lines. find_run throws when the index cannot be read, while files_of_run and
 * last_simulated_minutes return what they can.
 */
#include "cli/run_files.hpp"

#include <filesystem>
#include <system_error>

#include "cli/failure.hpp"
#include "cli/system_error_text.hpp"
#include "driver/discovery.hpp"
#include "platform/platform.hpp"
#include "textio/fixed_text.hpp"

namespace cli {

namespace {

bool is_separator(char c) {
#ifdef _WIN32
    // On Windows a drive colon also ends the folder, so "C:calc" gives the folder "C:".
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/';
#endif
}

// The folder of BASE, with its separator ("" for the current directory).
std::string folder_of(const std::string& base) {
    // Walks back to the last separator and keeps it: "runs/calc" gives "runs/", and "calc" gives
    // "".
    std::size_t cut = base.size();
    while (cut > 0 && !is_separator(base[cut - 1])) --cut;
    return base.substr(0, cut);
}

struct NamedFile {
    bool concentrations;
    std::string name;
};

// The files named on the BIN and CCT lines of an index, in its order.
std::vector<NamedFile> named_files(const std::vector<std::string>& lines) {
    std::vector<NamedFile> named;
    for (const std::string& line : lines) {
        if (const auto n = driver::index_line(line)) named.push_back({n->concentrations, std::string(n->name)});
    }
    return named;
}

constexpr std::string_view index_suffix = ".REP";

}  // namespace

std::optional<std::vector<std::string>> read_lines(const std::string& path, std::string& error) {
    platform::Error failed;
    const platform::Handle h = platform::open_read(path, failed);
    if (h == platform::invalid_handle) {
        error = french_text(failed);
        return std::nullopt;
    }
    // The handle is closed whether or not reading succeeded.
    auto lines = read_lines(h, error);
    platform::close(h, failed);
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
    // Lines end at CR, LF or CRLF, so "a\r\nb\n" gives "a" and "b". A trailing line end adds no
    // empty last line, and an empty file gives no lines.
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
    // When equivalent fails, for instance on a missing file, the error is dropped and it answers
    // false. The two paths must then also differ as strings for the files to count as separate.
    return !std::filesystem::equivalent(bin_path(), cct_path(), ignored) && bin_path() != cct_path();
}

std::string base_of(const std::string& given) {
    // The suffix is stripped only when the given name exists and given+".REP" does not: "calc.REP"
    // becomes "calc" unless "calc.REP.REP" exists.
    if (!given.ends_with(index_suffix)) return given;
    const std::string index_of_given = given + std::string(index_suffix);
    if (platform::kind_of(given) == platform::NameKind::none ||
        platform::kind_of(index_of_given) != platform::NameKind::none)
        return given;
    return given.substr(0, given.size() - index_suffix.size());
}

std::vector<std::string> files_of_run(const std::string& base) {
    RunFiles run;
    run.folder = folder_of(base);
    // The index and the final state file are listed even when the index cannot be read; a read
    // error only leaves out the named files.
    std::vector<std::string> files{base + std::string(index_suffix), run.path_of(std::string(driver::final_state_file))};
    std::string ignored;
    if (const auto lines = read_lines(files.front(), ignored)) {
        for (const NamedFile& f : named_files(*lines)) {
            if (!f.name.empty()) files.push_back(run.path_of(f.name));
        }
    }
    return files;
}

RunFiles find_run(const std::string& base) {
    RunFiles run;
    run.base = base;
    run.folder = folder_of(base);
    run.index = base + std::string(index_suffix);
    std::string error;
    const auto lines = read_lines(run.index, error);
    if (!lines) throw RunFileUnreadable(run.index, error);
    // The last matching line names the file: columns 5 on, without trailing blanks.
    for (NamedFile& f : named_files(*lines)) (f.concentrations ? run.cct_name : run.bin_name) = std::move(f.name);
    // A matching line with an empty name leaves no file at all rather than a file named "".
    if (run.bin_name && run.bin_name->empty()) run.bin_name.reset();
    if (run.cct_name && run.cct_name->empty()) run.cct_name.reset();
    return run;
}

std::optional<std::string> results_path(const RunFiles& run, char letter) {
    // 'C' picks the concentrations file; every other letter picks the BIN file.
    if (letter == 'C') return run.cct_name ? std::optional(run.cct_path()) : std::nullopt;
    return run.bin_name ? std::optional(run.bin_path()) : std::nullopt;
}

std::optional<float> last_simulated_minutes(const RunFiles& run) {
    std::string error;
    const auto lines = read_lines(run.path_of(std::string(driver::final_state_file)), error);
    if (!lines) return std::nullopt;
    // The first line is skipped, and each line is brought to 80 columns before it is matched. The
    // first date line decides: when read_last_date returns true, no minutes are given.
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

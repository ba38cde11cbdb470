/*
 * Builds an Ending for each kind of process end and throws it, and renders the failure report of
 * an input/output ending. Each stop function sets only the fields its kind needs, and the rest
 * keep their defaults. The report takes its file, line and function from the source_location
 * captured where io_failure was called.
 */
#include "textio/endings.hpp"

#include <string_view>
#include <utility>

namespace textio {

void stop_plain_failure() {
    Ending e;
    e.code = plain_failure_status;
    throw e;
}

void stop_usage() {
    Ending e;
    e.code = usage_status;
    throw e;
}

void stop_numeric(int code) {
    Ending e;
    e.kind = Ending::Kind::numeric;
    e.code = code;
    throw e;
}

void stop_text(std::string text) {
    Ending e;
    e.kind = Ending::Kind::text;
    e.text = std::move(text);
    throw e;
}

void io_failure(std::string reason, int unit, std::optional<std::string> file, std::source_location where) {
    Ending e;
    e.kind = Ending::Kind::io_failure;
    e.reason = std::move(reason);
    e.unit = unit;
    e.file = std::move(file);
    e.where = where;
    throw e;
}

namespace {

// The source file named in a failure report: its name within the source tree.
std::string_view source_name(const char* path) {
    std::string_view p(path);
    // Keeps the path from src on, so "/build/src/io/f.cpp" becomes "src/io/f.cpp"; a path without
    // a src directory keeps only its base name.
    if (auto at = p.rfind("/src/"); at != std::string_view::npos) return p.substr(at + 1);
    if (auto at = p.find_last_of("/\\"); at != std::string_view::npos) return p.substr(at + 1);
    return p;
}

}  // namespace

std::string failure_report(const Ending& e) {
    const std::string src(source_name(e.where.file_name()));
    const std::string line = std::to_string(e.where.line());
    std::string r = "At line " + line + " of file " + src;
    // The unit and file part appears only for a positive unit, so standard error (0) and fields
    // read from memory (-1) show none.
    if (e.unit > 0) {
        r += " (unit = " + std::to_string(e.unit);
        if (e.file) r += ", file = '" + *e.file + "'";
        r += ")";
    }
    r += "\nRuntime error: " + e.reason + "\n";
    r += "\nError termination. Backtrace:\n";
    r += "#0  in " + std::string(e.where.function_name()) + "\n\tat " + src + ":" + line + "\n";
    return r;
}

}  // namespace textio

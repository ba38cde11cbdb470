#include "textio/endings.hpp"

#include <cstring>
#include <string_view>

#include "platform/platform.hpp"
#include "textio/units.hpp"

namespace textio {

void stop_plain_failure() {
    Ending e;
    e.code = 1;
    throw e;
}

void stop_usage() {
    Ending e;
    e.code = 2;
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

std::string fp_note() {
    const platform::FpFlags f = platform::fp_raised();
    if (!(f.invalid || f.divide_by_zero || f.overflow || f.underflow || f.denormal)) return {};
    std::string note = "Note: The following floating-point exceptions are signalling:";
    if (f.invalid) note += " IEEE_INVALID_FLAG";
    if (f.divide_by_zero) note += " IEEE_DIVIDE_BY_ZERO";
    if (f.overflow) note += " IEEE_OVERFLOW_FLAG";
    if (f.underflow) note += " IEEE_UNDERFLOW_FLAG";
    if (f.denormal) note += " IEEE_DENORMAL";
    note += '\n';
    return note;
}

namespace {

// The source file named in a failure report: its name within the source tree.
std::string_view source_name(const char* path) {
    std::string_view p(path);
    if (auto at = p.rfind("/src/"); at != std::string_view::npos) return p.substr(at + 1);
    if (auto at = p.find_last_of("/\\"); at != std::string_view::npos) return p.substr(at + 1);
    return p;
}

}  // namespace

std::string failure_report(const Ending& e) {
    const std::string src(source_name(e.where.file_name()));
    const std::string line = std::to_string(e.where.line());
    std::string r = "At line " + line + " of file " + src;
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

int finish(const Ending& e) {
    // Every line written before the ending goes into its stream or file first.
    flush_all_units();
    std::string err;
    int status = 0;
    switch (e.kind) {
        case Ending::Kind::plain:
            err = fp_note();
            status = e.code;
            break;
        case Ending::Kind::numeric:
            err = fp_note() + "STOP " + std::to_string(e.code) + "\n";
            status = e.code;
            break;
        case Ending::Kind::text:
            err = fp_note() + "STOP " + e.text + "\n";
            status = text_stop_status;
            break;
        case Ending::Kind::io_failure:
            err = failure_report(e);
            status = 2;
            break;
    }
    write_console_error(err);
    return status;
}

}  // namespace textio

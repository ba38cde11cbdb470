/*
 * Turns an ending into the text written on standard error and the process status. finish flushes
 * every unit first, then builds the text for the ending's kind. Each kind except a failure report
 * is preceded by fp_note's line on the raised floating-point flags.
 */
#include "driver/finish.hpp"

#include "platform/platform.hpp"
#include "textio/units.hpp"

namespace driver {

std::string fp_note() {
    const platform::FpFlags f = platform::fp_raised();
    // Returns an empty note when no flag is raised, so a run that raised none prints no note.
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

int finish(const textio::Ending& e) {
    using Kind = textio::Ending::Kind;
    // Every line written before the ending goes into its stream or file first.
    textio::flush_all_units();
    std::string err;
    int status = 0;
    switch (e.kind) {
        case Kind::plain:
            err = fp_note();
            status = e.code;
            break;
        case Kind::numeric:
            // For example, code 998 with no flags raised gives "STOP 998" on its own line and
            // status 998.
            err = fp_note() + "STOP " + std::to_string(e.code) + "\n";
            status = e.code;
            break;
        case Kind::text:
            err = fp_note() + "STOP " + e.text + "\n";
            status = textio::text_stop_status;
            break;
        case Kind::io_failure:
            // A failure report carries no floating-point note, and its status comes from textio.
            err = textio::failure_report(e);
            status = textio::failure_report_status;
            break;
    }
    textio::write_console_error(err);
    return status;
}

}  // namespace driver

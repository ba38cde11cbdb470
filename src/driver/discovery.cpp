/*
 * Finds the run's results file from the index text file and caps a profile date by the final-state
 * file. find_results_file reads the index named by req.fichier line by line and keeps a name from
 * the lines run::index_line accepts whose concentration flag matches the requested letter.
 * bound_by_last_date points req.fichier at the final-state file, reads it up to its last-date line
 * and lowers req.temps to that date. Both open their file through open_text, so a missing file
 * ends the run with stop 999.
 */
#include "driver/discovery.hpp"

#include <cmath>

#include "driver/legacy_errors.hpp"
#include "run/final_state.hpp"
#include "run/index.hpp"
#include "textio/endings.hpp"
#include "textio/fields_in.hpp"
#include "textio/fixed_text.hpp"
#include "textio/unit_numbers.hpp"
#include "textio/units.hpp"

namespace driver {

namespace {

constexpr std::size_t line_width = 80;

// Opens a text file of the run on `unit`; a failure ends the run with stop 999.
platform::Handle open_text(const std::string& fichier) {
    std::string error;
    const platform::Handle h = platform::open_read(textio::trim_right(fichier), error);
    if (h == platform::invalid_handle) end_unopened(fichier, textio::stop_run_file_missing);
    return h;
}

}  // namespace

void find_results_file(Request& req) {
    const std::string name = textio::trim_right(req.fichier);
    textio::InUnit index(textio::unit_index, name, open_text(req.fichier), true);
    const bool concentrations = run::in_concentrations_file(req.letter());
    std::string raw;
    while (index.next_line(raw)) {
        // The dialogue reads its lines as 80-character records and keeps 32
        // characters of a name.
        const std::string line = textio::fixed(raw, line_width);
        const auto named = run::index_line(line);
        // Each later match overwrites the earlier one, so the last matching line wins. When no
        // line matches, req.ficres keeps the value it had.
        if (named && named->concentrations == concentrations) req.ficres = textio::fixed(named->name, 32);
    }
    index.close();
}

void bound_by_last_date(Request& req) {
    req.fichier = textio::fixed(run::final_state_file, 32);
    textio::InUnit state(textio::unit_final_state, textio::trim_right(req.fichier), open_text(req.fichier), true);
    (void)state.read_a(line_width);
    std::string line;
    // The loop has no exit other than finding the last-date line.
    do {
        line = state.read_a(line_width);
    } while (!run::is_last_date_line(line));
    state.close();

    float minutes = 0.0f;
    // A failure to read the date comes back as a reason and ends the run with a failure report
    // that names no unit.
    if (auto reason = run::read_last_date(line, minutes)) {
        textio::io_failure(*reason, textio::unit_none, std::nullopt);
    }
    const double last = static_cast<double>(minutes) * 60.0;
    // NaN compares false with >, so it is tested separately. For example, a temps of 90000 s
    // against a last date of 1200 minutes (72000 s) becomes 72000.
    if (req.temps > last || std::isnan(req.temps)) req.temps = static_cast<float>(last);
}

}  // namespace driver

/*
 * Runs --info BASE. It locates the run's files, writes the catalogue lines on standard output, and
 * maps each run-file error to the legacy open-failure stop.
 */
#include "driver/legacy_info.hpp"

#include "driver/legacy_errors.hpp"
#include "run/run_files.hpp"
#include "textio/endings.hpp"
#include "textio/unit_numbers.hpp"
#include "textio/units.hpp"
#include "words/catalogue.hpp"

namespace driver {

void legacy_info(const std::string& base) {
    constexpr int unit = textio::unit_results;
    try {
        const run::RunFiles run = run::find_run(base);
        with_legacy_endings(unit, [&] {
            words::catalogue_text(run, [](const std::string& line) { textio::console_out().line(line); }, {});
        });
    } catch (const run::RunFileUnreadable& e) {
        end_unopened(e.file, textio::stop_run_file_missing);
    } catch (const run::NoResultsFile&) {
        // A blank 32-character name stands for the results file that the index did not name.
        end_unopened(std::string(32, ' '), textio::stop_results_missing);
    } catch (const results::OpenFailure& e) {
        end_unopened(e.file, textio::stop_results_missing);
    }
}

}  // namespace driver

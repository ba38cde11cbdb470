/*
 * Prints the legacy endings' French messages and stops. Each function writes its line on standard
 * error, then ends through a textio stop or failure report, as the header's [[noreturn]] requires.
 * Header and record refusals are worded by the words library.
 */
#include "driver/legacy_errors.hpp"

#include "textio/endings.hpp"
#include "textio/fields_out.hpp"
#include "textio/fixed_text.hpp"
#include "textio/units.hpp"
#include "words/refusals.hpp"

namespace driver {

void end_unopened(const std::string& name, int code) {
    textio::console_err().line(textio::ListLine().text("Erreur d'ouverture du fichier ").text(name).str());
    textio::stop_numeric(code);
}

// A read failure becomes a failure report that carries the caller's unit and the file and position
// held by the error.
void end_with(const results::ReadFailure& e, int unit) { textio::io_failure(e.reason, unit, e.file, e.where); }

void end_with(const results::HeaderRefused& e) {
    textio::console_err().line("Erreur : fichier de resultats " + e.file +
                               " refuse : " + words::header_problem(e, words::Wording::dialogue));
    textio::stop_numeric(textio::stop_header_refused);
}

void end_with(const results::RecordRefused& e) {
    textio::console_err().line("Erreur : fichier de resultats " + e.file + " : l'enregistrement de la date " +
                               textio::trim(textio::fmt_list_real8(e.date)) + " s, variable " +
                               std::string(1, static_cast<char>(e.letter)) + ", " + words::record_problem(e));
    // Too many values gives stop_record_too_long, and every other record problem gives
    // stop_record_too_short.
    textio::stop_numeric(e.problem == results::RecordRefused::Problem::too_many_values
                             ? textio::stop_record_too_long
                             : textio::stop_record_too_short);
}

}  // namespace driver

#include "driver/legacy_errors.hpp"

#include <string>

#include "textio/endings.hpp"
#include "textio/fields_out.hpp"
#include "textio/fixed_text.hpp"
#include "textio/units.hpp"

namespace driver {

namespace {

std::string what_of(const results::HeaderRefused& e) {
    using P = results::HeaderRefused::Problem;
    const auto n = [](std::int64_t v) { return std::to_string(v); };
    switch (e.problem) {
        case P::block_size_zero: return "taille de bloc kbl nulle";
        case P::block_size_unsigned: return "taille de bloc kbl = -2147483648 invalide";
        case P::too_many_reaches: return "nombre de biefs ibmax = " + n(e.value) + " superieur a " + n(e.limit);
        case P::too_many_sections: return "nombre de sections ismax = " + n(e.value) + " superieur a " + n(e.limit);
        case P::reach_order_outside:
            return "le bief " + n(e.reach) + " a la position ibu = " + n(e.value) + " hors de 1 a " + n(e.limit);
        case P::reach_bounds_outside:
            return "le bief en position " + n(e.reach) + " va de la section " + n(e.first) + " a la section " +
                   n(e.last) + ", hors de 1 a " + n(e.limit);
    }
    return "";
}

}  // namespace

void end_with(const results::ReadFailure& e, int unit) { textio::io_failure(e.reason, unit, e.file, e.where); }

void end_with(const results::HeaderRefused& e) {
    textio::console_err().line("Erreur : fichier de resultats " + e.file + " refuse : " + what_of(e));
    textio::stop_numeric(textio::stop_header_refused);
}

void end_with(const results::RecordRefused& e) {
    using P = results::RecordRefused::Problem;
    const bool too_long = e.problem == P::too_many_values;
    const std::string what =
        too_long ? "a " + std::to_string(e.values) + " valeurs, plus que " + std::to_string(e.limit)
                 : "n'a que " + std::to_string(e.values) + " valeurs : la section " + std::to_string(e.needed) +
                       " manque";
    textio::console_err().line("Erreur : fichier de resultats " + e.file + " : l'enregistrement de la date " +
                               textio::trim(textio::fmt_list_real8(e.date)) + " s, variable " +
                               std::string(1, static_cast<char>(e.letter)) + ", " + what);
    textio::stop_numeric(too_long ? textio::stop_record_too_long : textio::stop_record_too_short);
}

}  // namespace driver

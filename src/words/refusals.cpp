/*
 * Turns the refusal of a results file's header or of a record into a French phrase without head or
 * ending. `header_problem` chooses between the dialogue wording, which names the legacy variables,
 * and the plain command-line wording. `record_problem` has a single wording.
 */
#include "words/refusals.hpp"

namespace words {

std::string header_problem(const results::HeaderRefused& e, Wording wording) {
    using P = results::HeaderRefused::Problem;
    const auto n = [](std::int64_t v) { return std::to_string(v); };
    // Only the dialogue wording uses the legacy phrasing; every other value takes the plain one.
    const bool legacy = wording == Wording::dialogue;
    switch (e.problem) {
        case P::block_size_zero: return "taille de bloc kbl nulle";
        case P::block_size_unsigned: return "taille de bloc kbl = -2147483648 invalide";
        case P::too_many_reaches:
            return legacy ? "nombre de biefs ibmax = " + n(e.value) + " superieur a " + n(e.limit)
                          : n(e.value) + " biefs, plus que " + n(e.limit);
        case P::too_many_sections:
            return legacy ? "nombre de sections ismax = " + n(e.value) + " superieur a " + n(e.limit)
                          : n(e.value) + " sections, plus que " + n(e.limit);
        case P::reach_order_outside:
            // Reach 3 at position 7 with limit 5 gives "le bief 3 a la position ibu = 7 hors de 1
            // a 5" in the dialogue and "le bief 3 a la position 7, hors de 1 a 5" on the command
            // line.
            return "le bief " + n(e.reach) + " a la position " + (legacy ? "ibu = " : "") + n(e.value) +
                   (legacy ? " hors" : ", hors") + " de 1 a " + n(e.limit);
        case P::reach_bounds_outside:
            return "le bief en position " + n(e.reach) + " va de la section " + n(e.first) + " a la section " +
                   n(e.last) + ", hors de 1 a " + n(e.limit);
    }
    // A problem value outside the listed cases gives an empty phrase.
    return "";
}

std::string record_problem(const results::RecordRefused& e) {
    if (e.problem == results::RecordRefused::Problem::too_many_values)
        return "a " + std::to_string(e.values) + " valeurs, plus que " + std::to_string(e.limit);
    // Any other problem is read as too few values; `needed` is the first section without one.
    return "n'a que " + std::to_string(e.values) + " valeurs : la section " + std::to_string(e.needed) + " manque";
}

}  // namespace words

#include "cli/failure.hpp"

#include "cli/numbers.hpp"
#include "cli/system_error_text.hpp"

namespace cli {

void refuse(std::string message) { throw Failure(status_refused, std::move(message)); }
void file_failure(std::string message) { throw Failure(status_files, std::move(message)); }

Failure failure_of(const results::OpenFailure& e) {
    return Failure(status_files, "impossible d'ouvrir le fichier de resultats " + e.file + " : " + french_text(e.kind, e.reason));
}

Failure failure_of(const results::ReadFailure& e) {
    using K = results::ReadFailure::Kind;
    std::string what;
    switch (e.kind) {
        case K::end_of_file: what = "il s'arrete avant la fin de son entete"; break;
        case K::corrupt_marker: what = "il s'arrete dans une marque d'enregistrement"; break;
        case K::past_end_of_record: what = "un enregistrement est plus court que ses champs"; break;
        case K::cut_in_record: what = "il s'arrete au milieu d'un enregistrement"; break;
        case K::system: what = "le systeme refuse la lecture : " + e.reason; break;
    }
    return Failure(status_files, "fichier de resultats " + e.file + " illisible : " + what);
}

Failure failure_of(const results::HeaderRefused& e) {
    using P = results::HeaderRefused::Problem;
    const auto n = [](std::int64_t v) { return std::to_string(v); };
    std::string what;
    switch (e.problem) {
        case P::block_size_zero: what = "taille de bloc kbl nulle"; break;
        case P::block_size_unsigned: what = "taille de bloc kbl = -2147483648 invalide"; break;
        case P::too_many_reaches: what = n(e.value) + " biefs, plus que " + n(e.limit); break;
        case P::too_many_sections: what = n(e.value) + " sections, plus que " + n(e.limit); break;
        case P::reach_order_outside:
            what = "le bief " + n(e.reach) + " a la position " + n(e.value) + ", hors de 1 a " + n(e.limit);
            break;
        case P::reach_bounds_outside:
            what = "le bief en position " + n(e.reach) + " va de la section " + n(e.first) + " a la section " +
                   n(e.last) + ", hors de 1 a " + n(e.limit);
            break;
    }
    return Failure(status_files, "entete du fichier de resultats " + e.file + " refuse : " + what);
}

Failure failure_of(const results::RecordRefused& e) {
    using P = results::RecordRefused::Problem;
    const std::string what =
        e.problem == P::too_many_values
            ? "a " + std::to_string(e.values) + " valeurs, plus que " + std::to_string(e.limit)
            : "n'a que " + std::to_string(e.values) + " valeurs : la section " + std::to_string(e.needed) + " manque";
    std::string letter = e.letter > 32 && e.letter < 127 ? std::string(1, static_cast<char>(e.letter))
                                                         : "#" + std::to_string(e.letter);
    return Failure(status_files, "fichier de resultats " + e.file + " : l'enregistrement de " + letter + " a " +
                                     double_text(hours_of(e.date)) + " h " + what);
}

bool ends_inside_a_record(const results::ReadFailure& e) {
    return e.kind == results::ReadFailure::Kind::cut_in_record || e.kind == results::ReadFailure::Kind::corrupt_marker;
}

std::string cut_warning(const results::ReadFailure& e, const std::optional<double>& last_whole_date) {
    const std::string head = "le fichier de resultats " + e.file +
                             " s'arrete au milieu d'un enregistrement (calcul en cours ou interrompu) : ";
    if (!last_whole_date) return head + "il n'a aucun enregistrement entier";
    return head + "resultats jusqu'au dernier enregistrement entier, date de " +
           double_text(hours_of(*last_whole_date)) + " h";
}

Failure failure_of(const RunFileUnreadable& e) {
    return Failure(status_files, "impossible de lire le fichier " + e.file + " : " + e.reason);
}

Failure failure_of(const NoResultsFile& e) {
    return Failure(status_files, e.index + " ne nomme aucun fichier de resultats (ligne BIN)");
}

}  // namespace cli

/*
 * Turns failures met while reading results and run files into Failure values, each carrying an
 * exit status and a French message. refuse and file_failure throw directly. Each failure_of
 * overload maps one kind of failure to status_files, except a record missing an asked section,
 * which gets status_refused. unreadable_warning builds the text for a results file that stops
 * being readable partway through, giving the last whole record of each variable.
 */
#include "cli/failure.hpp"

#include <algorithm>

#include "cli/numbers.hpp"
#include "cli/run_json.hpp"
#include "results/network.hpp"
#include "cli/system_error_text.hpp"
#include "words/refusals.hpp"

namespace cli {

// refuse throws with status_refused, and file_failure with status_files.
void refuse(std::string message) { throw Failure(status_refused, std::move(message)); }
void file_failure(std::string message) { throw Failure(status_files, std::move(message)); }

Failure failure_of(const results::OpenFailure& e) {
    return Failure(status_files, "impossible d'ouvrir le fichier de resultats " + e.file + " : " + french_text(e.kind, e.reason));
}

Failure failure_of(const results::ReadFailure& e) {
    using K = results::ReadFailure::Kind;
    std::string what;
    // Each read-failure kind picks a fixed French phrase; only a system failure adds the system's
    // own reason.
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
    return Failure(status_files, "entete du fichier de resultats " + e.file +
                                     " refuse : " + words::header_problem(e, words::Wording::command_line));
}

Failure failure_of(const results::RecordRefused& e) {
    // A record without a section asked is whole: what it says can be told.
    return Failure(e.problem == results::RecordRefused::Problem::missing_section ? status_refused : status_files,
                   "fichier de resultats " + e.file + " : l'enregistrement de " + letter_text(e.letter) + " a " +
                       double_text(hours_of(e.date)) + " h " + words::record_problem(e));
}

std::string unreadable_warning(const std::string& file, std::int64_t file_size,
                               const results::UnreadableRecord& at,
                               const std::vector<results::VariableSummary>& read, const std::vector<char>& letters) {
    using R = results::UnreadableRecord::Reason;
    // Nothing read from the record is told: it failed to be one.
    const std::string record = "l'enregistrement de resultats numero " + std::to_string(at.number);
    std::string why;
    switch (at.reason) {
        case R::cut: why = record + " est coupe par la fin du fichier (calcul en cours ou interrompu)"; break;
        case R::empty: why = record + " est vide"; break;
        case R::too_short: why = record + " est plus court que ses champs"; break;
        case R::count_outside:
            why = "le nombre de valeurs de " + record + " est negatif ou superieur a " +
                  std::to_string(results::max_sections);
            break;
        case R::no_date: why = "la date de " + record + " n'est pas un nombre fini"; break;
    }
    // The bytes left after the bad record are clamped at zero: size 1000 at offset 900 gives "100
    // octets suivent"; exactly 1 takes the singular.
    const std::int64_t after = std::max<std::int64_t>(file_size - at.offset, 0);
    std::string text = "le fichier de resultats " + file + " est illisible a partir de l'octet " +
                       std::to_string(at.offset) + " (" +
                       (after == 1 ? std::string("1 octet suit") : std::to_string(after) + " octets suivent") +
                       ") : " + why;
    // The asked letters are named in their given order; when none were asked, every letter read is
    // named in its order.
    std::vector<std::uint8_t> named;
    for (char l : letters) named.push_back(static_cast<std::uint8_t>(l));
    if (letters.empty())
        for (const results::VariableSummary& v : read) named.push_back(v.letter);
    // With no letter to name, the text says that no whole record exists at all.
    if (named.empty()) return text + " ; il n'a aucun enregistrement entier";
    text += " ; resultats jusqu'au dernier enregistrement entier de chaque variable :";
    for (std::size_t i = 0; i < named.size(); ++i) {
        // An asked letter that has no summary in `read` is told "sans enregistrement entier"; the
        // others give the date of their last whole record in hours.
        const auto v = std::find_if(read.begin(), read.end(),
                                    [&](const results::VariableSummary& s) { return s.letter == named[i]; });
        // The first letter follows a space, and each later one follows ", ".
        text += (i == 0 ? " " : ", ") + letter_text(named[i]) +
                (v == read.end() ? " sans enregistrement entier" : " a " + double_text(hours_of(v->last)) + " h");
    }
    return text;
}

Failure failure_of(const RunFileUnreadable& e) {
    return Failure(status_files, "impossible de lire le fichier " + e.file + " : " + french_text(e.error));
}

Failure failure_of(const NoResultsFile& e) {
    // The index file names no results file on a BIN line.
    return Failure(status_files, e.index + " ne nomme aucun fichier de resultats (ligne BIN)");
}

}  // namespace cli

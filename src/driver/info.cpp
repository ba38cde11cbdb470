/*
 * Prints a run's catalogue without the dialogue. info finds the binary and concentration results
 * files through find_results_file on BASE.REP. catalogue describes each file: its size, date
 * width, reaches with their first and last sections and Pk, then one summary line per variable,
 * gathered by a catalogue pass of results::Engine. The last simulated date from Rivo_fin.ini comes
 * last. Open and read failures of a results file pass through with_legacy_endings and end the run
 * with the legacy stops.
 */
#include "driver/info.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <map>
#include <vector>

#include "driver/discovery.hpp"
#include "driver/request.hpp"
#include "results/network.hpp"
#include "driver/legacy_errors.hpp"
#include "results/engine.hpp"
#include "results/header_reader.hpp"
#include "textio/endings.hpp"
#include "textio/fields_in.hpp"
#include "textio/fields_out.hpp"
#include "textio/fixed_text.hpp"
#include "textio/units.hpp"

namespace driver {

namespace {

// A letter without a title leaves the Titre column blank.
const char* title_of(std::uint8_t letter) {
    switch (letter) {
        case 'Z': return "Cotes";
        case 'Q': return "Debits";
        case 'V': return "Vitesses";
        case 'C': return "Concentrations";
        case 'U': return "V mineur";
        case 'W': return "V moyen";
        case 'M': return "Q moyen";
        default: return "";
    }
}

std::string letter_text(std::uint8_t letter) {
    // A printable, non-space ASCII letter is shown as itself. Any other byte is shown as '#' and
    // its decimal code, for example 7 gives "#7".
    if (letter > 32 && letter < 127) return std::string(1, static_cast<char>(letter));
    return "#" + std::to_string(letter);
}

// Pads to the width and never truncates.
std::string pad(std::string s, std::size_t width) {
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

std::string right(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// For example, 5400 s becomes 1.5000 in a 16-character field.
std::string hours(double seconds) { return textio::fmt_f(seconds / 3600.0, 16, 4); }

void catalogue(int unit, const std::string& ficres) {
    textio::OutUnit& out = textio::console_out();
    // If the file cannot be opened, the dialogue's open-error message is printed on standard
    // error, followed by stop 998.
    results::ResultsFile lu = with_legacy_endings(unit, [&] {
        try {
            return results::ResultsFile::open(textio::trim_right(ficres));
        } catch (const results::OpenFailure&) {
            textio::console_err().line(textio::ListLine().text("Erreur d'ouverture du fichier ").text(ficres).str());
            textio::stop_numeric(998);
        }
    });
    const results::data_rododori& net = lu.network();

    out.line(" Fichier de resultats : " + textio::trim_right(ficres));
    out.line(" Taille : " + std::to_string(lu.reader().file_size()) + " octets");
    out.line(std::string(" Dates sur ") + (net.long_t ? "8" : "4") + " octets");
    out.line(" Biefs : " + std::to_string(net.ibmax) + "   Sections : " + std::to_string(net.ismax));
    if (net.ibmax > 0) {
        out.line(" Bief  Premiere  Derniere  Nombre      Pk premiere       Pk derniere");
        for (std::int32_t ib = 1; ib <= net.ibmax; ++ib) {
            // The section count is clamped at 0 when the last section comes before the first. xl
            // is indexed directly by section number.
            const auto [first, last] = net.reach_sections(ib);
            out.line(" " + textio::fmt_i(ib, 4) + textio::fmt_i(first, 10) + textio::fmt_i(last, 10) +
                     textio::fmt_i(std::max(last - first + 1, 0), 8) +
                     textio::fmt_f(net.xl[static_cast<std::size_t>(first)], 17, 3) +
                     textio::fmt_f(net.xl[static_cast<std::size_t>(last)], 18, 3));
        }
    }

    // Every time record is stepped through; only its count, date and letter are read.
    results::Engine engine(lu);
    engine.add_catalogue();
    // A read or record failure during the pass ends the run the legacy way for this unit.
    with_legacy_endings(unit, [&] { engine.run(); });
    lu.close();

    const auto& letters = engine.catalogue().variables;
    if (letters.empty()) {
        out.line(" Aucun enregistrement de resultats");
        return;
    }
    out.line(" Variable  Titre            Enregistrements Premiere date (h)  Derniere date (h)  Valeurs");
    for (const results::VariableSummary& l : letters) {
        std::string values = std::to_string(l.min_values);
        // Shows one count when every record had the same number of values, otherwise a range such
        // as "120 a 135".
        if (l.max_values != l.min_values) values += " a " + std::to_string(l.max_values);
        out.line(" " + pad(letter_text(l.letter), 9) + " " + pad(title_of(l.letter), 16) +
                 right(std::to_string(l.records), 16) + hours(l.first) + "   " + hours(l.last) + "  " + values);
    }
    // The warnings follow the table, one for each variable whose dates decrease somewhere.
    for (const results::VariableSummary& l : letters) {
        if (l.decreasing)
            out.line(" Attention : les dates de la variable " + letter_text(l.letter) + " decroissent par endroits");
    }
}

// The last simulated date of Rivo_fin.ini, when the file is there and holds one.
void last_simulated_date() {
    std::string error;
    const platform::Handle h = platform::open_read("Rivo_fin.ini", error);
    if (h == platform::invalid_handle) return;
    textio::InUnit state(12, "Rivo_fin.ini", h, true);
    std::string line;
    // The first line is skipped. An empty file, or a file without the label line, prints nothing.
    if (!state.next_line(line)) return;
    while (state.next_line(line)) {
        line = textio::read_a(line, 80);
        if (line.compare(0, 19, "$ date en minutes :") != 0) continue;
        float minutes = 0.0f;
        // The minutes are read from the 10 characters after the label. A field that cannot be read
        // silently drops the line. For example, 4320 minutes prints 72.0000 h.
        if (textio::read_f10_field(std::string_view(line).substr(20, 10), minutes)) return;
        textio::console_out().line(" Derniere date simulee (Rivo_fin.ini) : " +
                                   textio::trim(textio::fmt_f(static_cast<double>(minutes) / 60.0, 16, 4)) + " h");
        return;
    }
}

}  // namespace

void info(const std::string& base) {
    Request req;
    req.nombase = textio::fixed(base, 18);
    // The index file is the base name, held in 18 characters and trimmed, followed by ".REP".
    req.fichier = textio::fixed(textio::trim_right(req.nombase) + ".REP", 32);

    // The two copies differ only in their letter: Q matches the binary lines, and C matches the
    // concentration lines.
    Request bin = req;
    bin.type_courbe = "QDT";
    find_results_file(bin);
    Request cct = req;
    cct.type_courbe = "CDT";
    find_results_file(cct);

    const bool has_bin = !textio::trim_right(bin.ficres).empty();
    const bool has_cct = !textio::trim_right(cct.ficres).empty();
    // As in the dialogue, an index that names no results file leads to an open failure.
    if (has_bin || !has_cct) catalogue(bin.lu, bin.ficres);
    if (has_cct) {
        std::error_code ignored;
        const std::string cct_name = textio::trim_right(cct.ficres);
        // With an error_code, equivalent returns false when the comparison fails, so such a pair
        // is catalogued twice.
        if (has_bin && std::filesystem::equivalent(textio::trim_right(bin.ficres), cct_name, ignored)) {
            // One file holds every variable: it is described once.
            textio::console_out().line(" Concentrations (CCT) : meme fichier de resultats " + cct_name);
        } else {
            // A blank line separates the two catalogues.
            if (has_bin) textio::console_out().line("");
            catalogue(cct.lu, cct.ficres);
        }
    }
    last_simulated_date();
}

}  // namespace driver

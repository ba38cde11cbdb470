/*
 * Writes the catalogue of a run's results files as text, one line at a time through the caller's
 * `Lines` callback. `catalogue_text` asks which files the run describes and hands each results
 * file to `file_text`. `file_text` opens it with the chosen framing, writes its size, date width
 * and reach table from the network, then makes one catalogue pass over the time records. It closes
 * the file and writes a row per stored variable, followed by any warnings about decreasing dates.
 * When the final state gives a last simulated date, that line ends the text.
 */
#include "words/catalogue.hpp"

#include <algorithm>

#include "textio/fields_out.hpp"
#include "textio/fixed_text.hpp"
#include "words/letters.hpp"

namespace words {

namespace {

// Blank-pads on the right up to `width`; a longer string is kept whole, so a long title pushes the
// later columns right instead of being cut.
std::string pad(std::string s, std::size_t width) {
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

// Right-aligns in `width`: "7" in 16 gives fifteen blanks then "7". A longer string is returned
// unchanged, never truncated.
std::string right(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// Dates are held in seconds: 5400 s is written as 1.5 h, in 16 columns with 4 decimals.
std::string hours_f(double seconds) { return textio::fmt_f(seconds / 3600.0, 16, 4); }

void file_text(const std::string& path, const Lines& out, const CatalogueReading& reading) {
    results::ResultsFile file = open_for_catalogue(path, reading);
    const results::Network net = file.network();
    out(" Fichier de resultats : " + path);
    out(" Taille : " + std::to_string(file.reader().file_size()) + " octets");
    out(std::string(" Dates sur ") + (net.long_dates() ? "8" : "4") + " octets");
    out(" Biefs : " + std::to_string(net.reach_count()) + "   Sections : " + std::to_string(net.section_count()));
    if (net.reach_count() > 0) {
        out(" Bief  Premiere  Derniere  Nombre      Pk premiere       Pk derniere");
        for (std::int32_t ib = 1; ib <= net.reach_count(); ++ib) {
            const auto [first, last] = net.sections_of(ib);
            // The count is clamped at zero, so a reach whose last section comes before its first
            // shows 0: first 12 and last 10 would otherwise give -1.
            out(" " + textio::fmt_i(ib, 4) + textio::fmt_i(first, 10) + textio::fmt_i(last, 10) +
                textio::fmt_i(std::max(last - first + 1, 0), 8) + textio::fmt_f(net.pk(first), 17, 3) +
                textio::fmt_f(net.pk(last), 18, 3));
        }
    }
    // The network lines are already written before any record is read, so they stay out even when
    // the pass meets an unreadable record.
    const results::CatalogueResult cat = catalogue_pass(file, reading);
    file.close();
    if (cat.variables.empty()) {
        out(" Aucun enregistrement de resultats");
        return;
    }
    out(" Variable  Titre            Enregistrements Premiere date (h)  Derniere date (h)  Valeurs");
    for (const results::VariableSummary& l : cat.variables) {
        std::string values = std::to_string(l.min_values);
        // A variable whose records hold different value counts shows the range, such as "4 a 6".
        if (l.max_values != l.min_values) values += " a " + std::to_string(l.max_values);
        out(" " + pad(letter_text(l.letter), 9) + " " + pad(variable_title(l.letter), 16) +
            right(std::to_string(l.records), 16) + hours_f(l.first) + "   " + hours_f(l.last) + "  " + values);
    }
    // Warnings come after the whole table so its rows stay together.
    for (const results::VariableSummary& l : cat.variables) {
        if (l.decreasing) out(" Attention : les dates de la variable " + letter_text(l.letter) + " decroissent par endroits");
    }
}

}  // namespace

results::ResultsFile open_for_catalogue(const std::string& path, const CatalogueReading& reading) {
    return results::ResultsFile::open(path, nullptr, results::Access::chosen, reading.framing);
}

// The engine only catalogues. The `unreadable` callback runs only when it is set and the engine
// stopped at a record; it gets the variables read up to there, and the pass still returns them.
results::CatalogueResult catalogue_pass(results::ResultsFile& file, const CatalogueReading& reading) {
    results::Engine engine(file);
    engine.add_catalogue();
    engine.run();
    if (reading.unreadable && engine.unreadable())
        reading.unreadable(file.name(), file.reader().file_size(), *engine.unreadable(), engine.catalogue().variables);
    return engine.catalogue();
}

void catalogue_text(const run::RunFiles& run, const Lines& out, const CatalogueReading& reading) {
    const run::DescribedFiles d = run::described_files(run);
    if (d.bin) file_text(*d.bin, out, reading);
    // The concentrations share the results file, so they are only named, not described a second
    // time.
    if (d.cct_is_bin) out(" Concentrations (CCT) : meme fichier de resultats " + run.cct_path());
    if (d.cct) {
        // The blank separating line is written only when a results file was described before.
        if (d.bin) out("");
        file_text(*d.cct, out, reading);
    }
    if (const std::optional<float> minutes = run::last_simulated_minutes(run)) {
        // Minutes to hours, trimmed of the padding: 90 minutes gives "1.5000 h".
        out(" Derniere date simulee (Rivo_fin.ini) : " +
            textio::trim(textio::fmt_f(static_cast<double>(*minutes) / 60.0, 16, 4)) + " h");
    }
}

}  // namespace words

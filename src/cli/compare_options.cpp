/*
 * Declares the options that compare profile and compare series share, then checks them into a
 * CompareOptions::Checked before any file is read. The check refuses usage mistakes: missing runs,
 * an output naming a run file, --scen-t0 together with --scen-shift, and bad or unknown
 * tolerances. It also turns the time options into a shift in seconds. It gives every --var letter
 * a tolerance entry, asked, by default or none, so later lookups by letter find one.
 * tolerance_text renders such an entry for the verdict.
 */
#include "cli/compare_options.hpp"

#include <CLI/CLI.hpp>

#include "cli/command_options.hpp"
#include "cli/failure.hpp"
#include "cli/numbers.hpp"
#include "cli/output.hpp"
#include "cli/run_files.hpp"
#include "cli/values.hpp"
#include "platform/platform.hpp"
#include "words/letters.hpp"

namespace cli {

namespace {

// "Z=0.01,Q=1": the tolerance of each letter named; a discharge's is a
// percentage of the reference's value, any other letter's a quantity in its
// unit. A letter named twice is refused.
std::map<char, analysis::Tolerance> parse_tolerances(const std::vector<std::string>& items) {
    // Every --tolerance occurrence is split on commas into one map. For example "z=0.01,Q=1%"
    // gives Z as 0.01 in Z's unit and Q as 1 relative, with the letter upper-cased.
    std::map<char, analysis::Tolerance> out;
    for (const std::string& item : items) {
        std::size_t from = 0;
        for (;;) {
            const std::size_t comma = item.find(',', from);
            // For the last piece, comma is npos and substr takes the rest of the item.
            const std::string one = item.substr(from, comma == std::string::npos ? comma : comma - from);
            const std::size_t eq = one.find('=');
            // The '=' must sit at position 1, after exactly one letter. An empty piece, such as
            // the one after a trailing comma, has no '=' and is refused before one[0] is read.
            if (eq != 1 || !std::isalpha(static_cast<unsigned char>(one[0])))
                throw Failure(status_usage, "--tolerance attend LETTRE=VALEUR (Z=0.01,Q=1), pas \"" + one + "\"");
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(one[0])));
            std::string value = one.substr(2);
            // The percent sign is only stripped here. Q is relative whether or not it is written,
            // because the relative flag at emplace is letter == 'Q'.
            const bool percent = !value.empty() && value.back() == '%';
            if (percent) value.pop_back();
            if (percent && letter != 'Q')
                throw Failure(status_usage, std::string("--tolerance ") + one +
                                                " : seule celle de Q est en pourcentage ; celle de " + letter +
                                                " est dans son unite");
            const double amount = parse_number("--tolerance " + std::string(1, letter), value, "une tolerance positive");
            if (amount < 0)
                throw Failure(status_usage, "--tolerance " + one + " : une tolerance est positive ou nulle");
            // A letter already in the map is refused, even when the two come from separate
            // --tolerance occurrences or from different cases ("z" and "Z").
            if (!out.emplace(letter, analysis::Tolerance{amount, letter == 'Q'}).second)
                throw Failure(status_usage, std::string("--tolerance donne deux fois celle de ") + letter);
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    return out;
}

}  // namespace

// Each subcommand calls this on its own App. Help is a plain flag and extras are allowed, as in
// the command above.
void CompareOptions::declare(CLI::App& app) {
    app.set_help_flag();
    app.allow_extras();
    app.add_flag("-h,--help", help_);
    app.add_option("REF", reference_);
    app.add_option("SCEN", scenario_);
    text_option(app, "-o", output_, "le nom du fichier");
    app.add_flag("--strict", strict_);
    extraction_.declare(app);
    text_option(app, "--scen-t0", scen_t0_, "la date du temps 0 du scenario (2024-01-15T06:00)");
    text_option(app, "--scen-shift", scen_shift_, "le decalage du scenario en heures");
    text_option(app, "--tolerance", tolerance_, "les tolerances (Z=0.01,Q=1)");
    text_option(app, "--max-gap", max_gap_, "l'ecart de Pk le plus grand");
}

CompareOptions::Checked CompareOptions::check(const CLI::App& app, const char* command, Warnings& warnings) const {
    // Both runs are required, and this is checked before anything else.
    if (app.count("REF") == 0 || app.count("SCEN") == 0)
        throw Failure(status_usage, "il faut deux calculs : la reference puis le scenario (REF SCEN)");
    // The caller's Warnings is replaced by one built with this subcommand's --strict.
    warnings = Warnings(strict_);
    platform::report_closed_pipes();
    Checked c;
    c.reference = base_of(reference_);
    c.scenario = base_of(scenario_);
    c.output = output_file(single("-o", output_, command));
    // Both runs are checked, so -o may not name a file of either run.
    refuse_run_files_as_output(c.output, c.reference);
    refuse_run_files_as_output(c.output, c.scenario);
    c.extraction = extraction_.check(command);

    const std::optional<std::string> scen_t0 = single("--scen-t0", scen_t0_, command);
    const std::optional<std::string> shift = single("--scen-shift", scen_shift_, command);
    if (scen_t0 && shift) throw Failure(status_usage, "--scen-t0 et --scen-shift disent la meme chose : donnez l'un ou l'autre");
    // Hours become seconds, for example --scen-shift 1.5 gives 5400.
    if (shift) c.shift_seconds = parse_number("--scen-shift", *shift, "un decalage en heures") * 3600.0;
    if (scen_t0) {
        const TimeOrigin start = parse_date("--scen-t0", *scen_t0);
        // --scen-t0 has meaning only against --t0, and both must agree on carrying a time-zone
        // offset.
        if (!c.extraction.t0)
            throw Failure(status_usage, "--scen-t0 se compte depuis la date du temps 0 de la reference : donnez aussi --t0");
        if (start.offset.has_value() != c.extraction.t0->offset.has_value())
            throw Failure(status_usage, "--t0 et --scen-t0 doivent avoir tous deux un decalage horaire, ou aucun");
        // The shift is measured from --t0 to --scen-t0.
        c.shift_seconds = c.extraction.t0->seconds_to(start);
    }

    const std::map<char, analysis::Tolerance> asked = parse_tolerances(tolerance_);
    // A tolerance for a letter that is not being compared is refused, not ignored.
    for (const auto& [letter, tolerance] : asked) {
        if (std::find(c.extraction.letters.begin(), c.extraction.letters.end(), letter) == c.extraction.letters.end())
            throw Failure(status_usage, std::string("--tolerance donne celle de ") + letter + ", qui n'est pas dans --var");
    }
    // Each --var letter gets an entry, with From::none when it has neither an asked nor a default
    // tolerance. This is why tolerances.at(letter) in the comparisons finds every letter.
    for (const char letter : c.extraction.letters) {
        LetterTolerance t;
        if (const auto it = asked.find(letter); it != asked.end()) {
            t = {it->second, LetterTolerance::From::asked};
        } else if (const std::optional<analysis::Tolerance> d = analysis::default_tolerance(letter)) {
            t = {*d, LetterTolerance::From::by_default};
        }
        c.tolerances[letter] = t;
    }
    // A gap of zero is allowed; only a negative one is refused.
    if (const std::optional<std::string> gap = single("--max-gap", max_gap_, command)) {
        c.max_gap = parse_number("--max-gap", *gap, "un ecart de Pk");
        if (*c.max_gap < 0) throw Failure(status_usage, "--max-gap attend un ecart de Pk positif, pas " + *gap);
    }
    return c;
}

// A relative tolerance reads as a percentage of the reference. An absolute one is followed by the
// letter's unit when words::unit_of knows one.
std::string tolerance_text(char letter, const LetterTolerance& t) {
    if (t.from == LetterTolerance::From::none)
        return std::string("0, aucune n'est connue pour ") + letter + " : --tolerance " + letter + "=VALEUR";
    if (t.tolerance.relative) return double_text(t.tolerance.amount) + " % de la valeur de la reference";
    const std::optional<std::string> unit = words::unit_of(letter);
    return double_text(t.tolerance.amount) + (unit ? " " + *unit : "");
}

}  // namespace cli

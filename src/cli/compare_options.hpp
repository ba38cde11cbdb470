// What the two comparisons (compare profile, compare series) share: the two
// runs named on the line, the options of an extraction, how the scenario's
// time is set against the reference's, the tolerances and the gap allowed
// between two sections of the scenario.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis/compare_tolerance.hpp"
#include "cli/extraction.hpp"
#include "cli/warnings.hpp"

namespace CLI {
class App;
}

namespace cli {

// A letter's tolerance and whether it was given, by --tolerance or by default:
// a letter without either is compared with none, and the verdict says so.
struct LetterTolerance {
    analysis::Tolerance tolerance;
    enum class From { asked, by_default, none } from = From::none;
};

class CompareOptions {
public:
    void declare(CLI::App& app);
    bool help_asked() const { return help_; }

    struct Checked {
        std::string reference;  // the runs' bases, as find_run takes them
        std::string scenario;
        std::optional<std::string> output;
        ExtractionOptions::Checked extraction;
        // The scenario's time s is the reference's s + shift (--scen-shift, or
        // --scen-t0 against --t0): runs that do not start at the same date.
        double shift_seconds = 0.0;
        std::map<char, LetterTolerance> tolerances;  // for each letter of --var
        std::optional<double> max_gap;
    };
    // After the parse, before anything is read; `command` names the help.
    Checked check(const CLI::App& app, const char* command, Warnings& warnings) const;

private:
    bool help_ = false;
    bool strict_ = false;
    std::string reference_, scenario_;
    std::vector<std::string> output_, scen_t0_, scen_shift_, tolerance_, max_gap_;
    ExtractionOptions extraction_;
};

// "0.01 m", "1 % de la valeur de la reference", "0, aucune n'est connue pour C : --tolerance C=VALEUR".
std::string tolerance_text(char letter, const LetterTolerance& t);

}  // namespace cli

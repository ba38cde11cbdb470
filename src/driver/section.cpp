/*
 * Holds the extraction steps that follow the header read. check_reach validates the reach number
 * against the network. open_output_table opens the table and refuses the results file itself.
 * time_series and profile write the table's heading lines and a progress line, then call lecfdt or
 * lecfdx. profile first caps the date with bound_by_last_date, which rewrites req.fichier, so it
 * takes a mutable request.
 */
#include "driver/section.hpp"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "driver/discovery.hpp"
#include "driver/legacy_routines.hpp"
#include "results/variables.hpp"
#include "textio/endings.hpp"
#include "textio/fields_out.hpp"
#include "textio/fixed_text.hpp"

namespace driver {

namespace {

void write_title(const Request& req, textio::OutUnit& lout, bool profile) {
    // A letter with no known variable gets no title line.
    if (const results::Variable* v = results::variable_of(static_cast<std::uint8_t>(req.letter()))) {
        lout.line(std::string(profile ? "*   Pk   " : "*  Date   ") + (profile ? v->profile_heading : v->series_heading));
    }
}

void progress_line(const Request& req) {
    textio::console_out().line(textio::ListLine()
                                   .text("lecture de ")
                                   .text(textio::trim_right(req.ficres))
                                   .text(" pour une ")
                                   .text(req.type_courbe)
                                   .str());
}

}  // namespace

void check_reach(const Request& req, const results::data_rododori& net) {
    const bool asked = req.kind() == 'T' || req.kind() == 'X';
    // A reach above ibmax is always refused. A reach below 1 is refused only for kinds T and X, so
    // an unknown kind goes on to the unknown-type error in run.
    if (req.ib > net.ibmax || (asked && req.ib < 1)) {
        textio::console_out().line(" Erreur : le bief " + textio::fmt_i(req.ib, 3) + " n'existe pas");
        textio::stop_text(" Erreur de donn\xE9"
                          "es");
    }
}

std::unique_ptr<textio::OutUnit> open_output_table(const Request& req) {
    const std::string name = textio::trim_right(req.ficout);
    // The results file is still open on unit 10 and is read after this: writing
    // the table over it would destroy the run's results, and cut the file
    // under the extraction that reads it.
    std::error_code ignored;
    // equivalent returns false on error, for example when the table does not exist yet, and
    // opening then goes ahead.
    if (std::filesystem::equivalent(name, textio::trim_right(req.ficres), ignored)) {
        textio::io_failure("Cannot open file '" + name + "': File already opened in another unit", req.lout,
                           std::nullopt);
    }
    platform::Error error;
    const platform::Handle h = platform::open_update(name, error);
    if (h == platform::invalid_handle) {
        // An open failure is reported under the table's unit with the platform's error text.
        textio::io_failure("Cannot open file '" + name + "': " + error.text, req.lout, std::nullopt);
    }
    return std::make_unique<textio::OutUnit>(req.lout, name, h, true, true);
}

std::int32_t nearest_section(const Request& req, const results::data_rododori& net) {
    const std::optional<std::int32_t> js = results::nearest_section(results::Network(net), req.ib, req.pk);
    // No section found on the reach for that Pk ends the run with a text stop.
    if (!js) textio::stop_text(" Erreur : Pk non trouve !!!");
    return *js;
}

void time_series(const Request& req, results::ResultsFile& lu, textio::OutUnit& lout) {
    const results::data_rododori& net = lu.model();
    const std::int32_t js = nearest_section(req, net);
    lout.line("* numero du bief: " + textio::fmt_i(req.ib, 3) + " Pk : " + textio::fmt_f(req.pk, 9, 2));
    write_title(req, lout, false);
    progress_line(req);
    lecfdt(lu, lout, req.type_courbe, js, req.tmin, req.tmax);
}

void profile(Request& req, results::ResultsFile& lu, textio::OutUnit& lout) {
    const results::data_rododori& net = lu.model();
    const auto [isa, isb] = net.reach_sections(req.ib);
    bound_by_last_date(req);
    // For example, 9000 s gives 2.5000 hours in the heading.
    const float hours = req.temps / 3600.0f;
    lout.line("* numero du bief : " + textio::fmt_i(req.ib, 3) + "   date (heures): " + textio::fmt_f(hours, 11, 4));
    write_title(req, lout, true);
    progress_line(req);
    lecfdx(lu, lout, req.type_courbe, isa, isb, req.temps);
}

}  // namespace driver

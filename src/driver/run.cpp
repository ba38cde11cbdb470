#include "driver/run.hpp"

#include "driver/dialogue.hpp"
#include "driver/discovery.hpp"
#include "driver/legacy_errors.hpp"
#include "driver/legacy_routines.hpp"
#include "driver/request.hpp"
#include "driver/section.hpp"
#include "textio/endings.hpp"
#include "textio/units.hpp"

namespace driver {

namespace {

// Runs an extraction that may end the run with a stop after it has written
// lines to the output table. Those lines are sent to the file before the stop
// is passed on, so that a failure to write them is reported, not lost in the
// quiet flush of the process end. A failure report is passed on as it is.
template <class Extraction>
void ending_after_writing(textio::OutUnit& lout, Extraction&& extraction) {
    try {
        extraction();
    } catch (const textio::Ending& ending) {
        if (ending.kind != textio::Ending::Kind::io_failure) lout.flush();
        throw;
    }
}

}  // namespace

void run() {
    Request req;
    dialogue(req);
    find_results_file(req);
    results::ResultsFile lu = with_legacy_endings(req.lu, [&] { return lececr(req.lu, req.ficres); });
    check_reach(req, lu.model());
    auto lout = open_output_table(req);
    ending_after_writing(*lout, [&] {
        with_legacy_endings(req.lu, [&] {
            if (req.kind() == 'T') {
                time_series(req, lu, *lout);
            } else if (req.kind() == 'X') {
                profile(req, lu, *lout);
            }
        });
    });
    lu.close();
    lout->close();
    textio::console_out().line(" Fin ecriture de " + req.ficout);
    if (req.kind() != 'T' && req.kind() != 'X') {
        // The table was left as it was: a script must not read an older
        // curve as the one it asked for.
        textio::console_err().line("Erreur : type de courbe " + req.type_courbe +
                                   " inconnu (troisieme caractere T ou X) : aucune courbe n'a ete ecrite");
        textio::stop_plain_failure();
    }
}

}  // namespace driver

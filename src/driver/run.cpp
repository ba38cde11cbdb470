#include "driver/run.hpp"

#include "driver/dialogue.hpp"
#include "driver/discovery.hpp"
#include "driver/request.hpp"
#include "driver/section.hpp"
#include "results/network.hpp"
#include "textio/endings.hpp"
#include "textio/units.hpp"

namespace driver {

namespace {

results::data_rododori data_rododori;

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
    auto lu = results::lececr(req.lu, req.ficres, data_rododori);
    check_reach(req, data_rododori);
    auto lout = open_output_table(req);
    ending_after_writing(*lout, [&] {
        if (req.kind() == 'T') {
            time_series(req, data_rododori, *lu, *lout);
        } else if (req.kind() == 'X') {
            profile(req, data_rododori, *lu, *lout);
        }
    });
    lu->close();
    lout->close();
    textio::console_out().line(" Fin ecriture de " + req.ficout);
}

}  // namespace driver

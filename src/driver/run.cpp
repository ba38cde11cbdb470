#include "driver/run.hpp"

#include "driver/dialogue.hpp"
#include "driver/discovery.hpp"
#include "driver/request.hpp"
#include "driver/section.hpp"
#include "results/network.hpp"
#include "textio/units.hpp"

namespace driver {

namespace {
results::data_rododori data_rododori;
}

void run() {
    Request req;
    dialogue(req);
    find_results_file(req);
    auto lu = results::lececr(req.lu, req.ficres, data_rododori);
    check_reach(req, data_rododori);
    auto lout = open_output_table(req);
    if (req.kind() == 'T') {
        time_series(req, data_rododori, *lu, *lout);
    } else if (req.kind() == 'X') {
        profile(req, data_rododori, *lu, *lout);
    }
    lu->close();
    lout->close();
    textio::console_out().line(" Fin ecriture de " + req.ficout);
}

}  // namespace driver

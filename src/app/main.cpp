// rododori: extracts curves from the results of a river-network simulation.
// Without arguments it asks its questions (the dialogue); with a command it
// runs the command line; otherwise it takes the options the tool has always
// had (--info BASE, --help, --version).
#include <exception>
#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "cli/ending.hpp"
#include "driver/finish.hpp"
#include "driver/legacy_options.hpp"
#include "driver/run.hpp"
#include "platform/platform.hpp"
#include "textio/endings.hpp"
#include "textio/units.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args = platform::arguments(argc, argv);
    int status = 0;
    try {
        if (args.empty()) {
            driver::run();
            status = driver::finish(textio::Ending{});
        } else if (cli::is_command(args.front())) {
            status = cli::run(args);
        } else {
            driver::legacy_options(args);
        }
    } catch (const textio::Ending& ending) {
        status = driver::finish(ending);
    } catch (const std::exception& e) {
        // A fault of the tool itself: what was written is kept, and the end
        // is told in one line rather than by an abort.
        textio::flush_all_units();
        status = cli::unexpected_end(e.what());
    } catch (...) {
        textio::flush_all_units();
        status = cli::unexpected_end(nullptr);
    }
    platform::exit_process(status);
}

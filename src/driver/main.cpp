// rododori: extracts curves from the results of a river-network simulation.
// Without arguments it asks its questions (the dialogue); otherwise it runs
// the command line.
#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "driver/finish.hpp"
#include "driver/run.hpp"
#include "platform/platform.hpp"
#include "textio/endings.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args = platform::arguments(argc, argv);
    int status = 0;
    try {
        if (args.empty()) {
            driver::run();
            status = driver::finish(textio::Ending{});
        } else {
            status = cli::run(args);
        }
    } catch (const textio::Ending& ending) {
        status = driver::finish(ending);
    }
    platform::exit_process(status);
}

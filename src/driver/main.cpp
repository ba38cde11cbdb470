// rododori: extracts one curve from the results of a river-network simulation.
#include "driver/run.hpp"
#include "platform/platform.hpp"
#include "textio/endings.hpp"

int main() {
    int status = 0;
    try {
        driver::run();
        status = textio::finish(textio::Ending{});
    } catch (const textio::Ending& ending) {
        status = textio::finish(ending);
    }
    platform::exit_process(status);
}

// rododori: extracts one curve from the results of a river-network simulation.
#include <string>
#include <vector>

#include "driver/command_line.hpp"
#include "platform/platform.hpp"
#include "textio/endings.hpp"

int main(int argc, char** argv) {
    int status = 0;
    try {
        driver::command_line(std::vector<std::string>(argv + 1, argv + argc));
        status = textio::finish(textio::Ending{});
    } catch (const textio::Ending& ending) {
        status = textio::finish(ending);
    }
    platform::exit_process(status);
}

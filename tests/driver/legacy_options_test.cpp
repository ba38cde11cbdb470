// The options given without a command end as the dialogue ends: by a
// textio::Ending that main turns into the process end, never by a status
// returned on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/finish.hpp"
#include "driver/legacy_options.hpp"
#include "textio/endings.hpp"
#include "textio/units.hpp"

namespace {

struct Ended {
    std::string out;
    std::string err;
    int status = -1;
};

Ended ended_by(const std::vector<std::string>& args) {
    Ended e;
    textio::console_out().capture(&e.out);
    textio::console_err().capture(&e.err);
    try {
        driver::legacy_options(args);
        ADD_FAILURE() << "no ending";
    } catch (const textio::Ending& ending) {
        e.status = driver::finish(ending);
    }
    textio::console_err().capture(nullptr);
    textio::console_out().capture(nullptr);
    return e;
}

TEST(LegacyOptions, EndWithAnEnding) {
    struct Case {
        std::vector<std::string> args;
        const char* out;
        const char* err;
        int status;
    };
    const Case cases[] = {
        {{"--version"}, "rododori 1.0.0\r\n", "", 0},
        {{"--help", "--version"}, "", "rododori : une seule option a la fois\r\nEssayez : rododori --help\r\n", 2},
        {{"--info", "a", "--info", "b"}, "", "rododori : une seule option a la fois\r\nEssayez : rododori --help\r\n", 2},
        // A flag set false asks for nothing: a mistake, not a catalogue of no run.
        {{"--help=0"}, "", "rododori : ligne de commande incorrecte\r\nEssayez : rododori --help\r\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const Ended e = ended_by(c.args);
        EXPECT_EQ(e.out, c.out);
        EXPECT_EQ(e.err, c.err);
        EXPECT_EQ(e.status, c.status);
    }
}

}  // namespace

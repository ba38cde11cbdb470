/*
 * Parses, with CLI11, the options the tool has had without a command, and runs the single one
 * given. Each command is also declared as a subcommand so that its word still parses. A parse
 * error, or any argument left over, goes to top_level_mistake. That function writes two lines on
 * the console's error unit and stops with the usage status.
 */
#include "cli/legacy_options.hpp"

#include <CLI/CLI.hpp>

#include <memory>

#include "cli/command_options.hpp"
#include "cli/commands.hpp"
#include "cli/help.hpp"
#include "cli/parse_mistakes.hpp"
#include "driver/finish.hpp"
#include "textio/endings.hpp"
#include "textio/units.hpp"

namespace cli {

void top_level_mistake(const std::string& what) {
    textio::console_err().line("rododori : " + what);
    textio::console_err().line("Essayez : rododori --help");
    textio::stop_usage();
}

int legacy_options(const std::vector<std::string>& args) {
    CLI::App app("rododori", "rododori");
    app.set_help_flag();
    app.allow_extras();
    app.require_subcommand(0, 1);
    bool help = false, show_version = false;
    std::vector<std::string> info_base;
    app.add_flag("-h,--help", help);
    app.add_flag("--version", show_version);
    text_option(app, "--info", info_base, "le nom de base");
    // A command's word after these options is parsed as the command's, as
    // the tool always has, and then left unused.
    std::vector<std::unique_ptr<Command>> commands;
    for (const CommandRow& row : command_table()) {
        commands.push_back(row.make());
        commands.back()->declare(*app.add_subcommand(row.name));
    }
    try {
        // CLI11's parse of a vector takes the arguments last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        top_level_mistake(parse_mistake(e, app, args));
    }
    if (!app.remaining().empty()) top_level_mistake(leftover(app.remaining()));
    const int given = (help ? 1 : 0) + (show_version ? 1 : 0) + (info_base.empty() ? 0 : 1);
    // Two different options, or --info given twice, are refused.
    if (given > 1 || info_base.size() > 1) top_level_mistake("une seule option a la fois");
    if (help) {
        for (const char* const* line = tool_help; *line != nullptr; ++line) textio::console_out().line(*line);
    } else if (show_version) {
        textio::console_out().line(std::string("rododori ") + version);
    } else {
        legacy_info(info_base.front());
    }
    return driver::finish(textio::Ending{});
}

}  // namespace cli

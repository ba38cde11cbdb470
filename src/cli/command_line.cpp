// The command line: a command's word, then its options, parsed by CLI11.
// CLI11's own messages, help and exit codes are not used: every option is
// taken as text, checked and read by its command, and every mistake is told
// in French with status 2.
#include <CLI/CLI.hpp>

#include "cli/call.hpp"
#include "cli/cli.hpp"
#include "cli/command_options.hpp"
#include "cli/commands.hpp"
#include "cli/ending.hpp"
#include "cli/failure.hpp"
#include "cli/parse_mistakes.hpp"

namespace cli {

namespace {

Status run_command(const CommandRow& row, const std::vector<std::string>& args, Warnings& warnings) {
    const std::unique_ptr<Command> command = row.make();
    // The command is parsed as a subcommand of the tool, so that the line
    // is split as it always has been: after "--", what the command has no
    // place for goes back to the tool, whose own options take it and are
    // then left unused.
    CLI::App tool("rododori", "rododori");
    tool.set_help_flag();
    tool.allow_extras();
    tool.require_subcommand(0, 1);
    bool unused_flag = false;
    std::vector<std::string> unused_base;
    tool.add_flag("-h,--help,--version", unused_flag);
    text_option(tool, "--info", unused_base, "le nom de base");
    CLI::App& app = *tool.add_subcommand(row.name);
    command->declare(app);
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        tool.parse(reversed);
        if (!app.remaining().empty()) throw Failure(status_usage, leftover(app.remaining()));
        if (!tool.remaining().empty()) throw Failure(status_usage, leftover(tool.remaining()));
        return command->run(app, warnings);
    } catch (const CLI::ParseError& e) {
        throw Failure(status_usage, parse_mistake(e, tool, args), row.name);
    } catch (Failure& f) {
        if (f.status == status_usage && f.help.empty()) f.help = row.name;
        throw;
    }
}

}  // namespace

bool is_command(const std::string& argument) { return find_command(argument) != nullptr; }

int run(const std::vector<std::string>& args) {
    Warnings warnings;
    remember_call(args);
    const CommandRow& row = *find_command(args.front());
    return ended(warnings, [&] { return run_command(row, args, warnings); });
}

}  // namespace cli

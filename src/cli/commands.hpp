// The commands of the command line. Each is one class that declares its
// options to CLI11, then, once the line is parsed, checks them before any
// time record is read, reads what it needs in one pass per results file, and
// writes its table or document. Failures are thrown (Failure, ReaderGone);
// warnings are gathered in the call's Warnings, which tell its status (0, or
// 4 for a results file that ends inside a record).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/warnings.hpp"
#include "words/version.hpp"

namespace CLI {
class App;
}

namespace cli {

using words::version;

class Command {
public:
    virtual ~Command() = default;
    // Declares every option of the command into `app`, the command's own.
    virtual void declare(CLI::App& app) = 0;
    // Checks what the parse gave, does the work and writes; the status of a
    // call done (a failure is thrown). `app` is the one given to declare.
    virtual Status run(const CLI::App& app, Warnings& warnings) = 0;
};

// A row of the table of commands: the word that calls it and how to make it.
struct CommandRow {
    const char* name;
    std::unique_ptr<Command> (*make)();
};

// The commands, in the order the tool's help gives them.
const std::vector<CommandRow>& command_table();
// The row of the command called `name`; nullptr when there is none.
const CommandRow* find_command(const std::string& name);

std::unique_ptr<Command> make_series_command();
std::unique_ptr<Command> make_profile_command();
std::unique_ptr<Command> make_info_command();
std::unique_ptr<Command> make_compare_command();
std::unique_ptr<Command> make_skill_command();

}  // namespace cli

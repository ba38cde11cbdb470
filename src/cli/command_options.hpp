// The options every command has (BASE, -o, --strict, -h/--help) and how an
// option that takes a value is declared: each occurrence is one text value,
// read and checked by the command after the parse, so that every refusal is
// worded by the command line itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/warnings.hpp"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace cli {

// Declares `name` as an option taking one text value per occurrence, however
// many times it is given. `value` says in French what the value is
// ("la date en heures"), for the refusal of an option given without it.
CLI::Option* text_option(CLI::App& app, const std::string& name, std::vector<std::string>& into,
                         const std::string& value);

// What the option a missing value belongs to expects, as text_option declared it.
std::string expected_value(const CLI::Option& option);

class CommonOptions {
public:
    void declare(CLI::App& app);
    // After the parse: the help asked for, or the run's base and the output
    // checked, with the call's warnings made strict when asked.
    bool help_asked() const { return help_; }
    struct Started {
        std::string base;                   // as find_run takes it
        std::optional<std::string> output;  // none for standard output
    };
    Started start(const CLI::App& app, const char* command, Warnings& warnings) const;

private:
    bool help_ = false;
    bool strict_ = false;
    std::string base_;
    std::vector<std::string> output_;
};

// Writes a command's help on standard output; the status of a call done.
Status show_help(const char* text);

}  // namespace cli

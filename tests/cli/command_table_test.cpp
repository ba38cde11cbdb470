// The commands as CLI11 parses them: each row of the table makes a command
// that declares its options, and a line CLI11 refuses is told in French from
// the kind of refusal and the option declared, whatever CLI11's own words.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "cli/parse_mistakes.hpp"

namespace {

// What a command line gives when parsed by the command of its first word:
// the French refusal, or "" when CLI11 takes it.
std::string refusal(const std::vector<std::string>& args) {
    const cli::CommandRow* row = cli::find_command(args.front());
    EXPECT_NE(row, nullptr) << args.front();
    if (row == nullptr) return "no such command";
    const std::unique_ptr<cli::Command> command = row->make();
    CLI::App tool;
    command->declare(*tool.add_subcommand(row->name));
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        tool.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return cli::parse_mistake(e, tool, args);
    }
    return "";
}

TEST(CommandTable, EveryRowIsFoundByItsNameAndNothingElseIs) {
    for (const cli::CommandRow& row : cli::command_table()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cli::find_command(row.name), &row);
        EXPECT_EQ(refusal({row.name, "run"}), "");
    }
    for (const char* word : {"", "Series", "serie", "--info", "-h"}) EXPECT_EQ(cli::find_command(word), nullptr) << word;
}

TEST(CommandTable, AnOptionWithoutItsValueIsNamedWithWhatItExpects) {
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {{"series", "run", "--var"}, "il manque les lettres des variables apres --var"},
        {{"series", "run", "--at"}, "il manque BIEF:PK apres --at"},
        {{"series", "run", "--section"}, "il manque le numero de la section apres --section"},
        {{"series", "run", "--from"}, "il manque la date en heures apres --from"},
        // An empty value after the sign is no value: the next argument would be taken.
        {{"series", "run", "--to="}, "il manque la date en heures apres --to"},
        {{"series", "run", "--format"}, "il manque le format (csv, json, html ou netcdf) apres --format"},
        {{"series", "run", "--sep"}, "il manque le separateur (, ou ;) apres --sep"},
        {{"series", "run", "--requests"}, "il manque le nom du fichier de demandes apres --requests"},
        {{"profile", "run", "--var", "Z", "--reach"}, "il manque le numero du bief apres --reach"},
        {{"profile", "run", "--time"}, "il manque la date apres --time"},
        {{"info", "run", "-o"}, "il manque le nom du fichier apres -o"},
        // A flag takes no value but a true or false one.
        {{"series", "run", "--strict=peut-etre"}, "un drapeau ne prend pas de valeur"},
        {{"profile", "run", "--max=oui"}, "un drapeau ne prend pas de valeur"},
        {{"info", "run", "--json=jamais"}, "un drapeau ne prend pas de valeur"},
        // An option's value may look like an option.
        {{"series", "run", "--from", "--to"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(refusal(c.args), c.said);
    }
}

TEST(CommandTable, ArgumentsLeftOverAreUnknownOptionsOrOneTooMany) {
    struct Case {
        const char* first;
        const char* said;
    };
    for (const Case& c : {Case{"--max", "option inconnue : --max"}, Case{"-x", "option inconnue : -x"},
                          Case{"--", "option inconnue : --"}, Case{"other", "argument en trop : other"},
                          Case{"-5", "argument en trop : -5"}, Case{"-.5", "argument en trop : -.5"},
                          Case{"-", "argument en trop : -"}}) {
        EXPECT_EQ(cli::leftover({c.first, "more"}), c.said);
    }
}

}  // namespace

#include "cli/parse_mistakes.hpp"

#include <CLI/CLI.hpp>

#include <cctype>

#include "cli/command_options.hpp"

namespace cli {

namespace {

// The option named `name` where the parse may have met it: in the command
// met last, which takes every argument after its word, or else (after "--")
// in the apps above it.
const CLI::Option* declared(const CLI::App& app, const std::string& name) {
    const std::vector<CLI::App*> met = app.get_subcommands();
    if (!met.empty())
        if (const CLI::Option* option = declared(*met.back(), name)) return option;
    return app.get_option_no_throw(name);
}

// An option lacks its value only when the arguments run out: the last
// argument names it ("--to", or "--to=" with nothing after the sign).
const CLI::Option* option_missing_its_value(const CLI::App& app, const std::vector<std::string>& args) {
    if (args.empty()) return nullptr;
    std::string name = args.back();
    if (name.rfind("--", 0) == 0) name = name.substr(0, name.find('='));
    return declared(app, name);
}

}  // namespace

std::string parse_mistake(const CLI::ParseError& e, const CLI::App& app, const std::vector<std::string>& args) {
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
        const CLI::Option* option = option_missing_its_value(app, args);
        if (option == nullptr) return "il manque une valeur apres une option";
        return "il manque " + expected_value(*option) + " apres " + option->get_name();
    }
    // A value given to a flag (--strict=oui) that CLI11 cannot take as one.
    if (dynamic_cast<const CLI::ConversionError*>(&e) != nullptr) return "un drapeau ne prend pas de valeur";
    return "ligne de commande incorrecte";
}

std::string leftover(const std::vector<std::string>& remaining) {
    const std::string& a = remaining.front();
    // "-5" or "-.5" is a number out of place, not an option.
    if (a.size() > 1 && a[0] == '-' && !(std::isdigit(static_cast<unsigned char>(a[1])) || a[1] == '.'))
        return "option inconnue : " + a;
    return "argument en trop : " + a;
}

}  // namespace cli

/*
 * Parses the legacy options with CLI11. Any mistake is written in French with a pointer to --help
 * and ends through stop_usage. Exactly one of --help, --version or a single --info is accepted,
 * and it runs. A plain Ending is thrown even after success.
 */
#include "driver/legacy_options.hpp"

#include <CLI/CLI.hpp>

#include <cctype>

#include "driver/legacy_help.hpp"
#include "driver/legacy_info.hpp"
#include "textio/endings.hpp"
#include "textio/units.hpp"
#include "words/version.hpp"

namespace driver {

namespace {

[[noreturn]] void mistake(const std::string& what) {
    textio::console_err().line("rododori : " + what);
    textio::console_err().line("Essayez : rododori --help");
    textio::stop_usage();
}

// CLI11's refusal, told in French.
std::string french(const CLI::ParseError& e) {
    const std::string what = e.what();
    // The option name is the text before the first colon. If it holds a space, it is not a bare
    // option, so the message says "une option". For example, --info given no value yields "il
    // manque le nom de base apres --info".
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
        std::string option = what.substr(0, what.find(':'));
        if (option.find(' ') != std::string::npos) option = "une option";
        return "il manque " + std::string(option == "--info" ? "le nom de base" : "une valeur") + " apres " + option;
    }
    if (dynamic_cast<const CLI::ConversionError*>(&e) != nullptr) return "un drapeau ne prend pas de valeur";
    return "ligne de commande incorrecte";
}

bool looks_like_option(const std::string& a) {
    // "-5", "-.5" and a lone "-" count as extra arguments, not unknown options.
    return a.size() > 1 && a[0] == '-' && !(std::isdigit(static_cast<unsigned char>(a[1])) || a[1] == '.');
}

}  // namespace

void legacy_options(const std::vector<std::string>& args) {
    CLI::App app("rododori", "rododori");
    // Removing CLI11's own help flag lets -h and --help be plain flags here.
    app.set_help_flag();
    app.allow_extras();
    bool help = false, show_version = false;
    std::vector<std::string> info_base;
    app.add_flag("-h,--help", help);
    app.add_flag("--version", show_version);
    app.add_option("--info", info_base)
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    try {
        // CLI11 takes a vector of arguments in reverse order, last argument first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        mistake(french(e));
    }
    // allow_extras keeps unknown arguments, and only the first one is reported.
    if (!app.remaining().empty()) {
        const std::string a = app.remaining().front();
        mistake((looks_like_option(a) ? "option inconnue : " : "argument en trop : ") + a);
    }
    const int given = (help ? 1 : 0) + (show_version ? 1 : 0) + (info_base.empty() ? 0 : 1);
    // TakeAll keeps every --info, so "--info a --info b" holds two bases and is refused.
    if (given > 1 || info_base.size() > 1) mistake("une seule option a la fois");
    // A flag given a false value (--help=0) leaves nothing to do.
    if (given == 0) mistake("ligne de commande incorrecte");
    if (help) {
        for (const char* const* line = tool_help; *line != nullptr; ++line) textio::console_out().line(*line);
    } else if (show_version) {
        textio::console_out().line(std::string("rododori ") + words::version);
    } else {
        legacy_info(info_base.front());
    }
    // Success also ends by throwing, so main ends through finish with a plain ending.
    throw textio::Ending{};
}

}  // namespace driver

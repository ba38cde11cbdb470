// The command line, parsed with CLI11. CLI11's own messages, help and exit
// codes are not used: every option is taken as text, checked and read here,
// and every mistake is told in French with status 2.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>

#include "cli/cli.hpp"
#include "cli/commands.hpp"
#include "cli/ending.hpp"
#include "cli/failure.hpp"
#include "cli/help.hpp"
#include "cli/output.hpp"
#include "cli/run_files.hpp"
#include "platform/platform.hpp"

namespace cli {

namespace {

// What an option's value is, to say that it is missing.
std::string value_of(const std::string& option) {
    if (option == "--info" || option == "BASE") return "le nom de base";
    if (option == "--var") return "les lettres des variables";
    if (option == "--at") return "BIEF:PK";
    if (option == "--reach") return "le numero du bief";
    if (option == "--section") return "le numero de la section";
    if (option == "--time") return "la date";
    if (option == "--from" || option == "--to") return "la date en heures";
    if (option == "--format") return "le format (csv, json ou html)";
    if (option == "-o") return "le nom du fichier";
    if (option == "--requests") return "le nom du fichier de demandes";
    if (option == "--sep") return "le separateur (, ou ;)";
    return "une valeur";
}

// CLI11's refusal, told in French.
std::string french(const CLI::ParseError& e) {
    const std::string what = e.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
        std::string option = what.substr(0, what.find(':'));
        if (option.find(' ') != std::string::npos) option = "une option";
        return "il manque " + value_of(option) + " apres " + option;
    }
    if (dynamic_cast<const CLI::ConversionError*>(&e) != nullptr) return "un drapeau ne prend pas de valeur";
    return "ligne de commande incorrecte";
}

// Arguments left over by CLI11: unknown options or one argument too many.
std::string leftover(const std::vector<std::string>& remaining, bool top) {
    const std::string& a = remaining.front();
    if (a.size() > 1 && a[0] == '-' && !(std::isdigit(static_cast<unsigned char>(a[1])) || a[1] == '.'))
        return "option inconnue : " + a;
    if (top) return "argument en trop : " + a;
    return "argument en trop : " + a;
}

// Takes each occurrence of an option as one text value, however many times it is given.
CLI::Option* text_option(CLI::App& app, const std::string& name, std::vector<std::string>& into) {
    return app.add_option(name, into)
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

Format format_of(const std::optional<std::string>& f) {
    if (!f || *f == "csv") return Format::csv;
    if (*f == "json") return Format::json;
    if (*f == "html") return Format::html;
    throw Failure(status_usage, "--format attend csv, json ou html, pas \"" + *f + "\"");
}

char separator_of(const std::optional<std::string>& sep, Format format) {
    if (!sep) return ',';
    if (*sep != "," && *sep != ";") throw Failure(status_usage, "--sep attend , ou ;, pas \"" + *sep + "\"");
    if (format != Format::csv) throw Failure(status_usage, "--sep ne sert qu'avec le format csv");
    return (*sep)[0];
}

std::optional<double> hours_option(const char* name, const std::vector<std::string>& values) {
    const std::optional<std::string> v = single(name, values, "");
    if (!v) return std::nullopt;
    return parse_hours_double(name, *v);
}

void check_window(const std::optional<double>& from, const std::optional<double>& to) {
    if (from && to && *from > *to) throw Failure(status_usage, "--from est apres --to");
}

Status dispatch(const std::vector<std::string>& args, Warnings& warnings) {
    CLI::App app("rododori", "rododori");
    app.set_help_flag();
    app.allow_extras();
    app.require_subcommand(0, 1);

    struct Common {
        bool help = false;
        bool strict = false;
        std::string base;
        std::vector<std::string> var, from, to, format, output, requests, sep;
    };
    const auto common = [](CLI::App& sub, Common& c, bool windowed) {
        sub.set_help_flag();
        sub.allow_extras();
        sub.add_flag("-h,--help", c.help);
        sub.add_option("BASE", c.base);
        text_option(sub, "--var", c.var);
        if (windowed) {
            text_option(sub, "--from", c.from);
            text_option(sub, "--to", c.to);
        }
        text_option(sub, "--format", c.format);
        text_option(sub, "-o", c.output);
        text_option(sub, "--requests", c.requests);
        text_option(sub, "--sep", c.sep);
        sub.add_flag("--strict", c.strict);
    };
    Common s, p, i;
    std::vector<std::string> at, sections, reach, times;
    bool max = false, min = false, json = false;
    CLI::App* series_app = app.add_subcommand("series");
    common(*series_app, s, true);
    CLI::Option* at_option = text_option(*series_app, "--at", at);
    CLI::Option* section_option = text_option(*series_app, "--section", sections);
    CLI::App* profile_app = app.add_subcommand("profile");
    common(*profile_app, p, true);
    text_option(*profile_app, "--reach", reach);
    text_option(*profile_app, "--time", times);
    profile_app->add_flag("--max", max);
    profile_app->add_flag("--min", min);
    CLI::App* info_app = app.add_subcommand("info");
    info_app->set_help_flag();
    info_app->allow_extras();
    info_app->add_flag("-h,--help", i.help);
    info_app->add_option("BASE", i.base);
    info_app->add_flag("--json", json);
    text_option(*info_app, "-o", i.output);
    info_app->add_flag("--strict", i.strict);

    const std::string& command = args[0];
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        throw Failure(status_usage, french(e), command);
    }

    try {
        CLI::App& sub = *app.get_subcommand(command);
        if (!sub.remaining().empty()) throw Failure(status_usage, leftover(sub.remaining(), false));
        if (!app.remaining().empty()) throw Failure(status_usage, leftover(app.remaining(), false));
        const Common& c = command == "series" ? s : command == "profile" ? p : i;
        if (c.help) {
            const char* text = command == "series" ? series_help : command == "profile" ? profile_help : info_help;
            write_output(std::nullopt, text);
            return status_done;
        }
        if (sub.count("BASE") == 0) throw Failure(status_usage, "il manque le nom de base (BASE)");
        warnings = Warnings(c.strict);
        platform::report_closed_pipes();
        const std::string base = base_of(c.base);
        const std::optional<std::string> output = output_file(single("-o", c.output, command));
        refuse_run_files_as_output(output, base);
        if (command == "info") {
            info(base, json, output, warnings);
            return warnings.status();
        }
        if (c.var.empty()) throw Failure(status_usage, "il manque --var");
        const std::vector<char> letters = parse_letters(c.var);
        const Format format = format_of(single("--format", c.format, command));
        const char separator = separator_of(single("--sep", c.sep, command), format);
        const std::optional<double> from = hours_option("--from", c.from);
        const std::optional<double> to = hours_option("--to", c.to);
        check_window(from, to);
        // The requests of a file come after those of the options, in its order.
        const std::optional<std::string> requests_file = single("--requests", c.requests, command);
        const std::vector<RequestText> requests =
            requests_file ? read_requests(*requests_file) : std::vector<RequestText>{};
        if (command == "series") {
            if (at.empty() && sections.empty() && !requests_file)
                throw Failure(status_usage, "il manque --at BIEF:PK (ou --section N, ou --requests FICHIER)");
            SeriesOptions o{base, letters, {}, from, to, format, separator, output};
            // Places in the order of the command line, --at and --section mixed.
            std::size_t next_at = 0, next_section = 0;
            for (const CLI::Option* given : series_app->parse_order()) {
                if (given == at_option) o.places.push_back(parse_place(at[next_at++]));
                if (given == section_option) o.places.push_back(parse_section(sections[next_section++]));
            }
            take_each(requests, [&](const RequestText& r) { o.places.push_back(parse_place_request(r.text, r.source)); });
            if (o.places.empty()) throw Failure(status_usage, *requests_file + " ne donne aucune demande BIEF:PK");
            check_labels_unique(o.places);
            series(o, warnings);
            return warnings.status();
        }
        const std::optional<std::string> r = single("--reach", reach, command);
        if (!r) throw Failure(status_usage, "il manque --reach N");
        ProfileOptions o;
        o.base = base;
        o.letters = letters;
        o.reach = parse_reach("--reach", *r);
        const auto add_time = [&](const ProfileTime& pt) {
            if (std::find(o.times.begin(), o.times.end(), pt) == o.times.end()) o.times.push_back(pt);
        };
        for (const std::string& t : times) add_time(parse_profile_time(t));
        take_each(requests, [&](const RequestText& line) { add_time(parse_profile_time(line.text, line.source)); });
        o.max = max;
        o.min = min;
        o.from_hours = from;
        o.to_hours = to;
        o.format = format;
        o.separator = separator;
        o.output = output;
        if (o.times.empty() && !max && !min)
            throw Failure(status_usage, "rien a extraire : donnez --time, --requests, --max ou --min");
        if ((from || to) && !max && !min) throw Failure(status_usage, "--from et --to ne servent qu'avec --max ou --min");
        profile(o, warnings);
        return warnings.status();
    } catch (Failure& f) {
        if (f.status == status_usage && f.help.empty()) f.help = command;
        throw;
    }
}

}  // namespace

int run(const std::vector<std::string>& args) {
    Warnings warnings;
    return ended(warnings, [&] { return dispatch(args, warnings); });
}

}  // namespace cli

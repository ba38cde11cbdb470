#include "cli/command_options.hpp"

#include <CLI/CLI.hpp>

#include "cli/failure.hpp"
#include "cli/output.hpp"
#include "cli/run_files.hpp"
#include "cli/values.hpp"
#include "platform/platform.hpp"

namespace cli {

CLI::Option* text_option(CLI::App& app, const std::string& name, std::vector<std::string>& into,
                         const std::string& value) {
    // The French words of the value ride in the option's type name: CLI11
    // shows that only in its own help, which the command line does not use.
    return app.add_option(name, into)
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->type_name(value);
}

std::string expected_value(const CLI::Option& option) { return option.get_type_name(); }

void CommonOptions::declare(CLI::App& app) {
    // CLI11's own help and refusals are not used: -h is a plain flag, and
    // anything not declared is kept aside to be told in French.
    app.set_help_flag();
    app.allow_extras();
    app.add_flag("-h,--help", help_);
    app.add_option("BASE", base_);
    text_option(app, "-o", output_, "le nom du fichier");
    app.add_flag("--strict", strict_);
}

CommonOptions::Started CommonOptions::start(const CLI::App& app, const char* command, Warnings& warnings) const {
    if (app.count("BASE") == 0) throw Failure(status_usage, "il manque le nom de base (BASE)");
    warnings = Warnings(strict_);
    platform::report_closed_pipes();
    Started s;
    s.base = base_of(base_);
    s.output = output_file(single("-o", output_, command));
    refuse_run_files_as_output(s.output, s.base);
    return s;
}

Status show_help(const char* text) {
    write_output(std::nullopt, text);
    return status_done;
}

}  // namespace cli

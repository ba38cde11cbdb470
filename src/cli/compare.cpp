// compare profile|series REF SCEN ...: what a scenario changes against the
// reference run, along the river (profile) or at places over time (series).
// One command with two subcommands, each a comparison of its own.
#include <CLI/CLI.hpp>

#include "cli/command_options.hpp"
#include "cli/commands.hpp"
#include "cli/compare_call.hpp"
#include "cli/compare_profile.hpp"
#include "cli/compare_series.hpp"
#include "cli/failure.hpp"
#include "cli/help.hpp"
#include "cli/parse_mistakes.hpp"
#include "cli/profile_path.hpp"

namespace cli {

namespace {

// Holds what both subcommands parse into. declare binds each option to a member here, so run must
// only read the members after CLI11 has parsed. Each subcommand has its own CompareOptions, so
// REF, SCEN and the shared options are declared twice.
class CompareCommand final : public Command {
public:
    void declare(CLI::App& app) override {
        // The default help flag is removed and -h is declared as a plain flag, so run answers help
        // through show_help. allow_extras leaves unknown words in remaining(), where run refuses
        // them with its own message instead of CLI11's.
        app.set_help_flag();
        app.allow_extras();
        app.add_flag("-h,--help", help_);
        profile_app_ = app.add_subcommand("profile");
        profile_.declare(*profile_app_);
        text_option(*profile_app_, "--reach", reach_text_, "le numero du bief");
        text_option(*profile_app_, "--time", times_text_, "la date");
        profile_app_->add_flag("--max", max_);
        profile_app_->add_flag("--min", min_);

        series_app_ = app.add_subcommand("series");
        series_.declare(*series_app_);
        text_option(*series_app_, "--at", at_, "BIEF:PK");
        series_app_->add_flag("--summary", summary_);
        text_option(*series_app_, "--threshold", thresholds_, "les seuils (Z=218.5)");
    }

    Status run(const CLI::App& app, Warnings& warnings) override {
        const bool profile = profile_app_->parsed();
        const bool series = series_app_->parsed();
        // Help is answered first, before leftover words or a missing subcommand are refused,
        // whether it was asked of compare itself or of the subcommand given.
        if (help_ || (profile && profile_.help_asked()) || (series && series_.help_asked())) return show_help(compare_help);
        if (!app.remaining().empty()) throw Failure(status_usage, leftover(app.remaining()));
        if (!profile && !series)
            throw Failure(status_usage, "compare attend profile ou series : rododori compare profile REF SCEN ...");
        // If both subcommands report being parsed, profile is the one run.
        CLI::App& sub = profile ? *profile_app_ : *series_app_;
        if (!sub.remaining().empty()) throw Failure(status_usage, leftover(sub.remaining()));
        if (profile) {
            // The shared options are checked first, so their usage errors come before a missing
            // --reach.
            const CompareOptions::Checked asked = profile_.check(sub, "compare", warnings);
            std::vector<std::int32_t> reaches = parse_reaches(reach_text_);
            if (reaches.empty()) throw Failure(status_usage, "il manque --reach N");
            // The constructor refuses the remaining usage mistakes (nothing to compare,
            // --from/--to without an envelope) before any file is opened.
            CompareProfile comparison(asked, std::move(reaches), times_text_, max_, min_);
            compare(comparison, "profile", asked, warnings);
        } else {
            const CompareOptions::Checked asked = series_.check(sub, "compare", warnings);
            CompareSeries comparison(asked, at_, summary_, thresholds_);
            compare(comparison, "series", asked, warnings);
        }
        // The status comes from the Warnings that check rebuilt with this subcommand's --strict.
        return warnings.status();
    }

private:
    bool help_ = false;
    CLI::App* profile_app_ = nullptr;
    CLI::App* series_app_ = nullptr;
    CompareOptions profile_, series_;
    std::vector<std::string> reach_text_, times_text_, at_, thresholds_;
    bool max_ = false;
    bool min_ = false;
    bool summary_ = false;
};

}  // namespace

std::unique_ptr<Command> make_compare_command() { return std::make_unique<CompareCommand>(); }

}  // namespace cli

/*
 * Sets a reference run and a scenario run side by side and refuses calls they cannot both serve.
 * Each ComparedRun finds its run from a base path and opens its results files. It gathers its
 * reading warnings in a Warnings of its own, which hand_warnings passes on to the call's.
 * run_side_by_side runs the scenario's pass on a second thread and the reference's on the calling
 * one, and rethrows a failure only once both have ended. The checks refuse a reach or a variable
 * letter that either run lacks: refuse_letters_missing before the passes, from skimmed record
 * heads, and require_letter_in_both after them, from what the engines met.
 */
#include "cli/compare_runs.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <exception>
#include <thread>

#include "cli/compare_letters.hpp"
#include "cli/failure.hpp"
#include "cli/run_json.hpp"

namespace cli {

// files_ is built from run_ and reading_, so it relies on those members being declared, and
// therefore initialised, before it.
ComparedRun::ComparedRun(const std::string& base, const char* role)
    : role_(role), run_(find_run(base)), files_(run_, reading_) {}

void ComparedRun::hand_warnings(Warnings& call) {
    // Only a file readable up to a record warns while it is read.
    const std::vector<std::string>& lines = reading_.lines();
    // handed_ keeps how many lines were already passed on, so a later call hands over only the
    // newer lines and never repeats one.
    for (; handed_ < lines.size(); ++handed_) {
        // The status is read when the lines are handed over, so every line handed in one call is
        // tagged the same way.
        if (reading_.status() == status_partial) {
            call.add_partial(lines[handed_]);
        } else {
            call.add(lines[handed_]);
        }
    }
}

void run_side_by_side(ComparedRun& reference, ComparedRun& scenario) {
    // Failures are held as exception_ptr and not left to escape. An exception leaving the thread's
    // function would end the program. One leaving the reference's pass would skip the join, and a
    // joinable std::thread that is destroyed also ends the program.
    std::exception_ptr reference_failed, scenario_failed;
    std::thread other([&] {
        try {
            scenario.files().run_all();
        } catch (...) {
            scenario_failed = std::current_exception();
        }
    });
    try {
        reference.files().run_all();
    } catch (...) {
        reference_failed = std::current_exception();
    }
    // The join comes before any rethrow because the lambda holds the scenario and scenario_failed
    // by reference.
    other.join();
    if (reference_failed) std::rethrow_exception(reference_failed);
    // When both passes fail, only the reference's failure is thrown and the scenario's is dropped.
    if (scenario_failed) std::rethrow_exception(scenario_failed);
}

void check_reach_in_both(const ComparedRun& reference, const ComparedRun& scenario, std::int32_t reach) {
    for (const ComparedRun* run : {&reference, &scenario}) {
        // Each run's network is taken from its first results file. Reach presence and section
        // lists there stand for the whole run.
        const RunResultsFile& f = *run->files().files().front();
        const results::Network net = f.file->network();
        if (!net.has_reach(reach)) {
            const ComparedRun& other = run == &reference ? scenario : reference;
            const results::Network has = other.files().files().front()->file->network();
            // The refusal gives both runs' reach counts, so asking for reach 5 of a 3-reach
            // reference next to a 6-reach scenario shows where it is missing.
            refuse("le bief " + std::to_string(reach) + " n'existe pas dans " + run->named() + " : " + f.path + " a " +
                   std::to_string(net.reach_count()) + " bief(s), " + other.files().files().front()->path + " (" +
                   other.named() + ") en a " + std::to_string(has.reach_count()) +
                   " ; seuls les biefs des deux calculs se comparent");
        }
        // A reach that exists but has no section is refused too, because nothing can be placed on
        // it.
        if (net.sections_of(reach).empty())
            refuse("le bief " + std::to_string(reach) + " n'a aucune section dans " + run->named());
    }
}

namespace {

std::string letters_held(ComparedRun& run) {
    std::string met;
    for (const auto& f : run.files().files()) {
        run.files().stored(*f, 0);  // what the whole file holds
        // Every variable in each file's catalogue adds its letter, joined with ", " across all the
        // run's files, so a letter found in two files is listed twice.
        for (const results::VariableSummary& v : f->engine->catalogue().variables)
            met += (met.empty() ? "" : ", ") + letter_text(v.letter);
    }
    return met.empty() ? "aucune variable" : met;
}

std::string letters_text(const std::vector<char>& letters) {
    std::string text;
    // letter_text takes the letter as an unsigned byte, as catalogue letters are.
    for (const char letter : letters)
        text += (text.empty() ? "" : ", ") + letter_text(static_cast<std::uint8_t>(letter));
    return text.empty() ? "aucune variable" : text;
}

[[noreturn]] void refuse_missing_letter(const RunResultsFile& f, const ComparedRun& run, char letter,
                                        const std::string& reference_holds, const std::string& scenario_holds) {
    refuse("la variable " + std::string(1, letter) + " n'a aucun enregistrement dans " + f.path + " (" + run.named() +
           ") ; variables de la reference : " + reference_holds + " ; du scenario : " + scenario_holds);
}

}  // namespace

void refuse_letters_missing(ComparedRun& reference, ComparedRun& scenario, const std::vector<char>& letters) {
    // Each file skimmed once for the letters asked of it.
    std::map<std::string, std::vector<char>> asked;
    // Letters are grouped by the file that serves them, so each path is skimmed once for all of
    // its letters. A path used by both runs gets the letter pushed twice, and the find below takes
    // the first.
    for (const char letter : letters)
        for (ComparedRun* run : {&reference, &scenario}) asked[run->files().for_letter(letter).path].push_back(letter);
    std::map<std::string, Skimmed> skimmed;
    for (const auto& [path, of_file] : asked) skimmed[path] = skim_for_letters(path, of_file);
    for (const char letter : letters) {
        for (ComparedRun* run : {&reference, &scenario}) {
            const RunResultsFile& f = run->files().for_letter(letter);
            const std::vector<char>& of_file = asked[f.path];
            // held is read at the letter's place in the list that the path was skimmed for.
            const std::size_t i = static_cast<std::size_t>(std::find(of_file.begin(), of_file.end(), letter) - of_file.begin());
            // Only a proven absence is refused here. A letter held, or not yet known, is left to
            // the passes.
            if (skimmed[f.path].held[i] != LetterHeld::no) continue;
            // What each run holds, told as after a pass.
            std::array<std::string, 2> holds;
            for (std::size_t side = 0; side < 2; ++side) {
                std::vector<char> all;
                for (const auto& file : (side == 0 ? reference : scenario).files().files()) {
                    const auto known = skimmed.find(file->path);
                    const std::optional<std::vector<char>> of =
                        known != skimmed.end() && known->second.all ? known->second.all : letters_of_file(file->path);
                    // If some file's letters cannot be told, the whole check gives up without
                    // refusing, leaving the letter to require_letter_in_both after the passes.
                    if (!of) return;
                    all.insert(all.end(), of->begin(), of->end());
                }
                holds[side] = letters_text(all);
            }
            // refuse_missing_letter does not return, so the first missing letter found ends the
            // call.
            refuse_missing_letter(f, *run, letter, holds[0], holds[1]);
        }
    }
}

void require_letter_in_both(ComparedRun& reference, ComparedRun& scenario, char letter) {
    for (ComparedRun* run : {&reference, &scenario}) {
        RunResultsFile& f = run->files().for_letter(letter);
        // A letter met on the way is there; only one not met needs the rest of the file.
        const auto& met = f.engine->catalogue().variables;
        // The catalogue is checked first because it is free. Only a letter not met on the way asks
        // stored(f, letter), which may read the rest of the file.
        if (std::any_of(met.begin(), met.end(), [&](const auto& v) { return v.letter == static_cast<std::uint8_t>(letter); }))
            continue;
        if (run->files().stored(f, letter) != nullptr) continue;
        // letters_held is only worked out on refusal, since it calls stored on every file of both
        // runs.
        refuse_missing_letter(f, *run, letter, letters_held(reference), letters_held(scenario));
    }
}

}  // namespace cli

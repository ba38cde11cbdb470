// The two runs of a comparison, each with its results files and their
// engines, read side by side: one thread per run, each file in one forward
// pass, so that a comparison takes about as long as the longer of the two
// extractions.
#pragma once

#include <string>
#include <vector>

#include "cli/open_files.hpp"
#include "cli/warnings.hpp"

namespace cli {

class ComparedRun {
public:
    // `role` is "la reference" or "le scenario", as messages name the run.
    ComparedRun(const std::string& base, const char* role);
    ComparedRun(const ComparedRun&) = delete;
    ComparedRun& operator=(const ComparedRun&) = delete;

    const char* role() const { return role_; }
    const RunFiles& run() const { return run_; }
    RunResultsFiles& files() { return files_; }
    const RunResultsFiles& files() const { return files_; }
    // "la reference ref" or "le scenario runs/projet".
    std::string named() const { return std::string(role_) + " " + run_.base; }

    // The warnings of its reading (a file readable only up to a record) not
    // yet handed over, given to the call's: each run gathers its own while the
    // two passes run side by side.
    void hand_warnings(Warnings& call);

private:
    const char* role_;
    RunFiles run_;
    Warnings reading_;
    RunResultsFiles files_;
    std::size_t handed_ = 0;
};

// The pass of each run, the scenario's in a thread of its own; a failure in
// either is thrown here once both have ended (the reference's first).
void run_side_by_side(ComparedRun& reference, ComparedRun& scenario);

// Refuses a reach that one run lacks (status 1), naming what each run holds.
void check_reach_in_both(const ComparedRun& reference, const ComparedRun& scenario, std::int32_t reach);

// Before the passes: refuses (status 1) a letter of which one run has no
// record, as require_letter_in_both does after them, when skimming the
// records' heads tells it; a file that cannot be skimmed to its end is left
// to the pass.
void refuse_letters_missing(ComparedRun& reference, ComparedRun& scenario, const std::vector<char>& letters);

// After the passes: refuses a letter of which one run has no record (status
// 1), naming the letters each run holds (which may take the rest of a file).
void require_letter_in_both(ComparedRun& reference, ComparedRun& scenario, char letter);

}  // namespace cli

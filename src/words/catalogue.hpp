// The catalogue of a run as text: for each results file, its network and the
// variables stored with their dates; the last simulated date of the final
// state. The dialogue's --info and the command line's info print the same
// lines, each with its own line ends and its own way of ending on a failure.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "results/engine.hpp"
#include "results/results_file.hpp"
#include "run/run_files.hpp"

namespace words {

using Lines = std::function<void(const std::string&)>;

// How the catalogue reads each results file: its records stepped over by
// their markers (as the tool has always read them for --info) or each one
// checked whole, and what is done with a file readable only up to a record
// (nothing when `unreadable` is empty: the file is described as far as it
// goes).
struct CatalogueReading {
    results::RecordReader::Framing framing = results::RecordReader::Framing::stepped_over;
    std::function<void(const std::string& file, std::int64_t file_size, const results::UnreadableRecord& at,
                       const std::vector<results::VariableSummary>& read)>
        unreadable;
};

results::ResultsFile open_for_catalogue(const std::string& path, const CatalogueReading& reading);
// One pass over the time records: only their count, date and letter are read.
results::CatalogueResult catalogue_pass(results::ResultsFile& file, const CatalogueReading& reading);

// Writes the catalogue one line at a time, as it goes: the lines of a file
// already read stay written when a later one fails.
void catalogue_text(const run::RunFiles& run, const Lines& out, const CatalogueReading& reading);

}  // namespace words

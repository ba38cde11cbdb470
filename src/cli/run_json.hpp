// The parts of a JSON document that every command shares: the tool and the run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/calendar.hpp"
#include "cli/json.hpp"
#include "cli/json_writer.hpp"
#include "cli/status.hpp"
#include "cli/run_files.hpp"
#include "cli/values.hpp"
#include "results/results_file.hpp"
#include "words/letters.hpp"

namespace cli {

// The head of a document: the tool's version and the command.
Json document_head(const char* command);

// The run: its base, its index and the results files read, each with its date
// width and the letters taken from it.
struct FileRead {
    std::string path;
    bool long_dates = false;
    std::vector<char> letters;
};
// The members "variable" and, when it has one, "unit" of a curve of `letter`.
void write_variable(JsonWriter& j, char letter);

// The members "reach" and "pk" of a place asked, then "section" and
// "section_pk" of the section chosen for it.
void write_place_section(JsonWriter& j, const Place& place, std::int32_t section, float section_pk);

// Writes the members "rododori" and "command" of a document, then "run".
void write_head(JsonWriter& j, const char* command, const RunFiles& run, const std::vector<FileRead>& files);
// The member `key` describing a run: its base, index and the results files read.
void write_run_files(JsonWriter& j, const char* key, const RunFiles& run, const std::vector<FileRead>& files);

// Writes the window asked, in hours ({"from_hours": .., "to_hours": ..}, null
// where a bound is not given).
void write_window(JsonWriter& j, const std::optional<double>& from_hours, const std::optional<double>& to_hours);

// Writes "t0", the date of the run's time 0, when one is given, as the
// points' dates are written.
void write_time_origin(JsonWriter& j, const std::optional<TimeOrigin>& t0);

// Writes the members that end a series or profile document: the call's
// warnings and its status (0, or 4 when a results file ends inside a record),
// so that a saved document keeps the fact that the run was partial.
void write_tail(JsonWriter& j, const std::vector<std::string>& warnings, Status status);

using words::letter_text;
using words::variable_title;

}  // namespace cli

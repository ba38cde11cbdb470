/*
 * Writes the JSON members that the commands share: the tool and command, the run and its results
 * files, the window, the time origin, a curve's variable and place, and the closing warnings and
 * status. These functions write members into an object the caller has already opened, and the
 * caller closes it. document_head instead builds a Json value.
 */
#include "cli/run_json.hpp"

#include "cli/commands.hpp"

namespace cli {

Json document_head(const char* command) {
    Json j;
    j["rododori"] = version;
    j["command"] = command;
    return j;
}

void write_head(JsonWriter& j, const char* command, const RunFiles& run, const std::vector<FileRead>& files) {
    j.key("rododori").string(version);
    j.key("command").string(command);
    write_run_files(j, "run", run, files);
}

void write_run_files(JsonWriter& j, const char* key, const RunFiles& run, const std::vector<FileRead>& files) {
    j.key(key).begin_object();
    j.key("base").string(run.base);
    j.key("index").string(run.index);
    j.key("results_files").begin_array();
    for (const FileRead& f : files) {
        j.begin_object();
        j.key("file").string(f.path);
        // The date width in bytes: 8 for long dates, 4 otherwise.
        j.key("date_bytes").integer(f.long_dates ? 8 : 4);
        j.key("variables").begin_array();
        // Each letter is written as a one-character string; the loop binds by reference so the
        // view points into the vector.
        for (const char& c : f.letters) j.string(std::string_view(&c, 1));
        j.end_array();
        j.end_object();
    }
    j.end_array();
    j.end_object();
}

void write_window(JsonWriter& j, const std::optional<double>& from_hours, const std::optional<double>& to_hours) {
    j.begin_object();
    // A bound that is not given is written as null.
    j.key("from_hours").number(from_hours);
    j.key("to_hours").number(to_hours);
    j.end_object();
}

void write_tail(JsonWriter& j, const std::vector<std::string>& warnings, Status status) {
    j.key("warnings").begin_array();
    for (const std::string& w : warnings) j.string(w);
    j.end_array();
    // The status is written as its process exit code.
    j.key("status").integer(exit_code(status));
}

void write_time_origin(JsonWriter& j, const std::optional<TimeOrigin>& t0) {
    if (!t0) return;
    // The date at 0 hours is the run's time origin.
    j.key("t0").string(t0->date_text(0.0));
}

void write_variable(JsonWriter& j, char letter) {
    j.key("variable").string(std::string_view(&letter, 1));
    // The "unit" member is left out when the letter has no unit.
    if (const std::optional<std::string> unit = words::unit_of(letter)) j.key("unit").string(*unit);
}

void write_place_section(JsonWriter& j, const Place& place, std::int32_t section, float section_pk) {
    j.key("reach").integer(place.reach);
    j.key("pk").value(place.pk);
    j.key("section").integer(section);
    j.key("section_pk").value(section_pk);
}

}  // namespace cli

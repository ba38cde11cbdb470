// info BASE [--json]: what a run holds. For each results file named by the
// index, the network's reaches and, for each variable stored, its records and
// dates; the last simulated date of Rivo_fin.ini. The text is the catalogue
// the dialogue's --info prints, with LF line ends.
#include <algorithm>

#include <CLI/CLI.hpp>

#include "cli/command_options.hpp"
#include "cli/commands.hpp"
#include "cli/failure.hpp"
#include "cli/help.hpp"
#include "cli/info_json.hpp"
#include "cli/json.hpp"
#include "cli/numbers.hpp"
#include "cli/output.hpp"
#include "cli/run_files.hpp"
#include "cli/run_json.hpp"
#include "results/engine.hpp"
#include "results/results_file.hpp"
#include "words/catalogue.hpp"

namespace cli {

namespace {

// Every record checked whole; a results file readable only up to a record
// is described up to its last whole record, with a warning.
words::CatalogueReading checked_reading(Warnings& warnings) {
    // The framing is set to checked, so each record is verified whole. A file that stops being
    // readable is then reported through the callback rather than read past its last whole record.
    words::CatalogueReading reading;
    reading.framing = results::RecordReader::Framing::checked;
    // The callback holds `warnings` by reference, so the reading must not be used after that
    // Warnings object is gone. It passes no letters, which makes unreadable_warning cite the last
    // date of every variable read.
    reading.unreadable = [&warnings](const std::string& file, std::int64_t file_size, const results::UnreadableRecord& at,
                                     const std::vector<results::VariableSummary>& read) {
        warnings.add_partial(unreadable_warning(file, file_size, at, read, {}));
    };
    return reading;
}

// Builds one entry of the files array. The header's network is read first, then a single catalogue
// pass over the records using the same checked reading, and the file is closed before the
// variables are written out from the pass's summaries.
Json json_catalogue(const std::string& path, const std::vector<std::string>& lines, Warnings& warnings) {
    const words::CatalogueReading reading = checked_reading(warnings);
    results::ResultsFile file = words::open_for_catalogue(path, reading);
    const results::Network net = file.network();
    Json j;
    j["file"] = json_text(path);
    Json named = Json::array();
    for (const std::string& l : lines) named.push_back(l);
    j["index_lines"] = std::move(named);
    j["bytes"] = file.reader().file_size();
    // The size of a stored date depends on the header: 8 bytes for long dates, 4 otherwise.
    j["date_bytes"] = net.long_dates() ? 8 : 4;
    j["sections"] = net.section_count();
    Json reaches = Json::array();
    for (std::int32_t ib = 1; ib <= net.reach_count(); ++ib) {
        const auto [first, last] = net.sections_of(ib);
        Json r;
        r["reach"] = ib;
        r["first_section"] = first;
        r["last_section"] = last;
        // The clamp makes a reach whose last section comes before its first count 0 sections; its
        // pk loop then adds nothing.
        r["sections"] = std::max(last - first + 1, 0);
        Json pk = Json::array();
        for (std::int32_t s = first; s <= last; ++s) pk.push_back(json_value(net.pk(s)));
        r["pk"] = std::move(pk);
        reaches.push_back(std::move(r));
    }
    j["reaches"] = std::move(reaches);
    const results::CatalogueResult cat = words::catalogue_pass(file, reading);
    file.close();
    j["records"] = cat.records;
    Json variables = Json::array();
    for (const results::VariableSummary& l : cat.variables) {
        Json v;
        v["variable"] = json_text(letter_text(l.letter));
        v["title"] = variable_title(l.letter);
        if (const std::optional<std::string> unit = words::unit_of(static_cast<char>(l.letter)))
            v["unit"] = *unit;
        v["records"] = l.records;
        // json_number turns a non-finite value into null, so a variable with no finite first or
        // last date gives null rather than text that is not JSON.
        v["first_hours"] = json_number(hours_of(l.first));
        v["last_hours"] = json_number(hours_of(l.last));
        v["min_values"] = l.min_values;
        v["max_values"] = l.max_values;
        // A step absent from the summary is written as null; a present one is converted to hours
        // like the dates.
        const auto step_hours = [](const std::optional<double>& s) {
            return s ? json_number(hours_of(*s)) : Json(nullptr);
        };
        v["min_step_hours"] = step_hours(l.min_step);
        v["max_step_hours"] = step_hours(l.max_step);
        v["decreasing_dates"] = l.decreasing;
        variables.push_back(std::move(v));
    }
    j["variables"] = std::move(variables);
    return j;
}

}  // namespace

std::string info_json(const RunFiles& run, Warnings& warnings) {
    const run::DescribedFiles d = run::described_files(run);
    Json doc = document_head("info");
    Json r;
    r["base"] = json_text(run.base);
    r["index"] = json_text(run.index);
    const std::optional<float> minutes = last_simulated_minutes(run);
    // The minutes come from Rivo_fin.ini: 90 minutes gives 1.5 hours, and no value gives null.
    r["last_simulated_hours"] = minutes ? json_number(static_cast<double>(*minutes) / 60.0) : Json(nullptr);
    doc["run"] = std::move(r);
    Json files = Json::array();
    // When CCT names the same file as BIN, that file's index_lines list both names.
    if (d.bin) {
        std::vector<std::string> lines{"BIN"};
        if (d.cct_is_bin) lines.push_back("CCT");
        files.push_back(json_catalogue(*d.bin, lines, warnings));
    }
    if (d.cct) files.push_back(json_catalogue(*d.cct, {"CCT"}, warnings));
    doc["files"] = std::move(files);
    return dump(doc);
}

namespace {

// info BASE [--json] [-o FILE]: the catalogue of the run.
class InfoCommand final : public Command {
public:
    void declare(CLI::App& app) override {
        common_.declare(app);
        app.add_flag("--json", json_);
    }

    Status run(const CLI::App& app, Warnings& warnings) override {
        // Help is checked before start, so -h prints the text without looking for a run.
        if (common_.help_asked()) return show_help(info_help);
        const CommonOptions::Started started = common_.start(app, "info", warnings);
        std::string out;
        with_cli_failures([&] {
            const RunFiles run = find_run(started.base);
            if (json_) {
                out = info_json(run, warnings);
            } else {
                // The lines of --info, ending with LF as every text of the command line.
                words::catalogue_text(run, [&](const std::string& line) { out += line + "\n"; },
                                      checked_reading(warnings));
            }
        });
        // Warnings go to standard error first, then the output is written. The status comes from
        // the warnings, so a partial file ends with the status the warnings set.
        warnings.report();
        write_output(started.output, out);
        return warnings.status();
    }

private:
    CommonOptions common_;
    bool json_ = false;
};

}  // namespace

std::unique_ptr<Command> make_info_command() { return std::make_unique<InfoCommand>(); }

}  // namespace cli

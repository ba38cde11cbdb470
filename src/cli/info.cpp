// info BASE [--json] and --info BASE: what a run holds. For each results file
// named by the index, the network's reaches and, for each variable stored,
// its records and dates; the last simulated date of Rivo_fin.ini.
#include <algorithm>
#include <functional>

#include <CLI/CLI.hpp>

#include "cli/command_options.hpp"
#include "cli/commands.hpp"
#include "cli/failure.hpp"
#include "cli/help.hpp"
#include "cli/json.hpp"
#include "cli/numbers.hpp"
#include "cli/output.hpp"
#include "cli/run_files.hpp"
#include "cli/run_json.hpp"
#include "driver/legacy_errors.hpp"
#include "results/engine.hpp"
#include "results/results_file.hpp"
#include "textio/endings.hpp"
#include "textio/fields_out.hpp"
#include "textio/fixed_text.hpp"
#include "textio/unit_numbers.hpp"
#include "textio/units.hpp"

namespace cli {

namespace {

using Lines = std::function<void(const std::string&)>;

std::string pad(std::string s, std::size_t width) {
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

std::string right(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string hours_f(double seconds) { return textio::fmt_f(seconds / 3600.0, 16, 4); }

// The files the catalogue describes: the BIN file, and the CCT file when it
// is another one. An index that names neither is refused.
struct Described {
    std::optional<std::string> bin;
    std::optional<std::string> cct;  // another file than bin
    bool cct_is_bin = false;
};

Described files_of(const RunFiles& run) {
    Described d;
    if (!run.bin_name && !run.cct_name) throw NoResultsFile(run.index);
    if (run.bin_name) d.bin = run.bin_path();
    if (run.cct_name) {
        if (run.separate_concentrations()) {
            d.cct = run.cct_path();
        } else {
            d.cct_is_bin = true;
        }
    }
    return d;
}

// The info command (with `warnings`) reads every record checked whole, --info
// (without) as the tool always has.
results::ResultsFile open_results(const std::string& path, const Warnings* warnings) {
    return results::ResultsFile::open(path, nullptr, results::Access::chosen,
                                      warnings != nullptr ? results::RecordReader::Framing::checked
                                                          : results::RecordReader::Framing::stepped_over);
}

// One pass over the time records: only their count, date and letter are read.
// With `warnings`, a file readable only up to a record is described up to its
// last whole record, with a warning.
results::CatalogueResult catalogue_pass(results::ResultsFile& file, Warnings* warnings) {
    results::Engine engine(file);
    engine.add_catalogue();
    engine.run();
    if (warnings != nullptr && engine.unreadable()) {
        warnings->add_partial(unreadable_warning(file.name(), file.reader().file_size(), *engine.unreadable(),
                                                 engine.catalogue().variables, {}));
    }
    return engine.catalogue();
}

void text_catalogue(const std::string& path, const Lines& out, Warnings* warnings) {
    results::ResultsFile file = open_results(path, warnings);
    const results::Network net = file.network();
    out(" Fichier de resultats : " + path);
    out(" Taille : " + std::to_string(file.reader().file_size()) + " octets");
    out(std::string(" Dates sur ") + (net.long_dates() ? "8" : "4") + " octets");
    out(" Biefs : " + std::to_string(net.reach_count()) + "   Sections : " + std::to_string(net.section_count()));
    if (net.reach_count() > 0) {
        out(" Bief  Premiere  Derniere  Nombre      Pk premiere       Pk derniere");
        for (std::int32_t ib = 1; ib <= net.reach_count(); ++ib) {
            const auto [first, last] = net.sections_of(ib);
            out(" " + textio::fmt_i(ib, 4) + textio::fmt_i(first, 10) + textio::fmt_i(last, 10) +
                textio::fmt_i(std::max(last - first + 1, 0), 8) +
                textio::fmt_f(net.pk(first), 17, 3) +
                textio::fmt_f(net.pk(last), 18, 3));
        }
    }
    const results::CatalogueResult cat = catalogue_pass(file, warnings);
    file.close();
    if (cat.variables.empty()) {
        out(" Aucun enregistrement de resultats");
        return;
    }
    out(" Variable  Titre            Enregistrements Premiere date (h)  Derniere date (h)  Valeurs");
    for (const results::VariableSummary& l : cat.variables) {
        std::string values = std::to_string(l.min_values);
        if (l.max_values != l.min_values) values += " a " + std::to_string(l.max_values);
        out(" " + pad(letter_text(l.letter), 9) + " " + pad(variable_title(l.letter), 16) +
            right(std::to_string(l.records), 16) + hours_f(l.first) + "   " + hours_f(l.last) + "  " + values);
    }
    for (const results::VariableSummary& l : cat.variables) {
        if (l.decreasing) out(" Attention : les dates de la variable " + letter_text(l.letter) + " decroissent par endroits");
    }
}

void text(const RunFiles& run, const Lines& out, Warnings* warnings) {
    const Described d = files_of(run);
    if (d.bin) text_catalogue(*d.bin, out, warnings);
    if (d.cct_is_bin) out(" Concentrations (CCT) : meme fichier de resultats " + run.cct_path());
    if (d.cct) {
        if (d.bin) out("");
        text_catalogue(*d.cct, out, warnings);
    }
    if (const std::optional<float> minutes = last_simulated_minutes(run)) {
        out(" Derniere date simulee (Rivo_fin.ini) : " +
            textio::trim(textio::fmt_f(static_cast<double>(*minutes) / 60.0, 16, 4)) + " h");
    }
}

Json json_catalogue(const std::string& path, const std::vector<std::string>& lines, Warnings& warnings) {
    results::ResultsFile file = open_results(path, &warnings);
    const results::Network net = file.network();
    Json j;
    j["file"] = json_text(path);
    Json named = Json::array();
    for (const std::string& l : lines) named.push_back(l);
    j["index_lines"] = std::move(named);
    j["bytes"] = file.reader().file_size();
    j["date_bytes"] = net.long_dates() ? 8 : 4;
    j["sections"] = net.section_count();
    Json reaches = Json::array();
    for (std::int32_t ib = 1; ib <= net.reach_count(); ++ib) {
        const auto [first, last] = net.sections_of(ib);
        Json r;
        r["reach"] = ib;
        r["first_section"] = first;
        r["last_section"] = last;
        r["sections"] = std::max(last - first + 1, 0);
        Json pk = Json::array();
        for (std::int32_t s = first; s <= last; ++s) pk.push_back(json_value(net.pk(s)));
        r["pk"] = std::move(pk);
        reaches.push_back(std::move(r));
    }
    j["reaches"] = std::move(reaches);
    const results::CatalogueResult cat = catalogue_pass(file, &warnings);
    file.close();
    j["records"] = cat.records;
    Json variables = Json::array();
    for (const results::VariableSummary& l : cat.variables) {
        Json v;
        v["variable"] = json_text(letter_text(l.letter));
        v["title"] = variable_title(l.letter);
        v["records"] = l.records;
        v["first_hours"] = json_number(hours_of(l.first));
        v["last_hours"] = json_number(hours_of(l.last));
        v["min_values"] = l.min_values;
        v["max_values"] = l.max_values;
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

std::string json(const RunFiles& run, Warnings& warnings) {
    const Described d = files_of(run);
    Json doc = document_head("info");
    Json r;
    r["base"] = json_text(run.base);
    r["index"] = json_text(run.index);
    const std::optional<float> minutes = last_simulated_minutes(run);
    r["last_simulated_hours"] = minutes ? json_number(static_cast<double>(*minutes) / 60.0) : Json(nullptr);
    doc["run"] = std::move(r);
    Json files = Json::array();
    if (d.bin) {
        std::vector<std::string> lines{"BIN"};
        if (d.cct_is_bin) lines.push_back("CCT");
        files.push_back(json_catalogue(*d.bin, lines, warnings));
    }
    if (d.cct) files.push_back(json_catalogue(*d.cct, {"CCT"}, warnings));
    doc["files"] = std::move(files);
    return dump(doc);
}

// info BASE [--json] [-o FILE]: the catalogue of the run.
class InfoCommand final : public Command {
public:
    void declare(CLI::App& app) override {
        common_.declare(app);
        app.add_flag("--json", json_);
    }

    int run(const CLI::App& app, Warnings& warnings) override {
        if (common_.help_asked()) return show_help(info_help);
        const CommonOptions::Started started = common_.start(app, "info", warnings);
        std::string out;
        with_cli_failures([&] {
            const RunFiles run = find_run(started.base);
            if (json_) {
                out = json(run, warnings);
            } else {
                // The lines of --info, ending with LF as every text of the command line.
                text(run, [&](const std::string& line) { out += line + "\n"; }, &warnings);
            }
        });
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

void legacy_info(const std::string& base) {
    constexpr int unit = textio::unit_results;
    const auto open_failure = [](const std::string& name, int code) {
        textio::console_err().line(textio::ListLine().text("Erreur d'ouverture du fichier ").text(name).str());
        textio::stop_numeric(code);
    };
    try {
        const RunFiles run = find_run(base);
        driver::with_legacy_endings(unit, [&] {
            text(run, [](const std::string& line) { textio::console_out().line(line); }, nullptr);
        });
    } catch (const RunFileUnreadable& e) {
        open_failure(e.file, textio::stop_run_file_missing);
    } catch (const NoResultsFile&) {
        open_failure(std::string(32, ' '), textio::stop_results_missing);
    } catch (const results::OpenFailure& e) {
        open_failure(e.file, textio::stop_results_missing);
    }
}

}  // namespace cli

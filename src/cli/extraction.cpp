/*
 * Parses and checks the options shared by series and profile, then drives one extraction. check
 * turns the raw option strings into a Checked set: format, separator, time origin, window and
 * requests. It reads --t0 before --from and --to, because a date in those needs it. extract runs a
 * fixed order: find the run, open its files, plan, one pass, served, close, report the warnings,
 * then write NetCDF, CSV or a JSON/HTML document. Every refusal is thrown as a Failure carrying
 * status_usage.
 */
#include "cli/extraction.hpp"

#include <CLI/CLI.hpp>

#include "cli/command_options.hpp"
#include "cli/failure.hpp"
#include "cli/html.hpp"
#include "cli/json_writer.hpp"
#include "cli/netcdf_writer.hpp"
#include "cli/output_buffer.hpp"
#include "words/letters.hpp"

namespace cli {

namespace {

Format format_of(const std::optional<std::string>& f) {
    // An absent --format means CSV.
    if (!f || *f == "csv") return Format::csv;
    if (*f == "json") return Format::json;
    if (*f == "html") return Format::html;
    if (*f == "netcdf") {
        // netcdf is accepted only when the tool was built with the NetCDF library; otherwise it is
        // a usage error.
        if (!netcdf_built())
            throw Failure(status_usage, "--format netcdf n'est pas disponible : ce rododori est construit sans la "
                                        "bibliotheque NetCDF (ecrivez csv, json ou html)");
        return Format::netcdf;
    }
    throw Failure(status_usage, "--format attend csv, json, html ou netcdf, pas \"" + *f + "\"");
}

char separator_of(const std::optional<std::string>& sep, Format format) {
    if (!sep) return ',';
    if (*sep != "," && *sep != ";") throw Failure(status_usage, "--sep attend , ou ;, pas \"" + *sep + "\"");
    // The value is checked before the format, so "--sep x" is refused for its value even with
    // json.
    if (format != Format::csv) throw Failure(status_usage, "--sep ne sert qu'avec le format csv");
    return (*sep)[0];
}

std::optional<double> hours_option(const char* name, const std::vector<std::string>& values,
                                   const std::optional<TimeOrigin>& t0) {
    const std::optional<std::string> v = single(name, values, "");
    if (!v) return std::nullopt;
    // A value that looks like a date becomes hours after --t0; any other value is parsed as a
    // number of hours.
    if (looks_like_date(*v)) return hours_of_date(name, *v, t0);
    return parse_hours_double(name, *v);
}

// CF time counts from a date: hours alone do not make a NetCDF time.
void require_time_origin_for_netcdf(const ExtractionOptions::Checked& c) {
    if (c.format == Format::netcdf && !c.t0)
        throw Failure(status_usage, "--format netcdf demande --t0 DATE, la date du temps 0 du calcul "
                                    "(par exemple --t0 2024-01-15T06:00) : le temps CF se compte depuis une date");
}

}  // namespace

double hours_of_date(const std::string& option, const std::string& text, const std::optional<TimeOrigin>& t0) {
    const TimeOrigin date = parse_date(option, text);
    if (!t0)
        throw Failure(status_usage, option + " " + text + " est une date : donnez aussi la date du temps 0 avec --t0");
    // The date and --t0 must both carry an offset or both lack one.
    if (!t0->agrees_with(date))
        throw Failure(status_usage, option + " " + text + " a un decalage horaire alors que --t0 n'en a pas");
    // Seconds become hours: a date 5400 s after time 0 gives 1.5 h.
    return t0->seconds_to(date) / 3600.0;
}

std::string column_with_unit(const std::string& column, char letter, bool units) {
    // The unit is looked up only when --units is asked: "Q" with unit "m3/s" gives "Q [m3/s]", and
    // an unknown unit leaves the name as it is.
    const std::optional<std::string> unit = units ? words::unit_of(letter) : std::nullopt;
    return unit ? column + " [" + *unit + "]" : column;
}

void ExtractionOptions::declare(CLI::App& app) {
    text_option(app, "--var", var_, "les lettres des variables");
    text_option(app, "--from", from_, "la date en heures");
    text_option(app, "--to", to_, "la date en heures");
    text_option(app, "--format", format_, "le format (csv, json, html ou netcdf)");
    text_option(app, "--requests", requests_, "le nom du fichier de demandes");
    text_option(app, "--sep", sep_, "le separateur (, ou ;)");
    text_option(app, "--t0", t0_, "la date du temps 0 (2024-01-15T06:00)");
    app.add_flag("--units", units_);
}

ExtractionOptions::Checked ExtractionOptions::check(const char* command) const {
    // --var is required, so it is checked before any other option.
    if (var_.empty()) throw Failure(status_usage, "il manque --var");
    Checked c;
    c.letters = parse_letters(var_);
    c.format = format_of(single("--format", format_, command));
    c.separator = separator_of(single("--sep", sep_, command), c.format);
    // --t0 must be parsed before --from and --to, which may be dates counted from it.
    if (const std::optional<std::string> t0 = single("--t0", t0_, command)) c.t0 = parse_date("--t0", *t0);
    c.units = units_;
    c.from_hours = hours_option("--from", from_, c.t0);
    c.to_hours = hours_option("--to", to_, c.t0);
    // Equal bounds are accepted; only a --from after --to is refused.
    if (c.from_hours && c.to_hours && *c.from_hours > *c.to_hours)
        throw Failure(status_usage, "--from est apres --to");
    // The requests of a file come after those of the options, in its order.
    c.requests_file = single("--requests", requests_, command);
    if (c.requests_file) c.requests = read_requests(*c.requests_file);
    // Checked last, once both the format and --t0 are known.
    require_time_origin_for_netcdf(c);
    return c;
}

void extract(Extraction& extraction, const std::string& base, Format format, const std::optional<std::string>& output,
             Warnings& warnings) {
    // A NetCDF file is written whole, then put in its place: not a stream.
    if (format == Format::netcdf && !output)
        throw Failure(status_usage, "--format netcdf ecrit un fichier : donnez -o FICHIER.nc");
    with_cli_failures([&] {
        const RunFiles run = find_run(base);
        RunResultsFiles files(run, warnings);
        // Requests are added before the single pass, which reads only what was planned.
        extraction.plan(files);
        files.run_all();
        // What the pass could not serve is refused or warned of before the files are closed.
        extraction.served(files, warnings);
        files.close_all();
        // Warnings are reported before any output is written.
        warnings.report();

        if (format == Format::netcdf) {
            // NetCDF goes straight to the path and returns before an Output is opened on it.
            write_netcdf(extraction.netcdf_dataset(run, files), *output);
            return;
        }
        Output out(output);
        if (format == Format::csv) {
            extraction.write_table(out, files);
        } else {
            // JSON and HTML are built in an OutputBuffer over `out`, which must be flushed before
            // out.close.
            OutputBuffer buffer(out);
            const auto document = [&](JsonWriter& j) { extraction.write_document(j, run, files, warnings); };
            write_json_or_page(buffer, format == Format::html, document, warnings.lines());
            buffer.flush();
        }
        out.close();
    });
}

void warn_empty_window(Warnings& warnings, const std::optional<double>& from_hours,
                       const std::optional<double>& to_hours, char letter, RunResultsFiles& files, RunResultsFile& file,
                       const std::vector<std::string>& columns) {
    // Telling an empty window from a letter the file does not have (refused)
    // may take the rest of the file.
    const results::VariableSummary& v = files.require_stored(file, letter);
    std::string listed;
    // Columns are joined with ", ", and the singular "colonne vide" is used for a single column.
    for (const std::string& c : columns) listed += (listed.empty() ? "" : ", ") + c;
    warnings.add(window_text(from_hours, to_hours) + " ne contient aucun enregistrement de " + letter +
                 " (dates stockees dans " + file.path + " : " + stored_dates_text(v) + ") : " +
                 (columns.size() > 1 ? "colonnes vides " : "colonne vide ") + listed);
}

}  // namespace cli

/*
 * Runs one comparison from start to finish, whichever the comparison. A NetCDF output without -o
 * is refused before anything is opened. Then both runs are opened, the comparison plans its
 * requests, both runs' passes are made, and the comparison checks what was served. The result is
 * written as NetCDF, CSV, JSON or an HTML page, and the verdict lines go to the error stream last.
 * Both runs' warnings are collected at two points: once after the passes and again after served,
 * which can add more.
 */
#include "cli/compare_call.hpp"

#include "cli/cf_common.hpp"
#include "cli/failure.hpp"
#include "cli/netcdf_writer.hpp"
#include "cli/html.hpp"
#include "cli/output_buffer.hpp"
#include "cli/run_json.hpp"
#include "words/version.hpp"

namespace cli {

namespace {

// Where the data comes from: both runs, each with its results files, and how
// the scenario's time is set against the reference's.
std::vector<CfAttribute> netcdf_attributes(const char* command, const ComparedRun& reference,
                                           const ComparedRun& scenario, double shift_seconds) {
    // The title says "Profils en long" only for "profile"; any other command name gets the series
    // title. The reference's run and files give the base global attributes.
    std::vector<CfAttribute> a = cf_global_attributes(
        std::string(std::string_view(command) == "profile" ? "Profils en long" : "Series temporelles") +
            " du scenario " + scenario.run().base + " compare au calcul de reference " + reference.run().base,
        reference.run(), reference.files());
    // The reference's results_file entries are renamed so that the scenario's entries can sit
    // beside them under a name of their own.
    for (CfAttribute& x : a)
        if (x.name == "results_file") x.name = "reference_results_file";
    // This call is made only to collect the scenario's results_file entries. Its title is empty
    // and every other attribute it returns is dropped.
    for (const CfAttribute& x : cf_global_attributes("", scenario.run(), scenario.files()))
        if (x.name == "results_file") a.push_back({"scenario_results_file", x.value});
    a.push_back({"reference_run", reference.run().base});
    a.push_back({"scenario_run", scenario.run().base});
    // The shift is stored in hours, for example 5400 s gives 1.5.
    a.push_back({"scenario_shift_hours", shift_seconds / 3600.0});
    return a;
}

}  // namespace

void compare(Comparison& comparison, const char* command, const CompareOptions::Checked& asked, Warnings& warnings) {
    const Format format = asked.extraction.format;
    // A NetCDF file is written whole, then put in its place: not a stream.
    if (format == Format::netcdf && !asked.output)
        throw Failure(status_usage, "--format netcdf ecrit un fichier : donnez -o FICHIER.nc");
    with_cli_failures([&] {
        ComparedRun reference(asked.reference, "la reference");
        ComparedRun scenario(asked.scenario, "le scenario");
        // plan must add every request before run_side_by_side, because the passes serve only what
        // was added to the engines.
        comparison.plan(reference, scenario);
        run_side_by_side(reference, scenario);
        reference.hand_warnings(warnings);
        scenario.hand_warnings(warnings);
        // served reads what the passes produced and may add warnings, so the runs hand over their
        // warnings again right after it.
        comparison.served(reference, scenario, warnings);
        reference.hand_warnings(warnings);
        scenario.hand_warnings(warnings);
        // The files are closed before anything is written. The profile comparison writes only from
        // the cells it filled in served.
        reference.files().close_all();
        scenario.files().close_all();
        warnings.report();

        if (format == Format::netcdf) {
            CfDataset d = comparison.netcdf_dataset(*asked.extraction.t0);
            d.attributes = netcdf_attributes(command, reference, scenario, asked.shift_seconds);
            write_netcdf(d, *asked.output);
            // For NetCDF the verdict follows the written file and no table or document is made.
            for (const std::string& line : comparison.verdict_lines()) write_error_line("rododori : " + line);
            return;
        }
        Output out(asked.output);
        if (format == Format::csv) {
            comparison.write_table(out);
        } else {
            // The JSON or HTML output goes through a buffer that is flushed explicitly before the
            // output is closed.
            OutputBuffer buffer(out);
            const auto document = [&](JsonWriter& j) {
                j.begin_object();
                j.key("rododori").string(words::version);
                j.key("command").string("compare");
                j.key("comparison").string(command);
                write_run_files(j, "reference", reference.run(), reference.files().described());
                write_run_files(j, "scenario", scenario.run(), scenario.files().described());
                write_time_origin(j, asked.extraction.t0);
                j.key("scenario_shift_hours").number(asked.shift_seconds / 3600.0);
                comparison.write_document(j);
                // The tail carries the same warning lines and status that the call returns.
                write_tail(j, warnings.lines(), warnings.status());
                j.end_object();
                j.finish();
            };
            write_json_or_page(buffer, format == Format::html, document, warnings.lines());
            buffer.flush();
        }
        out.close();
        // The verdict lines are written only after the output is closed, so a failure while
        // writing comes before any verdict.
        for (const std::string& line : comparison.verdict_lines()) write_error_line("rododori : " + line);
    });
}

}  // namespace cli

// What series and profile share: the options of the variables, the window,
// the requests file and the output's format, and the way a call goes: open
// the run's files, plan the requests, one pass per results file, what the
// pass could not serve, close, the warnings, then the table or document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/calendar.hpp"
#include "cli/cf_dataset.hpp"
#include "cli/open_files.hpp"
#include "cli/output.hpp"
#include "cli/values.hpp"
#include "cli/warnings.hpp"

namespace CLI {
class App;
}

namespace cli {

class JsonWriter;

enum class Format { csv, json, html, netcdf };

// The options of an extraction as the command line gives them, and checked.
class ExtractionOptions {
public:
    void declare(CLI::App& app);
    struct Checked {
        std::vector<char> letters;
        Format format = Format::csv;
        char separator = ',';  // of the CSV table: ',' or ';' (with decimal commas)
        std::optional<double> from_hours;
        std::optional<double> to_hours;
        // The requests of the --requests file, when one is given.
        std::optional<std::string> requests_file;
        std::vector<RequestText> requests;
        // The date of the run's time 0 (--t0): dates are then written beside the hours.
        std::optional<TimeOrigin> t0;
        // --units: the unit after each column's name, and in documents; without it
        // every table and document is as it was before units were known.
        bool units = false;
    };
    Checked check(const char* command) const;

private:
    std::vector<std::string> var_, from_, to_, format_, requests_, sep_;
    std::vector<std::string> t0_;
    bool units_ = false;
};

// The steps in which series and profile differ.
class Extraction {
public:
    virtual ~Extraction() = default;
    // Chooses the sections and adds the requests to the files' engines: a
    // request that cannot be served is refused before anything is read.
    virtual void plan(RunResultsFiles& files) = 0;
    // After the pass: refuses what could not be served, warns of what is empty.
    virtual void served(RunResultsFiles& files, Warnings& warnings) = 0;
    virtual void write_document(JsonWriter& j, const RunFiles& run, const RunResultsFiles& files,
                                const Warnings& warnings) = 0;
    virtual void write_table(Output& out, const RunResultsFiles& files) = 0;
    // The NetCDF dataset of the call (--format netcdf, which needs --t0).
    virtual CfDataset netcdf_dataset(const RunFiles& run, const RunResultsFiles& files) = 0;
};

// A value of --from, --to or --time given as a date: its hours after time 0.
// A date needs --t0 and the same presence of an offset as it (status 2).
double hours_of_date(const std::string& option, const std::string& text, const std::optional<TimeOrigin>& t0);

// The name of a table's column, with the unit of its letter after it when
// asked and known: "Q_1_6000 [m3/s]".
std::string column_with_unit(const std::string& column, char letter, bool units);

// One call of series or profile, from the run's base to the output.
void extract(Extraction& extraction, const std::string& base, Format format, const std::optional<std::string>& output,
             Warnings& warnings);

// The warning for a window in which a letter of a file has no record: its
// columns are written empty.
void warn_empty_window(Warnings& warnings, const std::optional<double>& from_hours,
                       const std::optional<double>& to_hours, char letter, RunResultsFiles& files, RunResultsFile& file,
                       const std::vector<std::string>& columns);

}  // namespace cli

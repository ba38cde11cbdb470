// How a comparison goes, whichever it is: both runs opened and checked before
// any time record is read, their passes side by side, what they could not
// serve refused or warned of, then the table or document, and the verdict.
#pragma once

#include <string>
#include <vector>

#include "cli/calendar.hpp"
#include "cli/cf_dataset.hpp"
#include "cli/column_table.hpp"
#include "cli/compare_options.hpp"
#include "cli/compare_runs.hpp"
#include "cli/json_writer.hpp"
#include "cli/output.hpp"

namespace cli {

class Comparison {
public:
    virtual ~Comparison() = default;
    // Checks what both runs must have and adds the requests to their engines.
    virtual void plan(ComparedRun& reference, ComparedRun& scenario) = 0;
    // After the passes: refuses what could not be served, warns of what is
    // empty, and compares.
    virtual void served(ComparedRun& reference, ComparedRun& scenario, Warnings& warnings) = 0;
    virtual void write_table(Output& out) = 0;
    // The same table kept as columns of numbers.
    virtual void write_columns(ColumnTable& table) = 0;
    // The members after the head of the document.
    virtual void write_document(JsonWriter& j) = 0;
    // The same without what it repeats of the table row by row, for a caller
    // that has the table (write_columns).
    virtual void write_description(JsonWriter& j) { write_document(j); }
    // The verdict, one French line per compared column.
    virtual std::vector<std::string> verdict_lines() const = 0;
    // The NetCDF dataset of the call (--format netcdf, which needs --t0), its
    // global attributes aside.
    virtual CfDataset netcdf_dataset(const TimeOrigin& t0) = 0;
};

// The call: `command` is "profile" or "series", as the document names it.
void compare(Comparison& comparison, const char* command, const CompareOptions::Checked& asked, Warnings& warnings);

}  // namespace cli

// A scenario against its reference run, compared by the command line's own
// comparison: the options checked by its parser, both passes side by side,
// the table kept as columns of numbers (no text between the comparison and
// the arrays) and the document written as the command line writes it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "arrays.hpp"
#include "bindings.hpp"
#include "call.hpp"
#include "cli/command_options.hpp"
#include "cli/compare_call.hpp"
#include "cli/compare_profile.hpp"
#include "cli/compare_series.hpp"
#include "cli/failure.hpp"
#include "cli/column_table.hpp"
#include "cli/output_buffer.hpp"
#include "cli/profile_path.hpp"

namespace py = pybind11;

namespace rododori_python {

namespace {

// The options of one comparison as the command line declares them.
struct CompareLine {
    cli::CompareOptions options;
    std::vector<std::string> reaches, times, at, thresholds;
    bool max = false, min = false, summary = false;

    void declare(CLI::App& app, bool profile) {
        options.declare(app);
        if (profile) {
            cli::text_option(app, "--reach", reaches, "le numero du bief");
            cli::text_option(app, "--time", times, "la date");
            app.add_flag("--max", max);
            app.add_flag("--min", min);
        } else {
            cli::text_option(app, "--at", at, "BIEF:PK");
            app.add_flag("--summary", summary);
            cli::text_option(app, "--threshold", thresholds, "les seuils (Z=218.5)");
        }
    }
};

struct Compared {
    cli::ColumnTable table;
    std::string document;
    std::vector<std::string> verdict;
    cli::Warnings warnings;
};

// The passes and the writing, without the interpreter: the table kept as
// columns, the comparison's members of the document. The
// engine's failures go out as they are, so that a corrupt file is told apart
// from a missing one.
void run_comparison(cli::Comparison& comparison, const cli::CompareOptions::Checked& asked, Compared& out) {
    {
        cli::ComparedRun reference(asked.reference, "la reference");
        cli::ComparedRun scenario(asked.scenario, "le scenario");
        comparison.plan(reference, scenario);
        cli::run_side_by_side(reference, scenario);
        reference.hand_warnings(out.warnings);
        scenario.hand_warnings(out.warnings);
        comparison.served(reference, scenario, out.warnings);
        reference.hand_warnings(out.warnings);
        scenario.hand_warnings(out.warnings);
        reference.files().close_all();
        scenario.files().close_all();
        comparison.write_columns(out.table);
        cli::OutputBuffer buffer;
        cli::JsonWriter j(buffer);
        j.begin_object();
        comparison.write_description(j);
        j.end_object();
        j.finish();
        out.document = std::string(buffer.text());
        out.verdict = comparison.verdict_lines();
    }
}

// Each column as an array (handed over, not copied), words as str or None.
py::list columns_of(cli::ColumnTable& table) {
    py::list columns;
    for (cli::TableColumn& c : table.columns()) {
        py::object cells;
        switch (c.kind) {
            case cli::TableColumn::Kind::text: {
                py::list words;
                for (const std::optional<std::string>& w : c.text) words.append(w ? py::object(py::str(*w)) : py::none());
                cells = std::move(words);
                break;
            }
            case cli::TableColumn::Kind::integer: cells = array_of(std::move(c.integers)); break;
            case cli::TableColumn::Kind::stored: cells = array_of(std::move(c.stored)); break;
            case cli::TableColumn::Kind::number: cells = array_of(std::move(c.numbers)); break;
        }
        columns.append(py::make_tuple(c.name, cells));
    }
    return columns;
}

py::dict compare(const std::string& kind, std::vector<std::string> args) {
    const bool profile = kind == "profile";
    if (!profile && kind != "series") throw py::value_error("kind is profile or series");
    CLI::App app;
    CompareLine line;
    line.declare(app, profile);
    try {
        std::reverse(args.begin(), args.end());  // CLI11 takes them last first
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        throw cli::Failure(cli::status_usage, std::string("compare ") + kind + " : " + e.what());
    }
    if (!app.remaining().empty()) throw cli::Failure(cli::status_usage, "compare " + kind + " : " + app.remaining().front() + " ?");
    Compared out;
    {
        py::gil_scoped_release released;
        const cli::CompareOptions::Checked asked = line.options.check(app, "compare", out.warnings);
        std::unique_ptr<cli::Comparison> comparison;
        if (profile) {
            std::vector<std::int32_t> reaches = cli::parse_reaches(line.reaches);
            if (reaches.empty()) throw cli::Failure(cli::status_usage, "il manque --reach N");
            comparison = std::make_unique<cli::CompareProfile>(asked, std::move(reaches), line.times, line.max, line.min);
        } else {
            comparison = std::make_unique<cli::CompareSeries>(asked, line.at, line.summary, line.thresholds);
        }
        run_comparison(*comparison, asked, out);
    }
    py::dict result;
    result["columns"] = columns_of(out.table);
    result["document"] = out.document;
    result["verdict"] = out.verdict;
    result["warnings"] = warnings_of(out.warnings);
    return result;
}

}  // namespace

void bind_compare(py::module_& m) {
    m.def("compare", &compare, py::arg("kind"), py::arg("args"),
          "compare profile|series with the command line's options (args, without the command's words): the "
          "table's columns as (name, array or list of words) as its CSV reads back, the comparison's members of "
          "its JSON document, the verdict lines and the warnings.");
}

}  // namespace rododori_python

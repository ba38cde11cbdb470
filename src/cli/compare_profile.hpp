// compare profile: the reference's sections along one reach or a path of
// reaches, each with the scenario's value at its place.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/compare_sections.hpp"
#include "analysis/compare_values.hpp"
#include "cli/compare_call.hpp"

namespace cli {

class CompareProfile final : public Comparison {
public:
    struct Time {
        enum class Kind { hours, first, last };
        Kind kind = Kind::hours;
        float hours = 0.0f;
        bool operator==(const Time&) const = default;
    };

    // Refuses (status 2) a call with nothing to compare.
    CompareProfile(const CompareOptions::Checked& asked, std::vector<std::int32_t> reaches,
                   const std::vector<std::string>& times, bool max, bool min);

    void plan(ComparedRun& reference, ComparedRun& scenario) override;
    void served(ComparedRun& reference, ComparedRun& scenario, Warnings& warnings) override;
    void write_table(Output& out) override;
    void write_columns(ColumnTable& table) override;
    void write_document(JsonWriter& j) override;
    std::vector<std::string> verdict_lines() const override;
    CfDataset netcdf_dataset(const TimeOrigin& t0) override;

private:
    // A row: a section of the reference, and where its Pk falls in the scenario.
    struct Row {
        std::int32_t reach = 0;
        std::int32_t section = 0;
        float pk = 0.0f;
        std::size_t part = 0;   // its reach's place in the path
        std::size_t index = 0;  // its place in the results of its reach
        analysis::SectionMatch match;
    };
    struct Cell {
        std::optional<double> reference, scenario;
        std::optional<double> reference_t, scenario_t;  // an extreme's date, seconds in the reference's time
        analysis::Compared compared;
    };
    // A quantity compared along the rows: a profile at a date, or an envelope.
    struct Column {
        enum class Kind { at_time, max, min };
        char letter = 0;
        Kind kind = Kind::at_time;
        Time time;
        std::string name;  // Z_24h, Z_max
        std::array<RunResultsFile*, 2> files{};  // the reference's, the scenario's
        std::array<std::vector<std::size_t>, 2> requests;  // per reach of the path
        std::vector<Cell> cells;                           // per row
        analysis::Verdict verdict;
    };
    struct Along;
    Along along(const Column& c, std::size_t side, std::size_t k) const;
    bool along_path() const;
    // The table, as text (CsvTable) or as columns (ColumnTable).
    template <class Table>
    void write_rows(Table& table) const;

    const CompareOptions::Checked& asked_;
    std::vector<std::int32_t> reaches_;
    std::vector<Time> times_;
    bool max_ = false;
    bool min_ = false;
    WindowSeconds window_{};
    std::vector<Column> columns_;
    std::vector<Row> rows_;
    std::vector<double> distances_;
};

}  // namespace cli

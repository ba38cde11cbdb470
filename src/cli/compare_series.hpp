// compare series: at each place, the reference's curve on its own dates, the
// scenario's read at those dates, and their difference; or, with --summary,
// the peaks, the arrivals at a threshold and the volumes of both.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis/compare_sections.hpp"
#include "analysis/compare_values.hpp"
#include "cli/compare_call.hpp"
#include "cli/values.hpp"

namespace cli {

class CompareSeries final : public Comparison {
public:
    // Refuses (status 2) a call without a place, or a threshold that is not
    // of a letter asked.
    CompareSeries(const CompareOptions::Checked& asked, const std::vector<std::string>& at, bool summary,
                  const std::vector<std::string>& thresholds);

    void plan(ComparedRun& reference, ComparedRun& scenario) override;
    void served(ComparedRun& reference, ComparedRun& scenario, Warnings& warnings) override;
    void write_table(Output& out) override;
    void write_columns(ColumnTable& table) override;
    void write_document(JsonWriter& j) override;
    void write_description(JsonWriter& j) override;
    std::vector<std::string> verdict_lines() const override;
    CfDataset netcdf_dataset(const TimeOrigin& t0) override;

private:
    struct Curve {
        char letter = 0;
        Place place;
        std::string column;                      // Z_1_3000, Z_Aval
        std::array<RunResultsFile*, 2> files{};  // the reference's, the scenario's
        std::int32_t section = 0;                // the reference's section for the place
        float section_pk = 0.0f;
        analysis::SectionMatch match;  // its Pk among the scenario's sections
        std::size_t request = 0;       // the reference's
        std::vector<std::size_t> scenario_requests;  // the section, or the two around the Pk; none when nothing is taken
        std::size_t group = 0;                       // curves of one letter share the reference's records
        // After the passes: the reference's points in the window, as its
        // engine keeps them (not copied: a curve of a large run is millions of
        // points).
        const results::SeriesPoint* reference = nullptr;
        std::size_t points = 0;
        double reference_t(std::size_t k) const { return reference[k].t; }
        double reference_v(std::size_t k) const { return static_cast<double>(reference[k].value); }
        analysis::Verdict verdict;
    };
    struct Group {
        RunResultsFile* file = nullptr;
        char letter = 0;
        std::vector<std::size_t> curves;
    };
    // The scenario's curve at a place on its own dates (seconds in its
    // time), taken between two sections when it has none at the Pk.
    void scenario_curve(const Curve& c, std::vector<double>& t, std::vector<double>& v) const;
    // Each curve read against the scenario's, point by point, and its verdict.
    void compare_points();
    // `t` and `v`: room for the scenario's curve.
    void compare_curve(std::size_t i, std::vector<double>& t, std::vector<double>& v);
    // The rows of the table: each group's points merged by date.
    void make_rows();
    struct Both;
    Both figures(const Curve& c) const;
    // The verdict of the peaks of each letter over the places.
    void summarize();
    // `points`: with the values of each point.
    void write_curves(JsonWriter& j, bool points) const;
    void describe_curve(JsonWriter& j, const Curve& c, bool with_place) const;
    void write_points(JsonWriter& j, const Curve& c, const std::optional<TimeOrigin>& t0) const;
    // The table, as text (CsvTable) or as columns (ColumnTable).
    template <class Table>
    void table_head(Table& table) const;
    template <class Table>
    void table_rows(std::size_t first, std::size_t end, Table& table) const;
    template <class Table>
    void summary_table(Table& table) const;
    void write_summary_document(JsonWriter& j);

    const CompareOptions::Checked& asked_;
    bool summary_ = false;
    std::map<char, double> thresholds_;
    std::vector<Place> places_;
    WindowSeconds window_{};
    std::vector<Curve> curves_;
    std::vector<Group> groups_;
    // The comparison at a point of a curve: the reference's value, the
    // scenario's read at its date, and the flags of what the cell holds; the
    // difference is the one subtraction away.
    struct Point {
        double scenario = 0.0;
        float reference = 0.0f;
        std::uint8_t cell = 0;
        double difference() const { return scenario - static_cast<double>(reference); }
    };
    // Row r is dated row_t_[r]; point k of group g is in row group_rows_[g][k].
    // The comparison of curve i there is points_[r * curves + i], kept row
    // after row as the table is written.
    std::vector<double> row_t_;
    std::vector<std::vector<std::size_t>> group_rows_;
    std::vector<Point> points_;
    const Point& point(const Curve& c, std::size_t k) const {
        return points_[group_rows_[c.group][k] * curves_.size() + static_cast<std::size_t>(&c - curves_.data())];
    }
    std::vector<analysis::Verdict> peak_verdicts_;  // per letter, with --summary
};

}  // namespace cli

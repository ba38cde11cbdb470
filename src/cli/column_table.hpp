// A table kept as columns of numbers instead of text, for a caller that
// hands them on as arrays (the Python package): the same calls as a CsvTable,
// so that one writer makes both, and each cell is what reading the CSV back
// would give. A column's kind follows from its name, as the tables name
// their columns: words (matched, place, time, ..._change, ..._time_ref),
// numbers of reaches and sections, either run's stored values (..._ref,
// ..._scen) in single precision, and the rest (differences, dates in hours,
// Pk, gaps, volumes) in double precision.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct TableColumn {
    enum class Kind { text, integer, stored, number };
    std::string name;
    Kind kind = Kind::number;
    // The cells, in the vector of the column's kind; an empty cell is none
    // (text) or NaN (numbers).
    std::vector<std::optional<std::string>> text;
    std::vector<std::int64_t> integers;
    std::vector<float> stored;
    std::vector<double> numbers;
};

TableColumn::Kind column_kind(std::string_view name);

class ColumnTable {
public:
    // The first row names the columns.
    void field(std::string_view text);
    void value(float v);    // a stored value
    void number(double v);  // hours and other doubles
    void empty();
    void number_or_empty(const std::optional<double>& v) {
        if (v) {
            number(*v);
        } else {
            empty();
        }
    }
    void end_row();
    void flush() {}

    const std::vector<TableColumn>& columns() const { return columns_; }
    std::vector<TableColumn>& columns() { return columns_; }
    std::size_t rows() const { return rows_; }

private:
    TableColumn& next();
    static void add_text(TableColumn& c, std::string_view text);
    std::vector<TableColumn> columns_;
    std::size_t column_ = 0;
    std::size_t rows_ = 0;
    bool header_ = true;
};

}  // namespace cli

/*
 * Fills a ColumnTable through the calls a CSV writer makes. The first row's fields create the
 * columns and fix each one's kind from its name. Each later cell goes to the next column in order,
 * and end_row brings the cursor back to the first. A cell given as text is parsed into the
 * column's kind. A number sent to a text or integer column is first written as text, so each cell
 * equals what reading the CSV back would give.
 */
#include "cli/column_table.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "cli/numbers.hpp"

namespace cli {

namespace {

constexpr double no_number = std::numeric_limits<double>::quiet_NaN();

bool ends_with(std::string_view s, std::string_view end) { return s.ends_with(end); }

// A number as its text reads back in double precision.
double read_back(std::string_view text) {
    // from_chars leaves v untouched when it cannot read the text, so an empty or malformed cell
    // reads as NaN.
    double v = no_number;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

}  // namespace

TableColumn::Kind column_kind(std::string_view name) {
    // Word columns are tested first, so reach_time_ref is text even though it also ends in _ref.
    if (name == "matched" || name == "place" || name == "time" || ends_with(name, "_change") ||
        ends_with(name, "_time_ref") || ends_with(name, "_time_scen"))
        return TableColumn::Kind::text;
    if (name == "reach" || name == "section") return TableColumn::Kind::integer;
    const bool either_run = ends_with(name, "_ref") || ends_with(name, "_scen");
    const auto holds = [&](std::string_view part) { return name.find(part) != std::string_view::npos; };
    // A run's column of hours, volume or time is a double, not a stored value: volume_ref is
    // number, while Q_ref is stored.
    if (either_run && !holds("hours") && !holds("volume") && !holds("time")) return TableColumn::Kind::stored;
    return TableColumn::Kind::number;
}

TableColumn& ColumnTable::next() {
    // A cell while the header row is still open, or one more cell than there are columns, is a
    // logic error.
    if (header_ || column_ >= columns_.size()) throw std::logic_error("a cell outside the table's columns");
    return columns_[column_++];
}

void ColumnTable::add_text(TableColumn& c, std::string_view text) {
    switch (c.kind) {
        case TableColumn::Kind::text:
            c.text.push_back(text.empty() ? std::nullopt : std::optional<std::string>(text));
            break;
        case TableColumn::Kind::integer: {
            std::int64_t n = 0;
            // An unreadable integer stays 0, the same value an empty integer cell gets.
            std::from_chars(text.data(), text.data() + text.size(), n);
            c.integers.push_back(n);
            break;
        }
        // The text is read in double precision, then narrowed to float.
        case TableColumn::Kind::stored: c.stored.push_back(static_cast<float>(read_back(text))); break;
        case TableColumn::Kind::number: c.numbers.push_back(read_back(text)); break;
    }
}

void ColumnTable::field(std::string_view text) {
    if (header_) {
        TableColumn c;
        c.name = std::string(text);
        c.kind = column_kind(text);
        columns_.push_back(std::move(c));
        return;
    }
    add_text(next(), text);
}

void ColumnTable::value(float v) {
    TableColumn& c = next();
    if (c.kind == TableColumn::Kind::stored) {
        c.stored.push_back(v);
        return;
    }
    // Elsewhere a stored value reads back as its shortest text does (a Pk of
    // 0.1f is 0.1), not as its widening.
    char text[number_text_room];
    add_text(c, std::string_view(text, static_cast<std::size_t>(put_value(text, v) - text)));
}

void ColumnTable::number(double v) {
    TableColumn& c = next();
    switch (c.kind) {
        case TableColumn::Kind::stored: c.stored.push_back(static_cast<float>(v)); break;
        case TableColumn::Kind::number: c.numbers.push_back(v); break;
        default: {
            // Text and integer columns take the double as the CSV would write it.
            char text[number_text_room];
            add_text(c, std::string_view(text, static_cast<std::size_t>(put_double(text, v) - text)));
        }
    }
}

void ColumnTable::empty() {
    TableColumn& c = next();
    switch (c.kind) {
        case TableColumn::Kind::text: c.text.emplace_back(); break;
        // Integers have no empty mark, so an empty cell is 0.
        case TableColumn::Kind::integer: c.integers.push_back(0); break;
        case TableColumn::Kind::stored: c.stored.push_back(std::numeric_limits<float>::quiet_NaN()); break;
        case TableColumn::Kind::number: c.numbers.push_back(no_number); break;
    }
}

void ColumnTable::end_row() {
    if (header_) {
        // The header row ends without counting in rows_, which counts only data rows.
        header_ = false;
    } else {
        ++rows_;
    }
    column_ = 0;
}

}  // namespace cli

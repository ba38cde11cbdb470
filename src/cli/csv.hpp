// Tables as CSV (RFC 4180): one header row, LF line ends, a field quoted only
// when it holds the separator, a quote or a line end. The separator is the
// comma, with a decimal point in numbers; or the semicolon, with a decimal
// comma, as spreadsheets in French read them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/numbers.hpp"
#include "cli/output_buffer.hpp"

namespace cli {

// Appends one field, quoted when it must be.
void append_csv_field(std::string& out, std::string_view field, char separator = ',');

// Writes a table row by row. Tables run to millions of numbers: each is
// written in place at the end of the output block, with no text of its own.
// Without an Output the table is kept whole (text()).
class CsvTable {
public:
    explicit CsvTable(char separator = ',') : separator_(separator) {}
    CsvTable(Output& out, char separator = ',') : buffer_(out), separator_(separator) {}

    // Starts a field (the separator comes before every field but a row's first).
    void field(std::string_view text);
    void value(float v) {  // a stored value
        char* at = start_number();
        end_number(at, put_value(at, v));
    }
    void number(double v) {  // hours and other doubles
        char* at = start_number();
        end_number(at, put_double(at, v));
    }
    void empty() {
        if (row_started_) buffer_.put(separator_);
        row_started_ = true;
    }
    void number_or_empty(const std::optional<double>& v) {
        if (v) {
            number(*v);
        } else {
            empty();
        }
    }
    void end_row() {
        buffer_.put('\n');
        row_started_ = false;
    }
    // Hands the rest of the table to the Output.
    void flush() { buffer_.flush(); }

    std::string_view text() const { return buffer_.text(); }
    // Starts again from nothing, keeping the room of the text made before.
    void clear() {
        buffer_.clear();
        row_started_ = false;
    }

private:
    char* start_number() {
        char* at = buffer_.room(number_text_room + 1);
        if (row_started_) *at++ = separator_;
        row_started_ = true;
        return at;
    }
    void end_number(char* begin, char* end) {
        // With semicolons, the decimal comma of French spreadsheets.
        if (separator_ == ';') decimal_comma(begin, end);
        buffer_.commit(end);
    }
    static void decimal_comma(char* begin, char* end);
    OutputBuffer buffer_;
    bool row_started_ = false;
    char separator_ = ',';
};

}  // namespace cli

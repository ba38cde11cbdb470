// Tables as CSV (RFC 4180): comma separator, one header row, LF line ends, a
// field quoted only when it holds a comma, a quote or a line end.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// Appends one field, quoted when it must be.
void append_csv_field(std::string& out, std::string_view field);

// Builds a table row by row into a string.
class CsvTable {
public:
    // Starts a field (the separator comes before every field but a row's first).
    void field(std::string_view text);
    void value(float v);       // a stored value
    void number(double v);     // hours and other doubles
    void empty() { field({}); }
    void end_row();

    std::string& text() { return text_; }

private:
    void separate();
    std::string text_;
    bool row_started_ = false;
};

}  // namespace cli

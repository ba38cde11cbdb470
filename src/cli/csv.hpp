// Tables as CSV (RFC 4180): comma separator, one header row, LF line ends, a
// field quoted only when it holds a comma, a quote or a line end.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace cli {

// Appends one field, quoted when it must be.
void append_csv_field(std::string& out, std::string_view field);

// Builds a table row by row into a string. With a sink, the text is handed
// to it in chunks of about `chunk` bytes as rows end, and at flush().
class CsvTable {
public:
    using Sink = std::function<void(std::string_view)>;
    CsvTable() = default;
    CsvTable(Sink sink, std::size_t chunk);

    // Starts a field (the separator comes before every field but a row's first).
    void field(std::string_view text);
    void value(float v);       // a stored value
    void number(double v);     // hours and other doubles
    void empty() { field({}); }
    void end_row();
    void flush();

    std::string& text() { return text_; }

private:
    void separate();
    std::string text_;
    bool row_started_ = false;
    Sink sink_;
    std::size_t chunk_ = 0;
};

}  // namespace cli

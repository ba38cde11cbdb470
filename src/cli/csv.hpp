// Tables as CSV (RFC 4180): one header row, LF line ends, a field quoted only
// when it holds the separator, a quote or a line end. The separator is the
// comma, with a decimal point in numbers; or the semicolon, with a decimal
// comma, as spreadsheets in French read them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace cli {

// Appends one field, quoted when it must be.
void append_csv_field(std::string& out, std::string_view field, char separator = ',');

// Builds a table row by row into a string. With a sink, the text is handed
// to it in chunks of about `chunk` bytes as rows end, and at flush().
class CsvTable {
public:
    using Sink = std::function<void(std::string_view)>;
    explicit CsvTable(char separator = ',') : separator_(separator) {}
    CsvTable(Sink sink, std::size_t chunk, char separator = ',');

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
    void put_number(const char* begin, const char* end);
    std::string text_;
    bool row_started_ = false;
    Sink sink_;
    std::size_t chunk_ = 0;
    char separator_ = ',';
};

}  // namespace cli

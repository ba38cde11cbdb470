#include "cli/csv.hpp"

#include <algorithm>

#include "cli/numbers.hpp"

namespace cli {

void append_csv_field(std::string& out, std::string_view field, char separator) {
    const char special[] = {separator, '"', '\r', '\n', '\0'};
    if (field.find_first_of(special) == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void CsvTable::separate() {
    if (row_started_) text_ += separator_;
    row_started_ = true;
}

void CsvTable::field(std::string_view text) {
    separate();
    append_csv_field(text_, text, separator_);
}

void CsvTable::put_number(const char* begin, const char* end) {
    const std::size_t at = text_.size();
    text_.append(begin, end);
    // With semicolons, the decimal comma of French spreadsheets.
    if (separator_ == ';') std::replace(text_.begin() + static_cast<std::ptrdiff_t>(at), text_.end(), '.', ',');
}

void CsvTable::value(float v) {
    separate();
    char buf[number_text_room];
    put_number(buf, put_value(buf, v));
}

void CsvTable::number(double v) {
    separate();
    char buf[number_text_room];
    put_number(buf, put_double(buf, v));
}

CsvTable::CsvTable(Sink sink, std::size_t chunk, char separator)
    : sink_(std::move(sink)), chunk_(chunk), separator_(separator) {
    text_.reserve(chunk + chunk / 4);
}

void CsvTable::end_row() {
    text_ += '\n';
    row_started_ = false;
    if (sink_ && text_.size() >= chunk_) flush();
}

void CsvTable::flush() {
    if (!sink_ || text_.empty()) return;
    sink_(text_);
    text_.clear();
}

}  // namespace cli

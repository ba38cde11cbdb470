#include "cli/csv.hpp"

#include "cli/numbers.hpp"

namespace cli {

void append_csv_field(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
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
    if (row_started_) text_ += ',';
    row_started_ = true;
}

void CsvTable::field(std::string_view text) {
    separate();
    append_csv_field(text_, text);
}

void CsvTable::value(float v) {
    separate();
    char buf[number_text_room];
    text_.append(buf, put_value(buf, v));
}

void CsvTable::number(double v) {
    separate();
    char buf[number_text_room];
    text_.append(buf, put_double(buf, v));
}

CsvTable::CsvTable(Sink sink, std::size_t chunk) : sink_(std::move(sink)), chunk_(chunk) {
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

// Documents as JSON, written as they go: the per-point arrays of a large run
// are never held as a tree. The layout is that of the documents the tool has
// always written: two spaces of indentation, one member or element per line,
// "[]" and "{}" when empty, a final line end. Numbers take the shortest texts
// of the CSV tables; NaN and the infinities, which JSON cannot hold, are null.
// Strings are UTF-8: a byte sequence that is not is replaced by U+FFFD, as is
// a NUL.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/numbers.hpp"
#include "cli/output_buffer.hpp"

namespace cli {

class JsonWriter {
public:
    // `script_safe`: every <, > and & of the document (which JSON holds only
    // inside strings) written as a \u escape, for a document inside a
    // <script> element of a page.
    explicit JsonWriter(OutputBuffer& out, bool script_safe = false) : out_(out), script_safe_(script_safe) {}

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }
    // The name of the next member of the object being written.
    JsonWriter& key(std::string_view name);

    void string(std::string_view s);
    void value(float v) {  // a stored value
        char* at = start_number();
        out_.commit(std::isfinite(v) ? put_value(at, v) : put_null(at));
    }
    void number(double v) {  // hours, volumes, distances
        char* at = start_number();
        out_.commit(std::isfinite(v) ? put_double(at, v) : put_null(at));
    }
    void number(const std::optional<double>& v) {
        if (v) {
            number(*v);
        } else {
            null();
        }
    }
    void integer(std::int64_t v);
    void boolean(bool v);
    void null() { out_.commit(put_null(start_number())); }

    // Ends the document with its line end.
    void finish() { out_.put('\n'); }

private:
    struct Level {
        bool array = false;
        std::size_t count = 0;
    };
    void open(char bracket);
    void close(char bracket);
    // Before a value: its separator and indentation, unless it follows its key.
    char* start_number() {
        if (after_key_) {
            after_key_ = false;
            return out_.room(number_text_room + 1);
        }
        return start_element(number_text_room);
    }
    char* start_element(std::size_t then);
    static char* put_null(char* at);
    OutputBuffer& out_;
    std::vector<Level> levels_;
    bool after_key_ = false;
    bool script_safe_ = false;
};

}  // namespace cli

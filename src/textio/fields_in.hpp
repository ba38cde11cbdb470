// Readers of the fixed-form input fields. They work on lines already split
// from their line ends; on bad input they return the reason text of the
// failure report, and the caller ends the run with it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace textio {

// The reason text of a failed read, or nothing when the read succeeded.
using ReadReason = std::optional<std::string>;

// i3 from the start of a line (a comma ends the field).
ReadReason read_i3(std::string_view line, std::int32_t& out);

// f10.0 from the start of a line (a comma ends the field).
ReadReason read_f10_line(std::string_view line, float& out);

// f10.0 from a 10-character field held in memory (no comma rule).
ReadReason read_f10_field(std::string_view field, float& out);

// Source of further lines for a list-directed read that runs over several lines.
class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line without its line end; false at the end of the input.
    virtual bool next_line(std::string& line) = 0;
};

// List-directed read of items.size() reals (one or two), starting with a new
// line taken from `src`. Items that get no value keep the value they had.
// The rest of the last line used is discarded. At the end of the input before
// every item has a value (or before any line), the reason is "End of file".
ReadReason read_list_reals(LineSource& src, std::span<float> items);

}  // namespace textio

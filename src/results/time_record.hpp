// The leading fields of a time record: count, date, variable letter.
#pragma once

#include <cstdint>

#include "results/record_reader.hpp"

namespace results {

struct TimeRecord {
    std::int32_t value_count = 0;
    double date = 0.0;  // as stored: a single real widened exactly, or a double real
    std::uint8_t letter = 0;
};

// Starts the next time record and reads its count, date and letter; false at
// the end of the file. A record with more values than a time record can hold
// is refused (RecordRefused).
bool read_time_record_head(RecordReader& reader, bool long_dates, TimeRecord& record);

// Refuses (RecordRefused) a record that has no value for section `needed`.
void require_section(const RecordReader& reader, const TimeRecord& record, std::int32_t needed);

}  // namespace results

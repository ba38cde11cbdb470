// The leading fields of a time record: count, date, variable letter.
#pragma once

#include <cstdint>

#include "results/record_reader.hpp"

namespace results {

struct TimeRecord {
    std::int32_t npts = 0;
    double t = 0.0;  // the date as stored: a single real widened exactly, or a double real
    std::uint8_t a = 0;
};

// Starts the next time record and reads its count, date and letter; false at
// the end of the file. A record with more values than a time record can hold
// is refused (RecordRefused).
bool read_time_record_head(RecordReader& lu, bool long_t, TimeRecord& rec);

// Refuses (RecordRefused) a record that has no value for section `needed`.
void require_section(const RecordReader& lu, const TimeRecord& rec, std::int32_t needed);

}  // namespace results

/*
 * Reads the head fields of a time record and throws RecordRefused, carrying the record's date,
 * letter and count, when the record cannot be used.
 */
#include "results/time_record.hpp"

#include "results/network.hpp"

namespace results {

namespace {

// Returns the failure unthrown, so each caller can add its own limit or needed section first.
RecordRefused refused(const RecordReader& reader, const TimeRecord& record, RecordRefused::Problem problem) {
    RecordRefused e(reader.name(), problem);
    e.date = record.date;
    e.letter = record.letter;
    e.values = record.value_count;
    return e;
}

}  // namespace

bool read_time_record_head(RecordReader& reader, bool long_dates, TimeRecord& record) {
    if (!reader.next_record()) return false;
    record.value_count = reader.int32();
    record.date = long_dates ? reader.real8() : static_cast<double>(reader.real4());
    record.letter = reader.letter();
    // Checked only after the date and letter are read, so the failure can report them.
    if (record.value_count > max_sections) {
        auto e = refused(reader, record, RecordRefused::Problem::too_many_values);
        e.limit = max_sections;
        throw e;
    }
    return true;
}

void require_section(const RecordReader& reader, const TimeRecord& record, std::int32_t needed) {
    if (record.value_count < needed) {
        auto e = refused(reader, record, RecordRefused::Problem::missing_section);
        e.needed = needed;
        throw e;
    }
}

}  // namespace results

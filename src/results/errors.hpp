// What can go wrong when a results file is read, as typed errors. The results
// library writes no text: each front end words these in its own way.
#pragma once

#include <cstdint>
#include <source_location>
#include <stdexcept>
#include <string>

// The system's kind of failure, told by the platform layer; only named here,
// so that the readers of these errors need not include that layer.
namespace platform {
enum class ErrorKind;
}

namespace results {

// The reasons a read of the results file fails. The texts are those the
// system has always reported for them.
inline constexpr const char* reason_end_of_file = "End of file";
inline constexpr const char* reason_corrupt = "Corrupt unformatted sequential file";
inline constexpr const char* reason_past_end = "I/O past end of record on unformatted file";
inline constexpr const char* reason_structure = "Unformatted file structure has been corrupted";

// A read of the results file that cannot be done: the file ends where a header
// record should be, a record is shorter than its fields, the file is cut inside
// a record or a marker, or the system reports an error (its own text).
struct ReadFailure : std::runtime_error {
    enum class Kind {
        end_of_file,         // the header ends early
        corrupt_marker,      // 1 to 3 bytes where a marker should be
        past_end_of_record,  // a record shorter than its fields
        cut_in_record,       // the file ends inside a record
        system,              // the system's read failed
    };
    ReadFailure(Kind k, std::string reason_text, std::string file_name, std::source_location at)
        : std::runtime_error(reason_text), kind(k), reason(std::move(reason_text)), file(std::move(file_name)), where(at) {}
    Kind kind;
    std::string reason;          // the reason text
    std::string file;            // the results file, as opened
    std::source_location where;  // the statement that asked for the bytes
};

// The results file cannot be opened.
struct OpenFailure : std::runtime_error {
    OpenFailure(std::string file_name, platform::ErrorKind error_kind, const std::string& text)
        : std::runtime_error(text), file(std::move(file_name)), reason(text), kind(error_kind) {}
    std::string file;
    std::string reason;  // the system's text
    platform::ErrorKind kind;
};

// A header that the fixed tables of the network model cannot hold.
struct HeaderRefused : std::runtime_error {
    enum class Problem {
        block_size_zero,        // kbl = 0
        block_size_unsigned,    // kbl = -2147483648, whose sign cannot be removed
        too_many_reaches,       // ibmax above the reach capacity: value, limit
        too_many_sections,      // ismax above the section capacity: value, limit
        reach_order_outside,    // ibu(reach) = value outside 1..limit
        reach_bounds_outside,   // reach at position `reach` runs from first to last, outside 1..limit
    };
    HeaderRefused(std::string file_name, Problem p) : std::runtime_error("results file header refused"), file(std::move(file_name)), problem(p) {}
    std::string file;
    Problem problem;
    std::int64_t reach = 0;
    std::int64_t value = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::int64_t limit = 0;
};

// A request for sections that the network does not have: the range
// first..last, and the network's count of sections.
struct SectionsOutside : std::invalid_argument {
    SectionsOutside(std::int32_t first_section, std::int32_t last_section, std::int32_t count)
        : std::invalid_argument("sections outside the network"), first(first_section), last(last_section), sections(count) {}
    std::int32_t first;
    std::int32_t last;
    std::int32_t sections;
};

// A time record that a request cannot be served from.
struct RecordRefused : std::runtime_error {
    enum class Problem {
        too_many_values,  // more values than a time record can hold (limit)
        missing_section,  // no value for section `needed`, which a request needs
    };
    RecordRefused(std::string file_name, Problem p) : std::runtime_error("time record refused"), file(std::move(file_name)), problem(p) {}
    std::string file;
    Problem problem;
    double date = 0.0;         // the record's date, seconds, as stored
    std::uint8_t letter = 0;   // the record's variable letter
    std::int32_t values = 0;   // the record's count of values
    std::int32_t needed = 0;   // missing_section: the section asked for
    std::int32_t limit = 0;    // too_many_values: the capacity
};

// Where the readable part of a results file ends, when it is read with whole
// records checked: at the first time record that cannot be read. Nothing read
// from it is trusted, so it is told by its place only, never by its fields.
struct UnreadableRecord {
    enum class Reason {
        cut,            // the file ends inside it, or inside its leading marker
        empty,          // it has no payload, not even a count of values
        too_short,      // its payload is shorter than its fields, or than the values its count claims
        count_outside,  // its count of values is negative or above what a time record can hold
        no_date,        // its date is not a finite number
    };
    Reason reason = Reason::cut;
    std::int64_t offset = 0;  // of its leading marker: the readable part is the bytes before it
    std::int64_t number = 0;  // among the time records, from 1
};

}  // namespace results

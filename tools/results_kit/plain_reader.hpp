// The plain reading of a results file held in memory, to compare the record
// reader with: one whole record at a time, every piece gathered, with no
// window, no stepping over and no shortcut. What a damaged record does to a
// reading is worked out when the record is read, and kept with it:
//
// - a field that needs more bytes than the record holds fails with
//   reason_past_end when the record is whole;
// - when the file ends inside the record, or where a later piece's leading
//   marker should be, the bytes before that are there and a field that needs
//   more fails with reason_structure;
// - when only 1 to 3 bytes of a later piece's leading marker are left, a
//   field that needs more, and stepping over the record, fail with
//   reason_corrupt, as does the start of a record with 1 to 3 bytes left.
//
// A record whose payload or trailing marker is cut off by the end of the file
// can be stepped over; the next start then meets the end of the file.
#pragma once

#include <cstdint>
#include <span>

#include "results_kit/reasons.hpp"
#include "results_kit/writer.hpp"

namespace kit {

// One record as the file holds it.
struct WholeRecord {
    Bytes payload;                          // the payload of every piece, as far as the file holds it
    const char* beyond = reason_past_end;   // how a field needing more than `payload` fails
    const char* stepping_over = nullptr;    // how stepping over the record fails (nullptr: it does not)
    std::int64_t at = 0;                    // offset of its first leading marker
    std::int64_t next = 0;                  // offset where the next record begins (past the end when cut)
    int pieces = 0;
};

// Outcomes are failure reasons; nullptr is success.
class PlainReader {
public:
    explicit PlainReader(std::span<const std::uint8_t> file, std::int64_t pos = 0) : f_(file), pos_(pos) {}

    // The record that begins at pos(), and pos() moved to the next one. `eof`
    // is set, and nothing read, when the file ends where the record would begin.
    const char* read(WholeRecord& rec, bool& eof);

    // The same records, field by field: start() steps over the current record
    // and reads the next, take() copies its next n payload bytes (dst may be
    // null), end() steps over the rest of it.
    const char* start(bool& eof);
    const char* take(void* dst, std::int64_t n);
    const char* end();

    // Where the next record begins, once the current one is ended.
    std::int64_t pos() const { return pos_; }
    const WholeRecord& record() const { return rec_; }

private:
    std::int64_t size() const { return static_cast<std::int64_t>(f_.size()); }

    std::span<const std::uint8_t> f_;
    std::int64_t pos_;
    WholeRecord rec_;
    std::int64_t used_ = 0;  // payload bytes of rec_ taken
    bool in_ = false;
};

}  // namespace kit

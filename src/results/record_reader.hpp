// Reader of the framed records of a results file.
//
// A record is a payload between two 4-byte little-endian byte counts. A record
// may be stored in pieces: a negative leading count means that another piece
// of the same record follows. The reader takes one record at a time: the
// caller starts it, asks for its fields in order, then ends it. Bytes that are
// not asked for are stepped over without being read, so the cost of a record
// does not depend on the size of its unused payload; every field asked for,
// read or skipped, is still checked against the record and the file.
//
// The reader does the framing only; the bytes come from a ByteSource. A
// failure is thrown as a ReadFailure naming the statement that asked for the
// field.
//
// Closing markers are stepped over unseen by default, so a record whose tail
// is cut off is found only by the read after it. Read with whole records
// checked, ending a record checks that the file holds all of it, closing
// markers included: a file that ends anywhere but just after a whole record
// fails where it ends. Neither way looks at the value of a closing marker,
// which writers do not all set alike.
#pragma once

#include <cstdint>
#include <memory>
#include <source_location>
#include <string>
#include <vector>

#include "results/byte_source.hpp"
#include "results/errors.hpp"

namespace results {

class RecordReader {
public:
    using where_t = std::source_location;
    enum class Framing {
        stepped_over,  // closing markers are stepped over unseen
        checked,       // ending a record checks that the file holds all of it
    };

    // Reads the bytes from `source`; `name` is the file named in failures.
    RecordReader(std::unique_ptr<ByteSource> source, std::string name, Framing framing = Framing::stepped_over);
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    void set_framing(Framing framing) { framing_ = framing; }
    Framing framing() const { return framing_; }

    // Starts the next record. False when the file ends where a record would begin.
    bool next_record(where_t where = where_t::current());
    // Starts the next record; the end of the file is a failure ("End of file").
    void require_record(where_t where = where_t::current());

    std::int32_t int32(where_t where = where_t::current());
    float real4(where_t where = where_t::current());
    double real8(where_t where = where_t::current());
    std::uint8_t letter(where_t where = where_t::current());
    // n single reals copied into dst.
    void real4_run(float* dst, std::int64_t n, where_t where = where_t::current());
    // A stretch of the 4-byte values that follow: `count` values from value
    // number `first` (0 is the next one), copied into dst.
    struct ValueStretch {
        std::int64_t first;
        std::int64_t count;
        float* dst;
    };
    // Of the next `total` values, copies the stretches (in increasing order,
    // inside the total) and steps over the others: the same as skipping and
    // reading them one after the other, fetched at once where the record allows.
    void real4_stretches(const ValueStretch* stretches, std::size_t count, std::int64_t total,
                         where_t where = where_t::current());
    // n bytes of fields that are not needed: they must be in the record and in
    // the file, but they are not read.
    void skip(std::int64_t n, where_t where = where_t::current());

    // Steps over the rest of the record: the file is left on the next record.
    void end_record(where_t where = where_t::current());

    // Offset of the leading marker of the record started last (or that the
    // last call of next_record failed to start).
    std::int64_t record_offset() const { return record_offset_; }
    // Whether every byte of the record has been taken: true at once for an
    // empty record.
    bool record_used_up() const { return piece_left_ == 0 && last_piece_; }

    const std::string& name() const { return name_; }
    std::int64_t file_size() const { return source_->size(); }
    ByteSource& source() { return *source_; }

    void close();

private:
    void take(void* dst, std::int64_t n, where_t where);
    // Reads a 4-byte marker at pos_: 4 (read), 0 (end of file) or 1-3 bytes found.
    int read_marker(std::int32_t& marker, where_t where);
    void start_piece(std::int32_t marker);
    // Checked framing: fails unless the file holds its first `end` bytes.
    void require_held(std::int64_t end, where_t where);
    std::int64_t fetch(void* dst, std::int64_t n, std::int64_t off, where_t where);
    [[noreturn]] void fail(ReadFailure::Kind kind, const char* reason, where_t where);

    std::unique_ptr<ByteSource> source_;
    std::vector<ByteSource::Span> spans_;
    std::string name_;
    Framing framing_ = Framing::stepped_over;
    std::int64_t pos_ = 0;         // file offset of the next byte of the record
    std::int64_t record_offset_ = 0;
    std::int64_t piece_left_ = 0;  // payload bytes left in the current piece
    bool last_piece_ = true;
    bool in_record_ = false;
};

}  // namespace results

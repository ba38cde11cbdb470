// Reader of the framed records of a results file.
//
// A record is a payload between two 4-byte little-endian byte counts. A record
// may be stored in pieces: a negative leading count means that another piece
// of the same record follows. The reader takes one record at a time: the
// caller starts it, asks for its fields in order, then ends it. Bytes that are
// not asked for are stepped over without being read, so the cost of a record
// does not depend on the size of its unused payload; every field asked for,
// read or skipped, is still checked against the record and the file.
#pragma once

#include <chrono>
#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace results {

inline constexpr const char* reason_corrupt = "Corrupt unformatted sequential file";
inline constexpr const char* reason_past_end = "I/O past end of record on unformatted file";
inline constexpr const char* reason_structure = "Unformatted file structure has been corrupted";

class RecordReader {
public:
    using where_t = std::source_location;

    // How the bytes of the file reach the reader: through mapped views where
    // the system allows it (the default), or by reads only.
    enum class Access { mapped, reads };

    // Takes ownership of an open handle on the results file.
    RecordReader(platform::Handle h, int unit, std::string name, Access access = Access::mapped);
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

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
    // n bytes of fields that are not needed: they must be in the record and in
    // the file, but they are not read.
    void skip(std::int64_t n, where_t where = where_t::current());

    // Steps over the rest of the record: the file is left on the next record.
    void end_record(where_t where = where_t::current());

    int unit() const { return unit_; }
    const std::string& name() const { return name_; }
    std::int64_t file_size() const { return size_; }
    // How the bytes came: reads made of the file, and views mapped of it.
    std::int64_t reads_made() const { return reads_; }
    std::int64_t views_made() const { return views_made_; }

    void close();

private:
    void take(void* dst, std::int64_t n, where_t where);
    // Reads a 4-byte marker at pos_: 4 (read), 0 (end of file) or 1-3 bytes found.
    int read_marker(std::int32_t& marker, where_t where);
    void start_piece(std::int32_t marker);
    // Copies n bytes at offset `off` into dst; returns the number of bytes found.
    std::int64_t fetch(void* dst, std::int64_t n, std::int64_t off, where_t where);
    // Copies n bytes at `off` out of the mapped view, moving the view first
    // when it does not hold them. False when they are to be read instead.
    bool from_view(void* dst, std::int64_t n, std::int64_t off);
    bool move_view(std::int64_t off, std::int64_t n);
    // Unmaps the view, weighing what it cost: when it cost more per record
    // than reads, the next stretch of the file is read instead.
    void leave_view();
    void start_stretch();
    // Nanoseconds per record since the stretch began, -1 when too few records.
    std::int64_t stretch_cost() const;
    // Asks the processor for the heads of the records that should follow the
    // one starting at `head`, when records come at a steady stride.
    void look_ahead(std::int64_t head);
    // True when the file holds a byte at offset `off` (read on its own, outside the window).
    bool holds_byte(std::int64_t off, where_t where);
    [[noreturn]] void fail(const char* reason, where_t where);

    platform::Handle handle_;
    int unit_;
    std::string name_;
    std::int64_t size_ = -1;      // size of the file when it was opened, -1 when unknown
    std::int64_t known_end_ = 0;  // the file is known to hold at least this many bytes
    std::int64_t pos_ = 0;        // file offset of the next byte of the record
    std::int64_t piece_left_ = 0; // payload bytes left in the current piece
    bool last_piece_ = true;
    bool in_record_ = false;
    std::int64_t record_start_ = 0;
    std::int64_t last_span_ = 0;  // bytes taken by the previous record, markers included

    // Where the system allows it, the file is mapped a few megabytes at a
    // time: the leading fields of records far apart then cost a memory access
    // each instead of a system call, and several can be fetched at once.
    platform::View view_;
    bool mapping_ = true;
    std::int64_t records_ = 0;       // records started
    std::int64_t reads_ = 0;
    std::int64_t views_made_ = 0;
    std::int64_t reads_until_ = 0;   // bytes before this offset are read, not mapped
    std::int64_t read_stretch_ = 0;  // length of the last stretch read after a costly view
    std::int64_t cheaper_views_ = 0; // views in a row found cheaper than reads
    bool reading_stretch_ = false;
    std::chrono::steady_clock::time_point stretch_start_{};
    std::int64_t stretch_records_ = 0;
    std::int64_t read_cost_ = -1;    // nanoseconds per record through the last weighed stretch of reads
    std::int64_t previous_head_ = -1;
    std::int64_t stride_ = 0;
    std::int64_t ahead_ = 0;  // offset of the last record head asked for ahead

    // A small window of the file, so that the leading fields of a record, read
    // one by one, cost one system call.
    std::vector<char> window_;
    std::int64_t window_off_ = 0;
    std::int64_t window_len_ = 0;
};

}  // namespace results

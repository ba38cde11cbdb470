/*
 * Reads records out of a byte source, where each piece of a record opens with a 4-byte
 * little-endian marker whose magnitude is its byte count, negative when more pieces follow, and
 * closes with 4 bytes that are stepped over. next_record opens a record and tells the source where
 * it starts. The typed readers go through take, which crosses from piece to piece. end_record
 * steps over whatever was left unread. Fields must be taken in file order, since pos_,
 * piece_left_, last_piece_ and in_record_ only move forward, and every failure is thrown as a
 * ReadFailure carrying the reader's name and the caller's where.
 */
#include "results/record_reader.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace results {

namespace {

// Assembles the value least significant byte first, so it is the same on any host; the cast keeps
// negative markers negative (bytes FF FF FF FF give -1).
std::int32_t decode_i32(const unsigned char* b) {
    const std::uint32_t u = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return static_cast<std::int32_t>(u);
}

}  // namespace

RecordReader::RecordReader(std::unique_ptr<ByteSource> source, std::string name, Framing framing)
    : source_(std::move(source)), name_(std::move(name)), framing_(framing) {}

RecordReader::~RecordReader() { close(); }

void RecordReader::close() { source_->close(); }

void RecordReader::fail(ReadFailure::Kind kind, const char* reason, where_t where) {
    throw ReadFailure(kind, reason, name_, where);
}

// A short count, as at the end of the file, is returned to the caller; only a negative count is a
// system failure, thrown with the source's message.
std::int64_t RecordReader::fetch(void* dst, std::int64_t n, std::int64_t off, where_t where) {
    std::string error;
    const std::int64_t got = source_->read(dst, n, off, error);
    if (got < 0) throw ReadFailure(ReadFailure::Kind::system, error, name_, where);
    return got;
}

// Returns 0 at a clean end, 1 to 3 for a marker cut short, or 4 with `marker` set; pos_ is left
// for start_piece to move.
int RecordReader::read_marker(std::int32_t& marker, where_t where) {
    unsigned char b[4];
    const std::int64_t got = fetch(b, 4, pos_, where);
    if (got == 4) marker = decode_i32(b);
    return static_cast<int>(got);
}

// A marker of -100 opens a 100-byte piece with more to follow, and 100 opens a last piece of 100
// bytes; widening before negating keeps the most negative marker in range.
void RecordReader::start_piece(std::int32_t marker) {
    pos_ += 4;
    if (marker < 0) {
        piece_left_ = -static_cast<std::int64_t>(marker);
        last_piece_ = false;
    } else {
        piece_left_ = marker;
        last_piece_ = true;
    }
}

// Any open record is stepped over first, so callers may leave its fields unread.
bool RecordReader::next_record(where_t where) {
    if (in_record_) end_record(where);
    record_offset_ = pos_;
    std::int32_t marker = 0;
    const int got = read_marker(marker, where);
    if (got == 0) return false;
    if (got < 4) fail(ReadFailure::Kind::corrupt_marker, reason_corrupt, where);
    // The source learns the record's head before any field is taken, so the way chosen serves this
    // record.
    source_->record_starts(pos_);
    start_piece(marker);
    in_record_ = true;
    return true;
}

void RecordReader::require_record(where_t where) {
    if (!next_record(where)) fail(ReadFailure::Kind::end_of_file, reason_end_of_file, where);
}

// With dst null, bytes are only checked to be in the file, not read.
void RecordReader::take(void* dst, std::int64_t n, where_t where) {
    auto* out = static_cast<char*>(dst);
    while (n > 0) {
        if (piece_left_ == 0) {
            if (last_piece_) {
                // Closed first so that in_record_ is cleared and pos_ stands at the next record's
                // head.
                end_record(where);
                fail(ReadFailure::Kind::past_end_of_record, reason_past_end, where);
            }
            pos_ += 4;  // trailing marker of the piece, never looked at
            std::int32_t marker = 0;
            const int got = read_marker(marker, where);
            // A file ending where the next piece's marker should be is a cut record, not a clean
            // end.
            if (got == 0) fail(ReadFailure::Kind::cut_in_record, reason_structure, where);
            if (got < 4) fail(ReadFailure::Kind::corrupt_marker, reason_corrupt, where);
            start_piece(marker);
            continue;
        }
        const std::int64_t k = std::min(n, piece_left_);
        if (out != nullptr) {
            if (fetch(out, k, pos_, where) < k) fail(ReadFailure::Kind::cut_in_record, reason_structure, where);
            out += k;
        } else {
            std::string error;
            const int held = source_->holds(pos_ + k, error);
            if (held < 0) throw ReadFailure(ReadFailure::Kind::system, error, name_, where);
            if (held == 0) fail(ReadFailure::Kind::cut_in_record, reason_structure, where);
        }
        pos_ += k;
        piece_left_ -= k;
        n -= k;
    }
}

std::int32_t RecordReader::int32(where_t where) {
    unsigned char b[4];
    take(b, 4, where);
    return decode_i32(b);
}

float RecordReader::real4(where_t where) {
    const std::int32_t bits = int32(where);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

double RecordReader::real8(where_t where) {
    unsigned char b[8];
    take(b, 8, where);
    std::uint64_t u = 0;
    // Built from the last byte down, so b[0] ends up least significant.
    for (int i = 7; i >= 0; --i) u = u << 8 | b[i];
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

std::uint8_t RecordReader::letter(where_t where) {
    unsigned char b;
    take(&b, 1, where);
    return b;
}

void RecordReader::real4_run(float* dst, std::int64_t n, where_t where) {
    if (n <= 0) return;
    take(dst, 4 * n, where);
    // take copied the raw little-endian bytes; on other hosts each value is rebuilt in place.
    if constexpr (std::endian::native != std::endian::little) {
        for (std::int64_t i = 0; i < n; ++i) {
            unsigned char b[4];
            std::memcpy(b, dst + i, 4);
            const std::int32_t bits = decode_i32(b);
            std::memcpy(dst + i, &bits, 4);
        }
    }
}

// Takes `total` values, sending only the stretches to their destinations and skipping the rest;
// stretches must be sorted by `first` without overlap. With total 10 and stretches (2,3) and
// (7,1): skip 8 bytes, read 12, skip 8, read 4, skip 8.
void RecordReader::real4_stretches(const ValueStretch* stretches, std::size_t count, std::int64_t total,
                                   where_t where) {
    const std::int64_t bytes = 4 * total;
    if (count > 0 && bytes <= piece_left_) {
        // Every value is in this piece: when the file holds them all, the
        // stretches are fetched in one call.
        std::string error;
        const int held = source_->holds(pos_ + bytes, error);
        if (held < 0) throw ReadFailure(ReadFailure::Kind::system, error, name_, where);
        if (held == 1) {
            spans_.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                spans_[i] = {pos_ + 4 * stretches[i].first, 4 * stretches[i].count, stretches[i].dst};
            }
            // A result of 0 means the file was cut after holds answered, and control falls to the
            // field-by-field path below.
            const int got = source_->gather(spans_.data(), count, error);
            if (got < 0) throw ReadFailure(ReadFailure::Kind::system, error, name_, where);
            if (got == 1) {
                pos_ += bytes;
                piece_left_ -= bytes;
                if constexpr (std::endian::native != std::endian::little) {
                    for (std::size_t i = 0; i < count; ++i) {
                        for (std::int64_t k = 0; k < stretches[i].count; ++k) {
                            unsigned char b[4];
                            std::memcpy(b, stretches[i].dst + k, 4);
                            const std::int32_t bits = decode_i32(b);
                            std::memcpy(stretches[i].dst + k, &bits, 4);
                        }
                    }
                }
                return;
            }
            // The file was cut meanwhile: read on field by field, which finds where.
        }
    }
    // Crosses piece boundaries and reports a cut at the exact field where it happens.
    std::int64_t done = 0;
    for (std::size_t i = 0; i < count; ++i) {
        skip(4 * (stretches[i].first - done), where);
        real4_run(stretches[i].dst, stretches[i].count, where);
        done = stretches[i].first + stretches[i].count;
    }
    skip(4 * (total - done), where);
}

void RecordReader::skip(std::int64_t n, where_t where) {
    if (n > 0) take(nullptr, n, where);
}

void RecordReader::require_held(std::int64_t end, where_t where) {
    std::string error;
    const int held = source_->holds(end, error);
    if (held < 0) throw ReadFailure(ReadFailure::Kind::system, error, name_, where);
    if (held == 0) fail(ReadFailure::Kind::cut_in_record, reason_structure, where);
}

// Only the markers of later pieces are read. Under Framing::checked, the file must hold each piece
// whole; otherwise a missing end is left for the next read to meet.
void RecordReader::end_record(where_t where) {
    if (!in_record_) return;
    in_record_ = false;
    const bool checked = framing_ == Framing::checked;
    // With 10 bytes left in the piece, pos_ moves 14.
    pos_ += piece_left_ + 4;  // rest of the piece and its trailing marker
    piece_left_ = 0;
    if (checked) require_held(pos_, where);
    while (!last_piece_) {
        std::int32_t marker = 0;
        const int got = read_marker(marker, where);
        if (got == 0) {
            // Stepped over, the file ends here and the next read meets its
            // end; checked, a record whose last piece is missing is cut.
            if (checked) fail(ReadFailure::Kind::cut_in_record, reason_structure, where);
            break;
        }
        if (got < 4) fail(ReadFailure::Kind::corrupt_marker, reason_corrupt, where);
        start_piece(marker);
        pos_ += piece_left_ + 4;
        piece_left_ = 0;
        if (checked) require_held(pos_, where);
    }
    // Set even after the unchecked break, so a take after the record has ended fails as past its
    // end instead of reading a marker.
    last_piece_ = true;
}

}  // namespace results

#include "results/record_reader.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>

#include "textio/endings.hpp"

namespace results {

namespace {

constexpr std::int64_t window_capacity = 1 << 16;
// Records up to this size are read through the window in large chunks: their
// bytes are close together, so reading on is cheaper than stepping over.
constexpr std::int64_t small_record = 1 << 14;
constexpr std::int64_t short_refill = 64;
// Bytes of the file in one mapped view; the resident memory grows by this much.
constexpr std::int64_t view_span = std::int64_t{1} << 22;
// Record heads asked for ahead of the one being read.
constexpr std::int64_t heads_ahead = 8;
// Views pay when the system maps the file in large blocks, and cost more
// than reads when it maps it page by page; which one holds depends on how the
// file came into the cache. So the reader times both, per record, and goes on
// with the cheaper: after a view that cost more per record than reads did, a
// stretch of the file is read (twice as long after each such view in a row),
// then a view is tried again. Reads are timed afresh after a run of cheaper
// views, lest one slow moment keep them out. Stretches of fewer records are
// not weighed.
constexpr std::int64_t first_read_stretch = std::int64_t{1} << 23;
constexpr std::int64_t longest_read_stretch = std::int64_t{1} << 30;
constexpr std::int64_t views_between_read_timings = 64;
constexpr std::int64_t fewest_records_weighed = 8;

std::int32_t decode_i32(const unsigned char* b) {
    const std::uint32_t u = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return static_cast<std::int32_t>(u);
}

}  // namespace

RecordReader::RecordReader(platform::Handle h, int unit, std::string name, Access access)
    : handle_(h), unit_(unit), name_(std::move(name)), mapping_(access == Access::mapped), window_(window_capacity) {
    size_ = platform::file_size(h);
    known_end_ = std::max<std::int64_t>(size_, 0);
    platform::advise_sequential(h);
}

RecordReader::~RecordReader() { close(); }

void RecordReader::close() {
    platform::unmap_view(view_);
    if (handle_ != platform::invalid_handle) {
        std::string ignored;
        platform::close(handle_, ignored);
        handle_ = platform::invalid_handle;
    }
}

void RecordReader::fail(const char* reason, where_t where) { textio::io_failure(reason, unit_, name_, where); }

std::int64_t RecordReader::stretch_cost() const {
    const std::int64_t records = records_ - stretch_records_;
    if (records < fewest_records_weighed) return -1;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                         stretch_start_).count();
    return static_cast<std::int64_t>(ns) / records;
}

void RecordReader::start_stretch() {
    stretch_start_ = std::chrono::steady_clock::now();
    stretch_records_ = records_;
}

void RecordReader::leave_view() {
    // The first view also bears the cost of the run setting itself up.
    const std::int64_t cost = views_made_ >= 2 ? stretch_cost() : -1;
    const std::int64_t end = view_.offset + view_.length;
    platform::unmap_view(view_);
    if (cost < 0) return;
    if (read_cost_ >= 0 && cost <= read_cost_ && ++cheaper_views_ < views_between_read_timings) {
        read_stretch_ = 0;
        return;
    }
    cheaper_views_ = 0;
    read_stretch_ = std::min(read_stretch_ > 0 ? 2 * read_stretch_ : first_read_stretch, longest_read_stretch);
    reads_until_ = end + read_stretch_;
    reading_stretch_ = true;
    start_stretch();
}

bool RecordReader::move_view(std::int64_t off, std::int64_t n) {
    if (view_.length > 0) leave_view();
    if (off < reads_until_) return false;
    if (reading_stretch_) {
        reading_stretch_ = false;
        const std::int64_t cost = stretch_cost();
        if (cost >= 0) read_cost_ = cost;
    }
    // A file cut shorter since it was opened is read from where it was cut:
    // through a view, the bytes past the new end in its last page would read
    // as zeros instead of being missing.
    const std::int64_t now = platform::file_size(handle_);
    if (now >= 0 && now < size_) {
        size_ = now;
        known_end_ = std::min(known_end_, now);
    }
    if (off + n > size_) return false;
    const std::int64_t start = off - off % platform::view_granularity();
    const std::int64_t len = std::min(view_span, size_ - start);
    if (off + n > start + len) return false;  // longer than a view: read
    if (!platform::map_view(handle_, start, len, view_)) {
        mapping_ = false;
        return false;
    }
    ++views_made_;
    start_stretch();
    return true;
}

bool RecordReader::from_view(void* dst, std::int64_t n, std::int64_t off) {
    if ((off < view_.offset || off + n > view_.offset + view_.length) && !move_view(off, n)) return false;
    if (platform::copy_from_view(dst, view_.data + (off - view_.offset), static_cast<std::size_t>(n))) return true;
    // The file was cut shorter while being read: from here on it is read, and
    // the reads find where it now ends.
    platform::unmap_view(view_);
    mapping_ = false;
    return false;
}

void RecordReader::look_ahead(std::int64_t head) {
    const std::int64_t stride = head - previous_head_;
    previous_head_ = head;
    if (stride != stride_) {
        stride_ = stride;
        ahead_ = head;
        return;
    }
    if (view_.length == 0 || stride <= 0) return;
    if (ahead_ < head) ahead_ = head;
    const std::int64_t limit = std::min(head + heads_ahead * stride, view_.offset + view_.length - 16);
    while (ahead_ + stride <= limit) {
        ahead_ += stride;
        if (ahead_ >= view_.offset) __builtin_prefetch(view_.data + (ahead_ - view_.offset));
    }
}

std::int64_t RecordReader::fetch(void* dst, std::int64_t n, std::int64_t off, where_t where) {
    if (mapping_ && n > 0 && off + n <= size_ && from_view(dst, n, off)) return n;
    auto* out = static_cast<char*>(dst);
    std::int64_t done = 0;
    while (done < n) {
        const std::int64_t at = off + done;
        if (at >= window_off_ && at < window_off_ + window_len_) {
            const std::int64_t k = std::min(n - done, window_off_ + window_len_ - at);
            std::memcpy(out + done, window_.data() + (at - window_off_), static_cast<std::size_t>(k));
            done += k;
            continue;
        }
        std::string error;
        // Small records, and fields read on from the end of the window, are
        // read in large chunks; a lone field far from the last one in a short read.
        const bool reading_on = window_len_ > 0 && at == window_off_ + window_len_;
        const std::int64_t refill =
            reading_on || (last_span_ > 0 && last_span_ <= small_record) ? window_capacity : short_refill;
        const std::int64_t want = n - done;
        ++reads_;
        if (want >= refill) {
            // A run as long as the chunk goes straight to its destination.
            const std::int64_t got = platform::read_at(handle_, out + done, static_cast<std::size_t>(want), at, error);
            if (got < 0) textio::io_failure(error, unit_, name_, where);
            return done + got;
        }
        const std::int64_t got = platform::read_at(handle_, window_.data(), static_cast<std::size_t>(refill), at, error);
        if (got < 0) textio::io_failure(error, unit_, name_, where);
        window_off_ = at;
        window_len_ = got;
        if (got == 0) return done;
    }
    return done;
}

bool RecordReader::holds_byte(std::int64_t off, where_t where) {
    char c;
    std::string error;
    const std::int64_t got = platform::read_at(handle_, &c, 1, off, error);
    if (got < 0) textio::io_failure(error, unit_, name_, where);
    return got == 1;
}

int RecordReader::read_marker(std::int32_t& marker, where_t where) {
    unsigned char b[4];
    const std::int64_t got = fetch(b, 4, pos_, where);
    if (got == 4) marker = decode_i32(b);
    return static_cast<int>(got);
}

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

bool RecordReader::next_record(where_t where) {
    if (in_record_) end_record(where);
    std::int32_t marker = 0;
    const int got = read_marker(marker, where);
    if (got == 0) return false;
    if (got < 4) fail(reason_corrupt, where);
    record_start_ = pos_;
    ++records_;
    if (mapping_) look_ahead(pos_);
    start_piece(marker);
    in_record_ = true;
    return true;
}

void RecordReader::require_record(where_t where) {
    if (!next_record(where)) textio::io_failure("End of file", unit_, name_, where);
}

void RecordReader::take(void* dst, std::int64_t n, where_t where) {
    auto* out = static_cast<char*>(dst);
    while (n > 0) {
        if (piece_left_ == 0) {
            if (last_piece_) {
                end_record(where);
                fail(reason_past_end, where);
            }
            pos_ += 4;  // trailing marker of the piece, never looked at
            std::int32_t marker = 0;
            const int got = read_marker(marker, where);
            if (got == 0) fail(reason_structure, where);
            if (got < 4) fail(reason_corrupt, where);
            start_piece(marker);
            continue;
        }
        const std::int64_t k = std::min(n, piece_left_);
        if (out != nullptr) {
            if (fetch(out, k, pos_, where) < k) fail(reason_structure, where);
            out += k;
        } else if (pos_ + k > known_end_) {
            // Beyond the bytes known to be in the file (the file may have grown
            // since it was opened, or its size is not known): the bytes are in
            // the file when the last of them is.
            if (!holds_byte(pos_ + k - 1, where)) fail(reason_structure, where);
            known_end_ = pos_ + k;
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
    if constexpr (std::endian::native != std::endian::little) {
        for (std::int64_t i = 0; i < n; ++i) {
            unsigned char b[4];
            std::memcpy(b, dst + i, 4);
            const std::int32_t bits = decode_i32(b);
            std::memcpy(dst + i, &bits, 4);
        }
    }
}

void RecordReader::skip(std::int64_t n, where_t where) {
    if (n > 0) take(nullptr, n, where);
}

void RecordReader::end_record(where_t where) {
    if (!in_record_) return;
    in_record_ = false;
    pos_ += piece_left_ + 4;  // rest of the piece and its trailing marker
    piece_left_ = 0;
    while (!last_piece_) {
        std::int32_t marker = 0;
        const int got = read_marker(marker, where);
        if (got == 0) break;  // the file ends here: the next read meets its end
        if (got < 4) fail(reason_corrupt, where);
        start_piece(marker);
        pos_ += piece_left_ + 4;
        piece_left_ = 0;
    }
    last_piece_ = true;
    last_span_ = pos_ - record_start_ + 4;
}

}  // namespace results

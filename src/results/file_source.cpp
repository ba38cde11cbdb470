#include "results/file_source.hpp"

#include <algorithm>
#include <cstring>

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
// Records ahead for which the values gathered from a record are asked for.
constexpr std::int64_t gathers_ahead = 3;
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

}  // namespace

FileSource::FileSource(platform::Handle h, Access access)
    : handle_(h), mapping_(access == Access::mapped), window_(window_capacity) {
    size_ = platform::file_size(h);
    known_end_ = std::max<std::int64_t>(size_, 0);
    platform::advise_sequential(h);
}

FileSource::~FileSource() { close(); }

void FileSource::close() {
    platform::unmap_view(view_);
    if (handle_ != platform::invalid_handle) {
        std::string ignored;
        platform::close(handle_, ignored);
        handle_ = platform::invalid_handle;
    }
}

std::int64_t FileSource::stretch_cost() const {
    const std::int64_t records = records_ - stretch_records_;
    if (records < fewest_records_weighed) return -1;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                         stretch_start_).count();
    return static_cast<std::int64_t>(ns) / records;
}

void FileSource::start_stretch() {
    stretch_start_ = std::chrono::steady_clock::now();
    stretch_records_ = records_;
}

void FileSource::leave_view() {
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

bool FileSource::move_view(std::int64_t off, std::int64_t n) {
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

bool FileSource::from_view(void* dst, std::int64_t n, std::int64_t off) {
    if ((off < view_.offset || off + n > view_.offset + view_.length) && !move_view(off, n)) return false;
    if (platform::copy_from_view(dst, view_.data + (off - view_.offset), static_cast<std::size_t>(n))) return true;
    // The file was cut shorter while being read: from here on it is read, and
    // the reads find where it now ends.
    platform::unmap_view(view_);
    mapping_ = false;
    return false;
}

void FileSource::record_starts(std::int64_t head) {
    ++records_;
    if (last_head_ >= 0 && head > last_head_) last_span_ = head - last_head_;
    last_head_ = head;
    if (mapping_) look_ahead(head);
}

void FileSource::look_ahead(std::int64_t head) {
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

std::int64_t FileSource::read(void* dst, std::int64_t n, std::int64_t off, std::string& error) {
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
            if (got < 0) return -1;
            return done + got;
        }
        const std::int64_t got = platform::read_at(handle_, window_.data(), static_cast<std::size_t>(refill), at, error);
        if (got < 0) return -1;
        window_off_ = at;
        window_len_ = got;
        if (got == 0) return done;
    }
    return done;
}

int FileSource::gather(const Span* spans, std::size_t count, std::string& error) {
    if (count == 0) return 1;
    const std::int64_t first = spans[0].offset;
    const std::int64_t end = spans[count - 1].offset + spans[count - 1].length;
    if (mapping_ && end <= size_ &&
        ((first >= view_.offset && end <= view_.offset + view_.length) || move_view(first, end - first))) {
        copies_.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            copies_[i] = {spans[i].dst, view_.data + (spans[i].offset - view_.offset),
                          static_cast<std::size_t>(spans[i].length)};
        }
        if (platform::copy_many_from_view(copies_.data(), count)) {
            gather_ahead(spans, count);
            return 1;
        }
        // The file was cut shorter while being read: from here on it is read.
        platform::unmap_view(view_);
        mapping_ = false;
    }
    if (end - first > window_capacity) return ByteSource::gather(spans, count, error);
    // Spans close together come in one read.
    if (first < window_off_ || end > window_off_ + window_len_) {
        ++reads_;
        const std::int64_t got = platform::read_at(handle_, window_.data(), window_.size(), first, error);
        if (got < 0) return -1;
        window_off_ = first;
        window_len_ = got;
    }
    if (end > window_off_ + window_len_) return 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(spans[i].dst, window_.data() + (spans[i].offset - window_off_),
                    static_cast<std::size_t>(spans[i].length));
    }
    return 1;
}

void FileSource::gather_ahead(const Span* spans, std::size_t count) {
    if (stride_ <= 0) return;
    const std::int64_t view_end = view_.offset + view_.length;
    for (std::int64_t d = 1; d <= gathers_ahead; ++d) {
        const std::int64_t shift = d * stride_;
        for (std::size_t i = 0; i < count; ++i) {
            const std::int64_t at = spans[i].offset + shift;
            if (at >= view_end) return;
            __builtin_prefetch(view_.data + (at - view_.offset));
        }
    }
}

int FileSource::holds(std::int64_t end, std::string& error) {
    if (end <= known_end_) return 1;
    // Beyond the bytes known to be in the file (it may have grown since it
    // was opened, or its size is not known): the bytes are there when the
    // last of them is.
    char c;
    const std::int64_t got = platform::read_at(handle_, &c, 1, end - 1, error);
    if (got < 0) return -1;
    if (got == 1) known_end_ = end;
    return got == 1 ? 1 : 0;
}

}  // namespace results

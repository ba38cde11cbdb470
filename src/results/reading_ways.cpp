#include "results/reading_ways.hpp"

#include <algorithm>
#include <cstring>

#include "results/pages.hpp"

namespace results {

namespace {

constexpr std::int64_t window_capacity = 1 << 16;
// A lone field far from the last one is read in a short read, which stops at
// the end of its page: the next page may not be cached, nor announced.
constexpr std::int64_t short_refill = 64;
// Record heads asked of the processor ahead of the one being read in a view.
constexpr std::int64_t heads_ahead = 8;

}  // namespace

std::int64_t FileOnDisk::read_at(void* dst, std::int64_t n, std::int64_t offset, std::string& error) {
    ++reads;
    note('r', offset, n);
    return platform::read_at(handle, dst, static_cast<std::size_t>(n), offset, error);
}

// ---------------------------------------------------------------------------

PagedReads::PagedReads(FileOnDisk& file) : file_(file), window_(window_capacity) {}

std::int64_t PagedReads::read(void* dst, std::int64_t n, std::int64_t offset, std::string& error) {
    auto* out = static_cast<char*>(dst);
    std::int64_t done = 0;
    while (done < n) {
        const std::int64_t at = offset + done;
        if (at >= window_off_ && at < window_off_ + window_len_) {
            const std::int64_t k = std::min(n - done, window_off_ + window_len_ - at);
            std::memcpy(out + done, window_.data() + (at - window_off_), static_cast<std::size_t>(k));
            done += k;
            continue;
        }
        // Fields read on from the end of a window of some length (a record
        // read whole), and small records, come in large chunks; a lone field
        // far from the last one in a short read.
        const bool reading_on = window_len_ >= short_refill && at == window_off_ + window_len_;
        const std::int64_t page_end = (at / page_bytes + 1) * page_bytes;
        const std::int64_t refill =
            reading_on || small_records_ ? window_capacity : std::min(short_refill, page_end - at);
        const std::int64_t want = n - done;
        if (want >= refill) {
            // A run as long as the chunk goes straight to its destination.
            const std::int64_t got = file_.read_at(out + done, want, at, error);
            if (got < 0) return -1;
            return done + got;
        }
        const std::int64_t got = file_.read_at(window_.data(), refill, at, error);
        if (got < 0) return -1;
        window_off_ = at;
        window_len_ = got;
        if (got == 0) return done;
    }
    return done;
}

int PagedReads::gather(const ByteSource::Span* spans, std::size_t count, std::string& error) {
    if (count == 0) return 1;
    const std::int64_t first = spans[0].offset;
    const std::int64_t end = spans[count - 1].offset + spans[count - 1].length;
    if (end - first > window_capacity) {
        return gather_by_reads(spans, count, [&](void* dst, std::int64_t n, std::int64_t offset) {
            return read(dst, n, offset, error);
        });
    }
    // Spans close together come in one read of exactly their bytes.
    if (first < window_off_ || end > window_off_ + window_len_) {
        const std::int64_t got = file_.read_at(window_.data(), end - first, first, error);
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

void PagedReads::announce(const NeedsForecast& forecast, std::int64_t from, std::int64_t to) {
    const std::int64_t stride = forecast.stride();
    if (stride <= 0) return;
    // Pages next to each other, of one record or of records in a row, are
    // announced together.
    announced_.erase(announced_.begin(), announced_.lower_bound(forecast.head() / page_bytes));
    std::int64_t run_first = -1;
    std::int64_t run_last = -1;
    const auto flush = [&] {
        if (run_first < 0) return;
        file_.note('p', run_first * page_bytes, (run_last - run_first + 1) * page_bytes);
        platform::prefetch(file_.handle, run_first * page_bytes, (run_last - run_first + 1) * page_bytes);
        run_first = -1;
    };
    for (std::int64_t k = from; k < to; ++k) {
        const std::int64_t head = forecast.head() + k * stride;
        for (const auto& r : forecast.needs(k)) {
            const std::int64_t first = (head + r.offset) / page_bytes;
            const std::int64_t last = (head + r.offset + r.length - 1) / page_bytes;
            for (std::int64_t p = first; p <= last; ++p) {
                if (!announced_.insert(p).second) {
                    flush();
                    continue;
                }
                if (run_first >= 0 && p == run_last + 1) {
                    run_last = p;
                    continue;
                }
                flush();
                run_first = p;
                run_last = p;
            }
        }
    }
    flush();
}

// ---------------------------------------------------------------------------

StreamedReads::StreamedReads(FileOnDisk& file) : file_(file) {}

void StreamedReads::release() {
    std::vector<char>().swap(chunk_);
    chunk_len_ = 0;
}

std::int64_t StreamedReads::read(void* dst, std::int64_t n, std::int64_t offset, std::string& error) {
    auto* out = static_cast<char*>(dst);
    std::int64_t done = 0;
    while (done < n) {
        const std::int64_t at = offset + done;
        if (at >= chunk_off_ && at < chunk_off_ + chunk_len_) {
            const std::int64_t k = std::min(n - done, chunk_off_ + chunk_len_ - at);
            std::memcpy(out + done, chunk_.data() + (at - chunk_off_), static_cast<std::size_t>(k));
            done += k;
            continue;
        }
        if (n - done >= chunk_capacity) {
            const std::int64_t got = file_.read_at(out + done, n - done, at, error);
            if (got < 0) return -1;
            return done + got;
        }
        if (chunk_.empty()) chunk_.resize(chunk_capacity);
        // Chunks start on page boundaries, so that each page is read once.
        const std::int64_t from = at - at % page_bytes;
        const std::int64_t got = file_.read_at(chunk_.data(), chunk_capacity, from, error);
        if (got < 0) return -1;
        chunk_off_ = from;
        chunk_len_ = got;
        if (at >= from + got) return done;
    }
    return done;
}

int StreamedReads::gather(const ByteSource::Span* spans, std::size_t count, std::string& error) {
    return gather_by_reads(spans, count, [&](void* dst, std::int64_t n, std::int64_t offset) {
        return read(dst, n, offset, error);
    });
}

// ---------------------------------------------------------------------------

MappedViews::MappedViews(FileOnDisk& file) : file_(file) {}

MappedViews::~MappedViews() { release(); }

void MappedViews::release() {
    leave();
}

void MappedViews::leave() {
    if (view_.length == 0) return;
    // What the view cost in page faults, per page it served: few where the
    // cache holds the file in large blocks, about one a page where it holds
    // it page by page.
    const std::int64_t faults = platform::page_faults();
    if (faults_at_map_ >= 0 && faults >= faults_at_map_ && pages_served_ >= 16) {
        last_faults_ = 100 * (faults - faults_at_map_) / pages_served_;
        last_view_end_ = view_.offset + view_.length;
        ++weighed_;
    }
    platform::unmap_view(view_);
}

bool MappedViews::cover(std::int64_t offset, std::int64_t n) {
    if (offset >= view_.offset && offset + n <= view_.offset + view_.length && view_.length > 0) return true;
    if (!usable_) return false;
    leave();
    // A file cut shorter since it was opened is read from where it was cut:
    // through a view, the bytes past the new end in its last page would read
    // as zeros instead of being missing.
    const std::int64_t now = platform::file_size(file_.handle);
    if (now >= 0 && now < file_.size) {
        file_.size = now;
        file_.known_end = std::min(file_.known_end, now);
    }
    if (offset + n > file_.size) return false;
    const std::int64_t start = offset - offset % platform::view_granularity();
    const std::int64_t len = std::min(view_span, file_.size - start);
    if (offset + n > start + len) return false;  // longer than a view: read
    if (!platform::map_view(file_.handle, start, len, view_)) {
        usable_ = false;
        return false;
    }
    ++views_made_;
    file_.note('v', start, len);
    faults_at_map_ = platform::page_faults();
    pages_served_ = 0;
    last_page_ = -1;
    return true;
}

void MappedViews::served(std::int64_t offset, std::int64_t n) {
    const std::int64_t first = std::max(offset / page_bytes, last_page_ + 1);
    const std::int64_t last = (offset + n - 1) / page_bytes;
    if (last < first) return;
    pages_served_ += last - first + 1;
    last_page_ = last;
}

bool MappedViews::read(void* dst, std::int64_t n, std::int64_t offset) {
    if (n <= 0 || !cover(offset, n)) return false;
    if (platform::copy_from_view(dst, view_.data + (offset - view_.offset), static_cast<std::size_t>(n))) {
        served(offset, n);
        return true;
    }
    // The file was cut shorter while being read: from here on it is read, and
    // the reads find where it now ends.
    platform::unmap_view(view_);
    usable_ = false;
    return false;
}

bool MappedViews::gather(const ByteSource::Span* spans, std::size_t count) {
    if (count == 0) return true;
    const std::int64_t first = spans[0].offset;
    const std::int64_t end = spans[count - 1].offset + spans[count - 1].length;
    if (!cover(first, end - first)) return false;
    copies_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        copies_[i] = {spans[i].dst, view_.data + (spans[i].offset - view_.offset),
                      static_cast<std::size_t>(spans[i].length)};
    }
    if (platform::copy_many_from_view(copies_.data(), count)) {
        for (std::size_t i = 0; i < count; ++i) served(spans[i].offset, spans[i].length);
        return true;
    }
    platform::unmap_view(view_);
    usable_ = false;
    return false;
}

void MappedViews::look_ahead(const NeedsForecast& forecast) {
    const std::int64_t stride = forecast.stride();
    if (view_.length == 0 || stride <= 0) return;
    const std::int64_t view_end = view_.offset + view_.length;
    for (std::int64_t k = 1; k <= heads_ahead; ++k) {
        const std::int64_t head = forecast.head() + k * stride;
        if (head <= ahead_head_) continue;
        if (head >= view_end) break;
        ahead_head_ = head;
        for (const auto& r : forecast.needs(k)) {
            const std::int64_t at = head + r.offset;
            if (at < view_.offset) continue;
            if (at >= view_end) break;
            __builtin_prefetch(view_.data + (at - view_.offset));
        }
    }
}

}  // namespace results

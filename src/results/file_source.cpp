#include "results/file_source.hpp"

#include <algorithm>

namespace results {

namespace {

// Records up to this size are read in large chunks when they are read: their
// bytes are close together, so reading on costs less than stepping over.
constexpr std::int64_t small_record = 1 << 14;
// The forecast may change at every record while the needs of a run settle:
// the way is weighed again for such a change at most this often.
constexpr std::int64_t records_between_changes = 16;

}  // namespace

FileSource::FileSource(platform::Handle h, Access access)
    : access_(access), paged_(file_), streamed_(file_), mapped_(file_) {
    file_.handle = h;
    file_.size = platform::file_size(h);
    file_.known_end = std::max<std::int64_t>(file_.size, 0);
    system_.file = &file_;
    // Sequential reads may have the system read this far ahead, twice its
    // read-ahead when told the file is read forward; 128 KB when it does not say.
    read_ahead_ = platform::read_ahead_bytes(h);
    if (read_ahead_ < 0) read_ahead_ = 128 * 1024;
    // The header is read whole, forward.
    platform::advise(h, advice_);
}

FileSource::~FileSource() { close(); }

void FileSource::close() {
    mapped_.release();
    streamed_.release();
    platform::unmap_view(system_.probe);
    if (file_.handle != platform::invalid_handle) {
        std::string ignored;
        platform::close(file_.handle, ignored);
        file_.handle = platform::invalid_handle;
    }
}

int FileSource::SystemReports::cached(std::int64_t offset, std::int64_t length) {
    if (!tried) {
        tried = true;
        if (file->size > 0 && platform::tells_cached(file->handle)) {
            platform::map_view(file->handle, 0, file->size, probe);
        }
    }
    if (probe.length == 0) return -1;
    return platform::resident(probe, offset, length);
}

void FileSource::advise(platform::Advice advice) {
    if (advice == advice_) return;
    advice_ = advice;
    file_.note('a', static_cast<std::int64_t>(advice), 0);
    platform::advise(file_.handle, advice);
}

int FileSource::cached_ahead() {
    // The first and the last bytes needed of four of the coming records; of
    // those past the records whose pages were announced, when they were:
    // these pages say whether the file is cached, not whether the system has
    // done what it was asked.
    int answer = 1;
    const std::int64_t stride = forecast_.stride();
    // Likewise, while streaming, those past what the system reads ahead.
    std::int64_t from = 0;
    if (choice_.prefetch) from = std::max<std::int64_t>(announced_until_ - (records_ - 1), 0);
    if (choice_.way == Way::streamed && stride > 0) from = (2 * read_ahead_ + StreamedReads::chunk_capacity) / stride + 1;
    // Records past the end of the file are not looked at: the last one is instead.
    const std::int64_t last = file_.size > forecast_.head() ? (file_.size - 1 - forecast_.head()) / stride : 0;
    for (std::int64_t j = from; j < from + batch_records; j += batch_records / 4) {
        const std::int64_t k = std::min(j, last);
        const NeedsForecast::Needs& needs = forecast_.needs(k);
        if (needs.empty()) continue;
        const std::int64_t head = forecast_.head() + k * stride;
        for (const auto* r : {&needs.front(), &needs.back()}) {
            const int c = reports_->cached(head + r->offset, r->length);
            if (c == 0) return 0;
            if (c < 0) answer = -1;
        }
    }
    return answer;
}

bool FileSource::due_for_weighing(bool needs_changed, std::int64_t stride_before) const {
    if (records_ >= next_decision_ || forecast_.stride() != stride_before) return true;
    if (needs_changed && records_ >= next_decision_ - batch_records + records_between_changes) return true;
    return choice_.way == Way::mapped && mapped_.weighed() != weighed_seen_ &&
           reports_->view_faults(mapped_.last_faults()) >= page_by_page_faults;
}

void FileSource::decide() {
    ReadingFacts f;
    f.stride = forecast_.stride();
    f.period = forecast_.period();
    f.pages = forecast_.pages(page_bytes);
    f.runs = forecast_.runs(page_bytes);
    f.cached = f.stride > 0 ? cached_ahead() : -1;
    f.can_map = mapped_.usable() && file_.size > 0;
    f.can_announce = platform::takes_prefetch();
    f.view_faults = reports_->view_faults(mapped_.last_faults());
    if (mapped_.weighed() != weighed_seen_) {
        weighed_seen_ = mapped_.weighed();
        faulting_in_row_ = f.view_faults >= page_by_page_faults ? faulting_in_row_ + 1 : 0;
    }
    // A view that faulted page by page speaks for the bytes that follow it,
    // not for the whole file: past them, a view is weighed again.
    const int doublings = static_cast<int>(std::clamp<std::int64_t>(faulting_in_row_ - 1, 0, longest_reads_doublings));
    if (f.view_faults >= page_by_page_faults &&
        forecast_.head() >= mapped_.last_view_end() + (reads_after_faulting_view << doublings))
        f.view_faults = -1;

    // The rule is asked once; a way named by the caller keeps only what the
    // rule says of announcing pages: paged reads announce them where the rule
    // would announce them or stream.
    const Choice ruled = choose_way(f);
    Choice c;
    switch (access_) {
        case Access::chosen: c = ruled; break;
        case Access::streamed: c = {Way::streamed, false}; break;
        case Access::paged: c = {Way::paged, ruled.prefetch || ruled.way == Way::streamed}; break;
        case Access::mapped: c = {Way::mapped, false}; break;
    }
    if (c.way != choice_.way) {
        if (choice_.way == Way::mapped) mapped_.release();
        if (choice_.way == Way::streamed) streamed_.release();
    }
    if (c.prefetch && !choice_.prefetch) announced_until_ = records_ - 1;
    if (c.way != choice_.way || c.prefetch != choice_.prefetch || records_ == 1) {
        file_.note('w', forecast_.head(), static_cast<std::int64_t>(c.way) * 2 + (c.prefetch ? 1 : 0));
    }
    choice_ = c;
    advise(c.way == Way::streamed ? platform::Advice::sequential
           : c.prefetch           ? platform::Advice::random
           : f.stride > 0         ? platform::Advice::normal
                                  : platform::Advice::sequential);
    paged_.set_small_records(f.stride > 0 && f.stride <= small_record);
    depth_ = std::clamp<std::int64_t>(f.pages > 0 ? pages_ahead * f.period / f.pages : records_ahead, 16,
                                      records_ahead);
    next_decision_ = records_ + batch_records;
}

void FileSource::announce_ahead() {
    const std::int64_t current = records_ - 1;
    if (announced_until_ - current > depth_ / 2) return;
    const std::int64_t from = std::max(announced_until_, current);
    const std::int64_t to = current + depth_;
    paged_.announce(forecast_, from - current, to - current);
    announced_until_ = to;
}

void FileSource::record_starts(std::int64_t head) {
    const std::int64_t stride = forecast_.stride();
    const bool changed = forecast_.record_starts(head);
    ++records_;
    // Pages announced after needs that changed are announced again as now foreseen.
    if (changed && choice_.prefetch) announced_until_ = records_ - 1;
    if (due_for_weighing(changed, stride)) decide();
    if (choice_.prefetch) announce_ahead();
    if (choice_.way == Way::mapped) mapped_.look_ahead(forecast_);
}

std::int64_t FileSource::read(void* dst, std::int64_t n, std::int64_t offset, std::string& error) {
    forecast_.took(offset, n);
    switch (choice_.way) {
        case Way::mapped:
            if (mapped_.read(dst, n, offset)) return n;
            break;  // to be read instead
        case Way::streamed: return streamed_.read(dst, n, offset, error);
        case Way::paged: break;
    }
    return paged_.read(dst, n, offset, error);
}

int FileSource::gather(const Span* spans, std::size_t count, std::string& error) {
    // More stretches than the forecast keeps apart are needed whole, from the
    // first byte to the last: told at once, not stretch by stretch.
    if (count > NeedsForecast::most_ranges) {
        forecast_.took(spans[0].offset, spans[count - 1].offset + spans[count - 1].length - spans[0].offset);
    } else {
        for (std::size_t i = 0; i < count; ++i) forecast_.took(spans[i].offset, spans[i].length);
    }
    switch (choice_.way) {
        case Way::mapped:
            if (mapped_.gather(spans, count)) return 1;
            break;
        case Way::streamed: return streamed_.gather(spans, count, error);
        case Way::paged: break;
    }
    return paged_.gather(spans, count, error);
}

int FileSource::holds(std::int64_t end, std::string& error) {
    if (end <= file_.known_end) return 1;
    // Beyond the bytes known to be in the file (it may have grown since it
    // was opened, or its size is not known): the bytes are there when the
    // last of them is.
    char c;
    const std::int64_t got = file_.read_at(&c, 1, end - 1, error);
    if (got < 0) return -1;
    if (got == 1) file_.known_end = end;
    return got == 1 ? 1 : 0;
}

}  // namespace results

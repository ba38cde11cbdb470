#include "results/reading_policy.hpp"

#include <algorithm>

#include "results/pages.hpp"
#include "results/reading_ways.hpp"

namespace results {

namespace {

// Records up to this size are read in large chunks when they are read: their
// bytes are close together, so reading on costs less than stepping over.
constexpr std::int64_t small_record = 1 << 14;
// The forecast may change at every record while the needs of a run settle:
// the way is weighed again for such a change at most this often.
constexpr std::int64_t records_between_changes = 16;

}  // namespace

ReadingPolicy::ReadingPolicy(platform::Handle h, Access access) : access_(access) {
    system_.handle = h;
    // Sequential reads may have the system read this far ahead, twice its
    // read-ahead when told the file is read forward; 128 KB when it does not say.
    read_ahead_ = platform::read_ahead_bytes(h);
    if (read_ahead_ < 0) read_ahead_ = 128 * 1024;
}

ReadingPolicy::~ReadingPolicy() { release(); }

void ReadingPolicy::release() { platform::unmap_view(system_.probe); }

int ReadingPolicy::SystemReports::cached(std::int64_t offset, std::int64_t length) {
    if (!tried) {
        tried = true;
        if (file_size > 0 && platform::tells_cached(handle)) platform::map_view(handle, 0, file_size, probe);
    }
    if (probe.length == 0) return -1;
    return platform::resident(probe, offset, length);
}

void ReadingPolicy::took(const ByteSource::Span* spans, std::size_t count) {
    // More stretches than the forecast keeps apart are needed whole, from the
    // first byte to the last: told at once, not stretch by stretch.
    if (count > NeedsForecast::most_ranges) {
        forecast_.took(spans[0].offset, spans[count - 1].offset + spans[count - 1].length - spans[0].offset);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) forecast_.took(spans[i].offset, spans[i].length);
}

const ReadingPolicy::Order& ReadingPolicy::record_starts(std::int64_t head, const Seen& seen) {
    const std::int64_t stride = forecast_.stride();
    const bool changed = forecast_.record_starts(head);
    ++records_;
    order_.weighed = false;
    order_.new_way = false;
    order_.announce_from = 0;
    order_.announce_to = 0;
    // Pages announced after needs that changed are announced again as now foreseen.
    if (changed && order_.choice.prefetch) announced_until_ = records_ - 1;
    if (due_for_weighing(changed, stride, seen)) weigh(seen);
    if (order_.choice.prefetch) announce_ahead();
    return order_;
}

int ReadingPolicy::cached_ahead(std::int64_t file_size) {
    // The first and the last bytes needed of four of the coming records; of
    // those past the records whose pages were announced, when they were:
    // these pages say whether the file is cached, not whether the system has
    // done what it was asked.
    int answer = 1;
    const std::int64_t stride = forecast_.stride();
    // Likewise, while streaming, those past what the system reads ahead.
    std::int64_t from = 0;
    if (order_.choice.prefetch) from = std::max<std::int64_t>(announced_until_ - (records_ - 1), 0);
    if (order_.choice.way == Way::streamed && stride > 0) from = (2 * read_ahead_ + StreamedReads::chunk_capacity) / stride + 1;
    // Records past the end of the file are not looked at: the last one is instead.
    const std::int64_t last = file_size > forecast_.head() ? (file_size - 1 - forecast_.head()) / stride : 0;
    system_.file_size = file_size;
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

bool ReadingPolicy::due_for_weighing(bool needs_changed, std::int64_t stride_before, const Seen& seen) const {
    if (records_ >= next_decision_ || forecast_.stride() != stride_before) return true;
    if (needs_changed && records_ >= next_decision_ - batch_records + records_between_changes) return true;
    return order_.choice.way == Way::mapped && seen.views_weighed != weighed_seen_ &&
           reports_->view_faults(seen.view_faults) >= page_by_page_faults;
}

void ReadingPolicy::weigh(const Seen& seen) {
    ReadingFacts f;
    f.stride = forecast_.stride();
    f.period = forecast_.period();
    f.pages = forecast_.pages(page_bytes);
    f.runs = forecast_.runs(page_bytes);
    f.cached = f.stride > 0 ? cached_ahead(seen.file_size) : -1;
    f.can_map = seen.can_map && seen.file_size > 0;
    f.can_announce = platform::takes_prefetch();
    f.view_faults = reports_->view_faults(seen.view_faults);
    if (seen.views_weighed != weighed_seen_) {
        weighed_seen_ = seen.views_weighed;
        faulting_in_row_ = f.view_faults >= page_by_page_faults ? faulting_in_row_ + 1 : 0;
    }
    // A view that faulted page by page speaks for the bytes that follow it,
    // not for the whole file: past them, a view is weighed again.
    const int doublings = static_cast<int>(std::clamp<std::int64_t>(faulting_in_row_ - 1, 0, longest_reads_doublings));
    if (f.view_faults >= page_by_page_faults &&
        forecast_.head() >= seen.view_end + (reads_after_faulting_view << doublings))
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
    if (c.prefetch && !order_.choice.prefetch) announced_until_ = records_ - 1;
    order_.weighed = true;
    order_.new_way = c.way != order_.choice.way || c.prefetch != order_.choice.prefetch || records_ == 1;
    order_.choice = c;
    order_.advice = c.way == Way::streamed ? platform::Advice::sequential
                    : c.prefetch           ? platform::Advice::random
                    : f.stride > 0         ? platform::Advice::normal
                                           : platform::Advice::sequential;
    order_.small_records = f.stride > 0 && f.stride <= small_record;
    depth_ = std::clamp<std::int64_t>(f.pages > 0 ? pages_ahead * f.period / f.pages : records_ahead, 16,
                                      records_ahead);
    next_decision_ = records_ + batch_records;
}

void ReadingPolicy::announce_ahead() {
    const std::int64_t current = records_ - 1;
    if (announced_until_ - current > depth_ / 2) return;
    const std::int64_t from = std::max(announced_until_, current);
    const std::int64_t to = current + depth_;
    order_.announce_from = from - current;
    order_.announce_to = to - current;
    announced_until_ = to;
}

}  // namespace results

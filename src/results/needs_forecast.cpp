#include "results/needs_forecast.hpp"

#include <algorithm>

#include "results/pages.hpp"

namespace results {

void NeedsForecast::took(std::int64_t offset, std::int64_t length) {
    if (length <= 0) return;
    const std::int64_t end = offset + length;
    // Fields are mostly taken in order: a range that meets the last one extends it.
    if (!current_.empty()) {
        Range& last = current_.back();
        if (offset <= last.offset + last.length && end >= last.offset) {
            const std::int64_t from = std::min(last.offset, offset);
            last.length = std::max(last.offset + last.length, end) - from;
            last.offset = from;
            return;
        }
    }
    if (whole_ && !current_.empty() && offset >= current_.back().offset &&
        offset - (current_.back().offset + current_.back().length) < page_bytes) {
        current_.back().length = end - current_.back().offset;
        return;
    }
    if (current_.size() == most_ranges) {
        // Read piece by piece: needed whole, from the first byte to the last;
        // bytes that follow closely are then needed too.
        std::int64_t from = offset;
        std::int64_t to = end;
        for (const Range& r : current_) {
            from = std::min(from, r.offset);
            to = std::max(to, r.offset + r.length);
        }
        current_.assign(1, Range{from, to - from});
        whole_ = true;
        return;
    }
    current_.push_back({offset, length});
}

bool NeedsForecast::record_starts(std::int64_t head) {
    // The leading marker of this record was taken before it was known to
    // start one: bytes from its head on belong to it. (The vectors are kept
    // from record to record, so that a record costs no allocation.)
    mine_.clear();
    before_.clear();
    for (const Range& r : current_) {
        if (r.offset >= head) {
            mine_.push_back(r);
            continue;
        }
        before_.push_back({r.offset, std::min(r.length, head - r.offset)});
        if (r.offset + r.length > head) mine_.push_back({head, r.offset + r.length - head});
    }
    whole_ = false;
    bool changed = false;
    if (head_ >= 0) {
        for (Range& r : before_) r.offset -= head_;
        std::sort(before_.begin(), before_.end(), [](const Range& a, const Range& b) { return a.offset < b.offset; });
        Needs& merged = past_[static_cast<std::size_t>(finished_) % kept];
        // Foreseen as what the record a period before needed; compared once merged.
        merged.clear();
        for (const Range& r : before_) {
            if (!merged.empty() && r.offset <= merged.back().offset + merged.back().length) {
                merged.back().length = std::max(merged.back().offset + merged.back().length, r.offset + r.length) -
                                       merged.back().offset;
            } else {
                merged.push_back(r);
            }
        }
        ++finished_;
        // The record just read against the one a period before it (what was foreseen for it).
        const std::int64_t p = std::min(period_, finished_ - 1);
        const bool foreseen = p > 0 && merged == past_[static_cast<std::size_t>(finished_ - 1 - p) % kept];
        changed = !foreseen;
        const std::int64_t stride = head - head_;
        const bool steady = stride > 0 && stride == stride_;
        if (steady != steady_ || (steady && stride != stride_)) changed = true;
        steady_ = steady;
        stride_ = stride;
        // A period that foresaw this record still holds.
        if (!foreseen) find_period();
    }
    head_ = head;
    current_.swap(mine_);
    return changed;
}

void NeedsForecast::find_period() {
    // The shortest period over which every record kept repeats the one a
    // period before it.
    const std::int64_t known = std::min<std::int64_t>(finished_, kept);
    for (std::int64_t p = 1; p <= longest_period; ++p) {
        if (known < 2 * p) break;
        bool repeats = true;
        for (std::int64_t i = 1; i <= known - p && repeats; ++i) {
            repeats = past_[static_cast<std::size_t>(finished_ - i) % kept] ==
                      past_[static_cast<std::size_t>(finished_ - i - p) % kept];
        }
        if (repeats) {
            period_ = p;
            return;
        }
    }
    period_ = 1;
}

const NeedsForecast::Needs& NeedsForecast::needs(std::int64_t ahead) const {
    if (finished_ == 0) return nothing_;
    const std::int64_t p = std::min(period_, finished_);
    const std::int64_t back = p - ahead % p;  // 1: the last record read
    return past_[static_cast<std::size_t>(finished_ - back) % kept];
}

namespace {

// Pages and runs of adjacent pages of the needs of a record whose head is at `head`.
void count(const NeedsForecast::Needs& needs, std::int64_t head, std::int64_t page, std::int64_t& pages,
           std::int64_t& runs) {
    std::int64_t last = -2;
    for (const auto& r : needs) {
        const std::int64_t first_page = (head + r.offset) / page;
        const std::int64_t last_page = (head + r.offset + r.length - 1) / page;
        const std::int64_t from = std::max(first_page, last + 1);
        if (from > last_page) continue;
        if (from > last + 1) ++runs;
        pages += last_page - from + 1;
        last = last_page;
    }
}

}  // namespace

std::int64_t NeedsForecast::pages(std::int64_t page) const {
    std::int64_t pages = 0, runs = 0;
    for (std::int64_t k = 1; k <= period_; ++k) count(needs(k), head_ + k * stride(), page, pages, runs);
    return pages;
}

std::int64_t NeedsForecast::runs(std::int64_t page) const {
    std::int64_t pages = 0, runs = 0;
    for (std::int64_t k = 1; k <= period_; ++k) count(needs(k), head_ + k * stride(), page, pages, runs);
    return runs;
}

}  // namespace results

// How the bytes of a results file on disk are to be read, record by record:
// streamed, page-exact with the pages of the coming records announced ahead,
// or copied out of mapped views (reading_ways.hpp). The policy learns from the
// bytes taken what the coming records will need (needs_forecast.hpp), gathers
// what the system reports about the file (the pages in its cache, the page
// faults of views, how far it reads ahead) and weighs them with the rule
// (reading_rule.hpp) every `batch_records` records and whenever the records
// change stride or need other bytes: never from the clock, so that the same
// file, requests and cache give the same system calls on every run. The byte
// source asks it once per record which way serves that record, and serves the
// bytes as it is told.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.hpp"
#include "results/access.hpp"
#include "results/byte_source.hpp"
#include "results/needs_forecast.hpp"
#include "results/reading_rule.hpp"

namespace results {

class ReadingPolicy {
public:
    // What the system reports about the file, asked through this seam so that
    // tests can tell their own story of cache and faults.
    class Reports {
    public:
        virtual ~Reports() = default;
        // Whether the file's bytes at [offset, offset + length) are in the
        // system's cache: 1 yes, 0 no, -1 the system cannot tell.
        virtual int cached(std::int64_t offset, std::int64_t length) = 0;
        // Page faults per 100 pages of the last view weighed, -1 none; by
        // default those `measured` as the view was left.
        virtual std::int64_t view_faults(std::int64_t measured) { return measured; }
    };

    // What the ways of reading have found of the file by the time a record starts.
    struct Seen {
        std::int64_t file_size = -1;    // as last looked at: smaller when cut since it was opened
        bool can_map = false;           // views can still be made of the file
        std::int64_t view_faults = -1;  // page faults per 100 pages of the last view weighed, -1 none
        std::int64_t view_end = 0;      // where that view ended
        std::int64_t views_weighed = 0;
    };

    // How the record just started is to be served.
    struct Order {
        Choice choice;
        // The way was weighed at this record: the advice to the system and
        // the size of records below are to be followed from here on.
        bool weighed = false;
        // The way differs from the one before (or this is the first record).
        bool new_way = false;
        platform::Advice advice = platform::Advice::sequential;
        bool small_records = false;
        // The pages that the records from `announce_from` to `announce_to`
        // records after this one need are to be announced (none when equal).
        std::int64_t announce_from = 0;
        std::int64_t announce_to = 0;
    };

    // `h`: the open file, asked about but never read nor closed here.
    ReadingPolicy(platform::Handle h, Access access);
    ~ReadingPolicy();
    ReadingPolicy(const ReadingPolicy&) = delete;
    ReadingPolicy& operator=(const ReadingPolicy&) = delete;

    // Bytes taken at a file offset; spans of one gather.
    void took(std::int64_t offset, std::int64_t length) { forecast_.took(offset, length); }
    void took(const ByteSource::Span* spans, std::size_t count);
    // A record starts at `head`: how to serve it.
    const Order& record_starts(std::int64_t head, const Seen& seen);

    const NeedsForecast& forecast() const { return forecast_; }
    void set_reports(Reports* reports) { reports_ = reports; }
    // Gives back what the policy holds of the system.
    void release();

    // The way is weighed again after this many records.
    static constexpr std::int64_t batch_records = 128;
    // Pages announced ahead at most, and records.
    static constexpr std::int64_t pages_ahead = 1024;
    static constexpr std::int64_t records_ahead = 256;
    // After a view that faulted page by page, reads serve this many bytes
    // from its end before a view is weighed again, twice as many after each
    // such view in a row, up to 16 times as many.
    static constexpr std::int64_t reads_after_faulting_view = std::int64_t{1} << 26;
    static constexpr int longest_reads_doublings = 4;

private:
    // Whether the way is to be weighed again at the record just started:
    // every batch, when the stride or the needs changed, and when a view was
    // just found faulting page by page.
    bool due_for_weighing(bool needs_changed, std::int64_t stride_before, const Seen& seen) const;
    void weigh(const Seen& seen);
    int cached_ahead(std::int64_t file_size);
    void announce_ahead();

    // The whole file as it was first weighed, mapped but never touched: the
    // system tells through it which pages are in its cache.
    class SystemReports : public Reports {
    public:
        int cached(std::int64_t offset, std::int64_t length) override;
        platform::Handle handle = platform::invalid_handle;
        std::int64_t file_size = -1;
        platform::View probe;
        bool tried = false;
    };

    Access access_;
    NeedsForecast forecast_;
    Order order_;
    std::int64_t records_ = 0;         // records started
    std::int64_t next_decision_ = 0;   // record at which the way is weighed again
    std::int64_t announced_until_ = 0; // records before this one have had their pages announced
    std::int64_t depth_ = records_ahead;
    std::int64_t read_ahead_ = 0;      // bytes the system reads ahead of sequential reads
    std::int64_t weighed_seen_ = 0;    // views weighed when the way was last chosen
    std::int64_t faulting_in_row_ = 0; // views in a row that faulted page by page
    SystemReports system_;
    Reports* reports_ = &system_;
};

}  // namespace results

// The bytes of a results file on disk. Three ways of reading serve them
// (reading_ways.hpp): streamed in large chunks, page-exact with the pages of
// the coming records announced ahead, or copied out of mapped views. Which
// one serves the coming records is decided by the reading rule
// (reading_rule.hpp) from the file and from what the system reports about
// it, every `batch_records` records and whenever the records change stride:
// never from the clock, so that the same file, requests and cache give the
// same system calls on every run.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.hpp"
#include "results/access.hpp"
#include "results/byte_source.hpp"
#include "results/needs_forecast.hpp"
#include "results/reading_rule.hpp"
#include "results/reading_ways.hpp"

namespace results {

class FileSource : public ByteSource {
public:
    // Takes ownership of an open handle on the file.
    explicit FileSource(platform::Handle h, Access access = Access::chosen);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::int64_t read(void* dst, std::int64_t n, std::int64_t offset, std::string& error) override;
    int holds(std::int64_t end, std::string& error) override;
    int gather(const Span* spans, std::size_t count, std::string& error) override;
    void record_starts(std::int64_t offset) override;
    std::int64_t size() const override { return file_.size; }
    void close() override;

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
    void set_reports(Reports* reports) { reports_ = reports; }
    // Every request made of the system (reads, pages announced, views, advice,
    // and each way chosen with the record it starts at) goes to `log`.
    void set_log(std::vector<FileOnDisk::Event>* log) { file_.log = log; }

    std::int64_t reads_made() const { return file_.reads; }
    std::int64_t views_made() const { return mapped_.views_made(); }
    Choice choice() const { return choice_; }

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
    bool due_for_weighing(bool needs_changed, std::int64_t stride_before) const;
    void decide();
    int cached_ahead();
    void announce_ahead();
    void advise(platform::Advice advice);

    FileOnDisk file_;
    Access access_;
    NeedsForecast forecast_;
    PagedReads paged_;
    StreamedReads streamed_;
    MappedViews mapped_;
    Choice choice_{};
    platform::Advice advice_ = platform::Advice::sequential;
    std::int64_t records_ = 0;         // records started
    std::int64_t next_decision_ = 0;   // record at which the way is weighed again
    std::int64_t announced_until_ = 0; // records before this one have had their pages announced
    std::int64_t depth_ = records_ahead;
    std::int64_t read_ahead_ = 0;      // bytes the system reads ahead of sequential reads
    std::int64_t weighed_seen_ = 0;    // views weighed when the way was last chosen
    std::int64_t faulting_in_row_ = 0; // views in a row that faulted page by page

    // The whole file as it was opened, mapped but never touched: the system
    // tells through it which pages are in its cache.
    class SystemReports : public Reports {
    public:
        int cached(std::int64_t offset, std::int64_t length) override;
        platform::View probe;
        bool tried = false;
        FileOnDisk* file = nullptr;
    };
    SystemReports system_;
    Reports* reports_ = &system_;
};

}  // namespace results

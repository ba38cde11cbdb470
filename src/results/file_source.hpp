// The bytes of a results file on disk. Three ways of reading serve them
// (reading_ways.hpp): streamed in large chunks, page-exact with the pages of
// the coming records announced ahead, or copied out of mapped views. Which
// one serves a record, and what the system is told ahead of it, the source
// asks the reading policy (reading_policy.hpp) once as the record starts, and
// tells it the bytes taken; it serves the bytes as it is told.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.hpp"
#include "results/access.hpp"
#include "results/byte_source.hpp"
#include "results/reading_policy.hpp"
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

    using Reports = ReadingPolicy::Reports;
    void set_reports(Reports* reports) { policy_.set_reports(reports); }
    // Every request made of the system (reads, pages announced, views, advice,
    // and each way chosen with the record it starts at) goes to `log`.
    void set_log(std::vector<FileOnDisk::Event>* log) { file_.log = log; }

    std::int64_t reads_made() const { return file_.reads; }
    std::int64_t views_made() const { return mapped_.views_made(); }
    Choice choice() const { return way_; }

private:
    // Turns to the way ordered, and gives the system the advice that goes with it.
    void follow(const ReadingPolicy::Order& order);
    void advise(platform::Advice advice);

    FileOnDisk file_;
    ReadingPolicy policy_;
    PagedReads paged_;
    StreamedReads streamed_;
    MappedViews mapped_;
    Choice way_{};
    platform::Advice advice_ = platform::Advice::sequential;
};

}  // namespace results

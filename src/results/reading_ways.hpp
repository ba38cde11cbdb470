// The ways of reading a results file on disk, one small class each. Which one
// serves a record is ordered by the reading policy (reading_policy.hpp); each
// takes any bytes asked of it, so a choice only changes the cost, never the
// bytes.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "results/byte_source.hpp"
#include "results/needs_forecast.hpp"

namespace results {

// What every way shares: the file on disk, what is known of its size, and the
// log of the requests made of the system (for tests).
struct FileOnDisk {
    struct Event {
        // 'r' read, 'p' pages announced, 'v' view mapped (each with its
        // offset and length), 'a' advice given (the advice as offset), 'w' way
        // chosen (the head of the record where it starts as offset, and as
        // length twice the way plus 1 when pages are announced ahead).
        char kind;
        std::int64_t offset;
        std::int64_t length;
        bool operator==(const Event&) const = default;
    };

    platform::Handle handle = platform::invalid_handle;
    std::int64_t size = -1;       // size of the file when it was opened (or cut since), -1 when unknown
    std::int64_t known_end = 0;   // the file is known to hold at least this many bytes
    std::int64_t reads = 0;
    std::vector<Event>* log = nullptr;

    std::int64_t read_at(void* dst, std::int64_t n, std::int64_t offset, std::string& error);
    void note(char kind, std::int64_t offset, std::int64_t length) {
        if (log != nullptr) log->push_back({kind, offset, length});
    }
};

// The bytes asked for and little more: a record head in one short read that
// stops at the end of its page, the values a record needs in one read. When
// the pages are not cached, those of the coming records are announced to the
// system ahead, many at a time, so that it fetches them while the reader works.
class PagedReads {
public:
    explicit PagedReads(FileOnDisk& file);
    std::int64_t read(void* dst, std::int64_t n, std::int64_t offset, std::string& error);
    int gather(const ByteSource::Span* spans, std::size_t count, std::string& error);
    // Small records come in large chunks: their bytes are close together, so
    // reading on costs less than stepping over.
    void set_small_records(bool small) { small_records_ = small; }
    // Announces the pages that the records from `from` to `to` records after
    // the current one need, as the forecast foresees them.
    void announce(const NeedsForecast& forecast, std::int64_t from, std::int64_t to);

private:
    FileOnDisk& file_;
    bool small_records_ = false;
    // Pages announced from the current record's on, so that needs foreseen
    // anew do not announce a page twice.
    std::set<std::int64_t> announced_;
    std::vector<char> window_;
    std::int64_t window_off_ = 0;
    std::int64_t window_len_ = 0;
};

// The file forward in large chunks, the system reading ahead: for records
// that need most of their pages, or small records, when the file is not cached.
class StreamedReads {
public:
    explicit StreamedReads(FileOnDisk& file);
    std::int64_t read(void* dst, std::int64_t n, std::int64_t offset, std::string& error);
    int gather(const ByteSource::Span* spans, std::size_t count, std::string& error);
    void release();

    static constexpr std::int64_t chunk_capacity = std::int64_t{1} << 20;

private:
    FileOnDisk& file_;
    std::vector<char> chunk_;
    std::int64_t chunk_off_ = 0;
    std::int64_t chunk_len_ = 0;
};

// Copies out of views of the file mapped a few megabytes at a time: where
// the system holds the file in its cache in large blocks, a view costs one
// page fault per block instead of a system call per record. A copy out of a
// view of a file that another process cut is caught (the bytes are then
// read); before each view the file's size is looked at again, so that a file
// cut shorter is read from where it was cut, not seen as zeros in its last page.
class MappedViews {
public:
    explicit MappedViews(FileOnDisk& file);
    ~MappedViews();
    MappedViews(const MappedViews&) = delete;
    MappedViews& operator=(const MappedViews&) = delete;

    // Whether views can still be made of the file.
    bool usable() const { return usable_; }
    // False when the bytes are to be read instead (outside the file, longer
    // than a view, or the file cut under the view).
    bool read(void* dst, std::int64_t n, std::int64_t offset);
    bool gather(const ByteSource::Span* spans, std::size_t count);
    // Asks the processor for the bytes that the next records need.
    void look_ahead(const NeedsForecast& forecast);
    void release();

    // Page faults per 100 pages served by the last view left, -1 when none
    // was weighed; the offset where that view ended.
    std::int64_t last_faults() const { return last_faults_; }
    std::int64_t last_view_end() const { return last_view_end_; }
    // Views weighed so far.
    std::int64_t weighed() const { return weighed_; }
    std::int64_t views_made() const { return views_made_; }

    // Bytes of the file in one view; the resident memory grows by this much.
    static constexpr std::int64_t view_span = std::int64_t{1} << 22;

private:
    bool cover(std::int64_t offset, std::int64_t n);
    void leave();
    void served(std::int64_t offset, std::int64_t n);

    FileOnDisk& file_;
    bool usable_ = true;
    platform::View view_;
    std::int64_t views_made_ = 0;
    std::int64_t faults_at_map_ = 0;
    std::int64_t pages_served_ = 0;
    std::int64_t last_page_ = -1;
    std::int64_t last_faults_ = -1;
    std::int64_t last_view_end_ = 0;
    std::int64_t weighed_ = 0;
    std::int64_t ahead_head_ = -1;  // head of the last record asked for ahead
    std::vector<platform::ViewCopy> copies_;
};

}  // namespace results

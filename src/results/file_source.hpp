// The bytes of a results file on disk: through mapped views where the system
// allows it, otherwise by positioned reads through a small window.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/platform.hpp"
#include "results/byte_source.hpp"

namespace results {

class FileSource : public ByteSource {
public:
    // How the bytes reach the reader: through mapped views where the system
    // allows it (the default), or by reads only.
    enum class Access { mapped, reads };

    // Takes ownership of an open handle on the file.
    explicit FileSource(platform::Handle h, Access access = Access::mapped);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::int64_t read(void* dst, std::int64_t n, std::int64_t offset, std::string& error) override;
    int holds(std::int64_t end, std::string& error) override;
    int gather(const Span* spans, std::size_t count, std::string& error) override;
    void record_starts(std::int64_t offset) override;
    std::int64_t size() const override { return size_; }
    void close() override;

    // How the bytes came: reads made of the file, and views mapped of it.
    std::int64_t reads_made() const { return reads_; }
    std::int64_t views_made() const { return views_made_; }

private:
    // Copies n bytes at `off` out of the mapped view, moving the view first
    // when it does not hold them. False when they are to be read instead.
    bool from_view(void* dst, std::int64_t n, std::int64_t off);
    bool move_view(std::int64_t off, std::int64_t n);
    // Unmaps the view, weighing what it cost: when it cost more per record
    // than reads, the next stretch of the file is read instead.
    void leave_view();
    void start_stretch();
    // Nanoseconds per record since the stretch began, -1 when too few records.
    std::int64_t stretch_cost() const;
    // Asks the processor for the heads of the records that should follow the
    // one starting at `head`, when records come at a steady stride.
    void look_ahead(std::int64_t head);

    platform::Handle handle_;
    std::int64_t size_ = -1;      // size of the file when it was opened, -1 when unknown
    std::int64_t known_end_ = 0;  // the file is known to hold at least this many bytes
    std::int64_t last_head_ = -1;
    std::int64_t last_span_ = 0;  // bytes between the last two record heads

    // Where the system allows it, the file is mapped a few megabytes at a
    // time: the leading fields of records far apart then cost a memory access
    // each instead of a system call, and several can be fetched at once.
    platform::View view_;
    bool mapping_ = true;
    std::int64_t records_ = 0;       // records started
    std::int64_t reads_ = 0;
    std::int64_t views_made_ = 0;
    std::int64_t reads_until_ = 0;   // bytes before this offset are read, not mapped
    std::int64_t read_stretch_ = 0;  // length of the last stretch read after a costly view
    std::int64_t cheaper_views_ = 0; // views in a row found cheaper than reads
    bool reading_stretch_ = false;
    std::chrono::steady_clock::time_point stretch_start_{};
    std::int64_t stretch_records_ = 0;
    std::int64_t read_cost_ = -1;    // nanoseconds per record through the last weighed stretch of reads
    std::int64_t previous_head_ = -1;
    std::int64_t stride_ = 0;
    std::int64_t ahead_ = 0;  // offset of the last record head asked for ahead

    // Asks the processor for the bytes of the same spans in the records that follow.
    void gather_ahead(const Span* spans, std::size_t count);
    std::vector<platform::ViewCopy> copies_;

    // A small window of the file, so that the leading fields of a record, read
    // one by one, cost one system call.
    std::vector<char> window_;
    std::int64_t window_off_ = 0;
    std::int64_t window_len_ = 0;
};

}  // namespace results

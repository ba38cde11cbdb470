/*
 * Serves the bytes of a results file through a paged, a streamed or a mapped reader, all built on
 * one FileOnDisk. As each record starts, record_starts gives the reading policy what the views saw
 * and follows its order when the order was weighed. read and gather tell the policy each range
 * before serving it, and a failed mapped read falls through to the paged reader.
 */
#include "results/file_source.hpp"

#include <algorithm>

namespace results {

namespace {

FileOnDisk opened(platform::Handle h) {
    FileOnDisk file;
    file.handle = h;
    file.size = platform::file_size(h);
    // A negative size is clamped to 0 here, so holds probes the file for any end beyond it.
    file.known_end = std::max<std::int64_t>(file.size, 0);
    return file;
}

}  // namespace

FileSource::FileSource(platform::Handle h, Access access)
    : file_(opened(h)), policy_(h, access), paged_(file_), streamed_(file_), mapped_(file_) {
    // The header is read whole, forward.
    platform::advise(h, advice_);
}

FileSource::~FileSource() { close(); }

// The views and the stream are released before the handle is closed, and the handle is then marked
// invalid, so a close followed by the destructor closes it only once.
void FileSource::close() {
    mapped_.release();
    streamed_.release();
    policy_.release();
    if (file_.handle != platform::invalid_handle) {
        std::string ignored;
        platform::close(file_.handle, ignored);
        file_.handle = platform::invalid_handle;
    }
}

void FileSource::advise(platform::Advice advice) {
    // Advice already given is not repeated to the system or to the log.
    if (advice == advice_) return;
    advice_ = advice;
    file_.note('a', static_cast<std::int64_t>(advice), 0);
    platform::advise(file_.handle, advice);
}

void FileSource::follow(const ReadingPolicy::Order& order) {
    // Leaving the mapped or the streamed way releases what that way holds.
    if (order.choice.way != way_.way) {
        if (way_.way == Way::mapped) mapped_.release();
        if (way_.way == Way::streamed) streamed_.release();
    }
    if (order.new_way) {
        // The logged value packs the choice as the way times two, plus one with prefetch.
        file_.note('w', policy_.forecast().head(),
                   static_cast<std::int64_t>(order.choice.way) * 2 + (order.choice.prefetch ? 1 : 0));
    }
    way_ = order.choice;
    advise(order.advice);
    paged_.set_small_records(order.small_records);
}

void FileSource::record_starts(std::int64_t head) {
    ReadingPolicy::Seen seen;
    seen.file_size = file_.size;
    seen.can_map = mapped_.usable();
    seen.view_faults = mapped_.last_faults();
    seen.view_end = mapped_.last_view_end();
    seen.views_weighed = mapped_.weighed();
    const ReadingPolicy::Order& order = policy_.record_starts(head, seen);
    if (order.weighed) follow(order);
    if (order.announce_to > order.announce_from) {
        paged_.announce(policy_.forecast(), order.announce_from, order.announce_to);
    }
    if (way_.way == Way::mapped) mapped_.look_ahead(policy_.forecast());
}

std::int64_t FileSource::read(void* dst, std::int64_t n, std::int64_t offset, std::string& error) {
    policy_.took(offset, n);
    switch (way_.way) {
        case Way::mapped:
            if (mapped_.read(dst, n, offset)) return n;
            break;  // to be read instead
        case Way::streamed: return streamed_.read(dst, n, offset, error);
        case Way::paged: break;
    }
    return paged_.read(dst, n, offset, error);
}

int FileSource::gather(const Span* spans, std::size_t count, std::string& error) {
    policy_.took(spans, count);
    switch (way_.way) {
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
    // The probe reads the last byte wanted: a negative count is a system error (-1), and one byte
    // read raises known_end, so later checks up to that end skip the read.
    const std::int64_t got = file_.read_at(&c, 1, end - 1, error);
    if (got < 0) return -1;
    if (got == 1) file_.known_end = end;
    return got == 1 ? 1 : 0;
}

}  // namespace results

// Where the bytes of a results file come from. The record reader asks a byte
// source for bytes by offset and knows nothing of how they are fetched; tests
// give it a source of their own to see what is asked, or to make a read fail
// or the file end early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace results {

// Copies each span with `read` (the n bytes at an offset into dst, returning
// how many the file holds, -1 on a system failure): 1 done, 0 when the file
// does not hold them all, -1 when the system fails.
template <class Span, class Read>
int gather_by_reads(const Span* spans, std::size_t count, Read&& read) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t got = read(spans[i].dst, spans[i].length, spans[i].offset);
        if (got < 0) return -1;
        if (got < spans[i].length) return 0;
    }
    return 1;
}

class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Copies the n bytes at `offset` into dst. Returns how many of them the
    // file holds (fewer only where it ends), or -1 with `error` set when the
    // system fails to read them.
    virtual std::int64_t read(void* dst, std::int64_t n, std::int64_t offset, std::string& error) = 0;

    // Whether the file holds at least `end` bytes: 1 yes, 0 no, -1 with
    // `error` set when the system fails to tell. Used to step over bytes
    // without reading them.
    virtual int holds(std::int64_t end, std::string& error) = 0;

    // Bytes wanted at several places, in increasing order of offset.
    struct Span {
        std::int64_t offset;
        std::int64_t length;
        void* dst;
    };
    // Copies every span: 1 done, 0 when the file does not hold them all,
    // -1 with `error` set when the system fails to read them.
    virtual int gather(const Span* spans, std::size_t count, std::string& error) {
        return gather_by_reads(spans, count, [&](void* dst, std::int64_t n, std::int64_t offset) {
            return read(dst, n, offset, error);
        });
    }

    // A record starts at `offset`: a hint for fetching what follows ahead.
    virtual void record_starts(std::int64_t offset) { (void)offset; }

    // Size of the file when it was opened, -1 when it has none (a pipe).
    virtual std::int64_t size() const = 0;

    // Gives back what the source holds of the system (handles, views).
    virtual void close() {}
};

}  // namespace results

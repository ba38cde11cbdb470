// A results file held in memory, given to the record reader through its byte
// source: tests see every read asked of it, and can make one fail or the file
// end early.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "results/byte_source.hpp"
#include "results/record_reader.hpp"

namespace fixture {

class MemorySource : public results::ByteSource {
public:
    struct Read {
        std::int64_t offset;
        std::int64_t length;
    };

    explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::int64_t read(void* dst, std::int64_t n, std::int64_t offset, std::string& error) override {
        reads.push_back({offset, n});
        if (fail_from >= 0 && offset + n > fail_from) {
            error = "Input/output error";
            return -1;
        }
        const std::int64_t size = static_cast<std::int64_t>(bytes_.size());
        const std::int64_t got = std::clamp<std::int64_t>(size - offset, 0, n);
        if (got > 0) std::memcpy(dst, bytes_.data() + offset, static_cast<std::size_t>(got));
        return got;
    }
    int holds(std::int64_t end, std::string& error) override {
        if (fail_from >= 0 && end > fail_from) {
            error = "Input/output error";
            return -1;
        }
        return end <= static_cast<std::int64_t>(bytes_.size()) ? 1 : 0;
    }
    std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }

    std::vector<Read> reads;    // every read asked, in order
    std::int64_t fail_from = -1;  // reads reaching this offset fail, when >= 0

private:
    std::vector<std::uint8_t> bytes_;
};

// A reader on bytes held in memory; `source` (when given) receives the source
// so that the test can watch it.
inline std::unique_ptr<results::RecordReader> memory_reader(std::vector<std::uint8_t> bytes,
                                                            MemorySource** source = nullptr) {
    auto s = std::make_unique<MemorySource>(std::move(bytes));
    if (source != nullptr) *source = s.get();
    return std::make_unique<results::RecordReader>(std::move(s), "run.bin");
}

}  // namespace fixture

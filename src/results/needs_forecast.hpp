// What the coming records of a results file will need, learnt from what the
// records read so far needed: the bytes taken of each record, relative to its
// head, repeat with the letters of the run (a request for discharges needs
// values of every Q record, only the head of the others), and records follow
// each other at a steady stride. Ways of reading use it to fetch the pages of
// the coming records ahead, and the reading rule to weigh what they need.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace results {

class NeedsForecast {
public:
    struct Range {
        std::int64_t offset;  // from the record's head
        std::int64_t length;
        bool operator==(const Range&) const = default;
    };
    using Needs = std::vector<Range>;  // in increasing order of offset, apart

    // Bytes taken at a file offset.
    void took(std::int64_t offset, std::int64_t length);
    // A record starts at `head`. True when the forecast changed: a new
    // stride, or a record that needed other bytes than foreseen.
    bool record_starts(std::int64_t head);

    // Bytes between record heads while the last three heads came at one
    // stride, otherwise 0.
    std::int64_t stride() const { return steady_ ? stride_ : 0; }
    std::int64_t head() const { return head_; }
    // The needs of records repeat every `period` records.
    std::int64_t period() const { return period_; }
    // What the record `ahead` records after the current one needs (0: the
    // current one); empty while nothing is known.
    const Needs& needs(std::int64_t ahead) const;
    // Pages of `page` bytes, and runs of adjacent pages, that the records of
    // the next period need.
    std::int64_t pages(std::int64_t page) const;
    std::int64_t runs(std::int64_t page) const;

    // Most ranges kept of one record: a record read piece by piece (the
    // header) counts as needed whole from its first byte taken to its last.
    static constexpr std::size_t most_ranges = 64;
    static constexpr std::int64_t longest_period = 8;

private:
    void find_period();

    Needs current_;              // of the record being read, absolute offsets
    bool whole_ = false;         // the record being read is needed whole
    Needs mine_, before_;        // kept for their room
    std::int64_t head_ = -1;
    std::int64_t stride_ = 0;
    bool steady_ = false;
    std::int64_t period_ = 1;
    // The needs of the last records read, relative to their heads: past_[n % size] of the n-th.
    static constexpr std::size_t kept = 2 * longest_period;
    std::array<Needs, kept> past_{};
    std::int64_t finished_ = 0;  // records whose needs are known
    Needs nothing_;
};

}  // namespace results

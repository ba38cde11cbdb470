// What one request does with the records of a pass. The engine reads each
// record once and hands it to the collectors that want it; a collector keeps
// what it needs of it (a copy, never a view into the engine's buffers) and
// says when it is served.
//
// A new statistic over one run's records is one new class here: it names its
// letter and sections, answers wants(), takes the values, serves itself or
// waits for its window to close, and is given to Engine::add(std::unique_ptr<
// Collector>). Nothing else changes: the engine plans the reads and runs the
// pass for any collector alike. Comparing two runs takes two engines, one per
// results file, and joins their results; no collector is shared.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "results/read_plan.hpp"
#include "results/time_record.hpp"

namespace results {

class Collector {
public:
    Collector(std::uint8_t letter, SectionRange sections) : letter_(letter), sections_(sections) {}
    virtual ~Collector() = default;
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    std::uint8_t letter() const { return letter_; }
    // The sections it needs of each record it takes; empty when it needs none.
    SectionRange sections() const { return sections_; }
    bool served() const { return served_; }

    // Whether it takes a record of its letter dated `date`.
    virtual bool wants(double date) const = 0;
    // The dates where wants() changes its answer (NaN: none), so that the
    // engine asks again only when a record crosses one.
    virtual std::array<double, 2> turning_dates() const { return {NAN, NAN}; }
    // Served by the first record (of any letter) dated after this date; none
    // when only the records it takes serve it.
    virtual std::optional<double> window_end() const { return std::nullopt; }

    // A record it wants, read whole: `values` are those of its sections.
    // `number` is the record's place among the time records, from 1.
    virtual void take(const TimeRecord& record, std::span<const float> values, std::int64_t number) = 0;
    // A record dated past its window was read.
    virtual void close_window() { mark_served(); }
    // The pass ended before serving it: at the end of the file (`at_end`), or
    // where the file stopped being readable, after the last whole record.
    virtual void pass_ended(bool at_end) = 0;

protected:
    virtual void mark_served() { served_ = true; }

private:
    std::uint8_t letter_;
    SectionRange sections_;
    bool served_ = false;
};

}  // namespace results

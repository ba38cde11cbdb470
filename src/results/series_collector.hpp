// A series: the values of one section over a window of dates.
#pragma once

#include "results/collector.hpp"
#include "results/requests.hpp"

namespace results {

class SeriesCollector : public Collector {
public:
    explicit SeriesCollector(const SeriesRequest& request)
        : Collector(request.letter, {request.section, request.section}), from_(request.from), to_(request.to) {}

    const SeriesResult& result() const { return result_; }

    // Every record from the window's start on: the one that closes the window
    // gives a point too when it is of the letter.
    bool wants(double date) const override { return !(date < from_); }
    std::array<double, 2> turning_dates() const override { return {from_, NAN}; }
    std::optional<double> window_end() const override { return to_; }
    void take(const TimeRecord& record, std::span<const float> values, std::int64_t number) override;
    void pass_ended(bool at_end) override { result_.reached_end = result_.reached_end || at_end; }

private:
    void mark_served() override;

    double from_;
    double to_;
    SeriesResult result_;
};

}  // namespace results

// A series kept as its values alone: 4 bytes a point instead of the 16 of a
// SeriesPoint, so that a call's memory is that of its result. The curves of
// one letter of one file take their points from the same records: one of
// them keeps the records' dates and places for all (keep_dates).
#pragma once

#include <cstdint>
#include <vector>

#include "results/collector.hpp"
#include "results/requests.hpp"

namespace rododori_python {

class SeriesValues : public results::Collector {
public:
    SeriesValues(const results::SeriesRequest& request, bool keep_dates)
        : Collector(request.letter, {request.section, request.section}),
          from_(request.from),
          to_(request.to),
          keep_dates_(keep_dates) {}

    // The values in file order, the record that closed the window included.
    const std::vector<float>& values() const { return values_; }
    // With keep_dates, the dates and places of the same records (their
    // values unused).
    const std::vector<results::SeriesPoint>& records() const { return records_; }

    // As a SeriesCollector: every record from the window's start on, served
    // by the first record dated after its end.
    bool wants(double date) const override { return !(date < from_); }
    std::array<double, 2> turning_dates() const override { return {from_, NAN}; }
    std::optional<double> window_end() const override { return to_; }
    void take(const results::TimeRecord& record, std::span<const float> values, std::int64_t number) override;
    void pass_ended(bool) override {}

private:
    double from_;
    double to_;
    bool keep_dates_;
    std::vector<float> values_;
    std::vector<results::SeriesPoint> records_;
};

}  // namespace rododori_python

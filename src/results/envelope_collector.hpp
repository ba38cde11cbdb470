// An envelope: for each section of a reach, the highest and lowest value
// over a window of dates.
#pragma once

#include "results/collector.hpp"
#include "results/network.hpp"
#include "results/requests.hpp"

namespace results {

class EnvelopeCollector : public Collector {
public:
    EnvelopeCollector(const EnvelopeRequest& request, const Network& net);

    const EnvelopeResult& result() const { return result_; }

    bool wants(double date) const override { return from_ <= date && date <= to_; }
    std::array<double, 2> turning_dates() const override { return {from_, std::isnan(to_) ? NAN : std::nextafter(to_, INFINITY)}; }
    std::optional<double> window_end() const override { return to_; }
    void take(const TimeRecord& record, std::span<const float> values, std::int64_t number) override;
    void pass_ended(bool at_end) override { result_.reached_end = result_.reached_end || at_end; }

private:
    void mark_served() override;

    double from_;
    double to_;
    EnvelopeResult result_;
};

}  // namespace results

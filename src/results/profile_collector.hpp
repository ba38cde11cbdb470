// A profile: the values along a reach at one date, between the two records
// of the letter that bracket it, or as one record holds them.
#pragma once

#include <vector>

#include "results/collector.hpp"
#include "results/network.hpp"
#include "results/requests.hpp"

namespace results {

class ProfileCollector : public Collector {
public:
    ProfileCollector(const ProfileRequest& request, const Network& net)
        : Collector(request.letter, {request.first_section, request.last_section}), request_(request), net_(net) {}

    const ProfileResult& result() const { return result_; }

    // Every record of the letter until served: each may be the lower bracket.
    bool wants(double) const override { return true; }
    void take(const TimeRecord& record, std::span<const float> values, std::int64_t number) override;
    void pass_ended(bool at_end) override;

private:
    void mark_served() override;
    // Keeps the record as the lower bracket (or, at the last record, as the last seen).
    void keep_lower(std::span<const float> values) { lower_.assign(values.begin(), values.end()); }
    void finish(ProfileMethod method, std::span<const float> values);
    // Whether a record dated `date` lies within half a second of the profile's
    // date: on the single-precision date when dates take 4 bytes.
    bool on_date(double date) const;

    ProfileRequest request_;
    Network net_;
    ProfileResult result_;
    bool first_seen_ = false;
    // The reach's values in the lower bracket as stored: a copy, since the
    // buffer a record is read into is reused for the next one.
    std::vector<float> lower_;
};

}  // namespace results

#include "results/profile_collector.hpp"

#include <cmath>

#include "results/profile_order.hpp"

namespace results {

bool ProfileCollector::on_date(double date) const {
    return net_.long_dates() ? std::fabs(date - static_cast<double>(request_.date)) < 0.5
                             : std::fabs(static_cast<float>(date) - request_.date) < 0.5f;
}

void ProfileCollector::take(const TimeRecord& record, std::span<const float> values, std::int64_t) {
    if (request_.at != ProfileRequest::At::date) {
        // The record as it is: the first one ends the request, the last is
        // known only at the end of the file.
        first_seen_ = true;
        result_.taken_stored = record.date;
        if (request_.at == ProfileRequest::At::first_record) {
            finish(ProfileMethod::exact, values);
        } else {
            keep_lower(values);
        }
        return;
    }
    if (!first_seen_) {
        first_seen_ = true;
        // The first record of the letter is taken as it is within half a
        // second of the date, measured on the date as stored.
        if (on_date(record.date)) {
            result_.taken_stored = record.date;
            finish(ProfileMethod::exact, values);
            return;
        }
        result_.lower = static_cast<float>(record.date);
        result_.lower_stored = record.date;
        keep_lower(values);
        return;
    }
    if (request_.any_record_on_date && on_date(record.date)) {
        result_.taken_stored = record.date;
        finish(ProfileMethod::exact, values);
        return;
    }
    if (record.date < static_cast<double>(request_.date)) {
        result_.lower = static_cast<float>(record.date);
        result_.lower_stored = record.date;
        keep_lower(values);
        return;
    }
    result_.upper = static_cast<float>(record.date);
    result_.upper_stored = record.date;
    // Interpolation in time, one single-precision rounding per operation.
    // Brackets at the same date give the upper one's values.
    std::vector<float> interpolated(values.begin(), values.end());
    if (result_.upper != result_.lower) {
        const float w = (request_.date - result_.lower) / (result_.upper - result_.lower);
        for (std::size_t i = 0; i < interpolated.size(); ++i) {
            const float diff = values[i] - lower_[i];
            const float step = w * diff;
            interpolated[i] = lower_[i] + step;
        }
    }
    const bool before_first = result_.lower_stored > static_cast<double>(request_.date);
    finish(before_first ? ProfileMethod::extrapolated : ProfileMethod::interpolated, interpolated);
}

// A profile at the last record of its letter is served from the last whole
// record held: at the end of the file, or where the file stopped being readable.
void ProfileCollector::pass_ended(bool at_end) {
    if (at_end) result_.reached_end = true;
    if (request_.at != ProfileRequest::At::last_record || !first_seen_) return;
    result_.reached_end = at_end;
    const std::vector<float> last = std::move(lower_);
    finish(ProfileMethod::exact, last);
}

void ProfileCollector::finish(ProfileMethod method, std::span<const float> values) {
    result_.method = method;
    in_profile_order(net_, request_.first_section, request_.last_section, [&](std::int32_t s) {
        result_.values.push_back({s, net_.pk(s), values[static_cast<std::size_t>(s - request_.first_section)]});
    });
    first_seen_ = false;
    lower_ = {};
    mark_served();
}

void ProfileCollector::mark_served() {
    Collector::mark_served();
    result_.served = true;
}

}  // namespace results

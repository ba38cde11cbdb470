/*
 * Gathers an envelope: the constructor lists the reach's sections with their pk in the order
 * in_profile_order gives, and leaves the list empty when first exceeds last; take() keeps, for
 * each section, its highest and lowest value and the date of each.
 */
#include "results/envelope_collector.hpp"

#include "results/profile_order.hpp"

namespace results {

EnvelopeCollector::EnvelopeCollector(const EnvelopeRequest& request, const Network& net)
    : Collector(request.letter, {request.first_section, request.last_section}), from_(request.from), to_(request.to) {
    if (request.first_section <= request.last_section) {
        in_profile_order(net, request.first_section, request.last_section,
                         [&](std::int32_t s) { result_.sections.push_back({s, net.pk(s), {}, {}}); });
    }
}

void EnvelopeCollector::take(const TimeRecord& record, std::span<const float> values, std::int64_t) {
    ++result_.records;
    for (EnvelopeSection& s : result_.sections) {
        const float v = values[static_cast<std::size_t>(s.section - sections().first)];
        if (std::isnan(v)) continue;
        // Strict comparisons keep the earliest date on a tie, and NaN values are skipped, so a NaN
        // never becomes an extreme.
        if (!s.highest || v > s.highest->value) s.highest = Extreme{v, record.date};
        if (!s.lowest || v < s.lowest->value) s.lowest = Extreme{v, record.date};
    }
}

void EnvelopeCollector::mark_served() {
    Collector::mark_served();
    result_.served = true;
}

}  // namespace results

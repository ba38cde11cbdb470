/*
 * Plans one record's reads: non-empty ranges are sorted by first section, merged into stretches
 * when close, laid out end to end in one buffer, then each range is located within its stretch.
 */
#include "results/read_plan.hpp"

#include <algorithm>

namespace results {

ReadPlan plan_reads(std::span<const SectionRange> ranges) {
    ReadPlan plan;
    std::vector<SectionRange> wanted;
    for (const SectionRange& r : ranges) {
        if (!r.empty()) wanted.push_back(r);
    }
    std::sort(wanted.begin(), wanted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const SectionRange& w : wanted) {
        // With merge_gap 16, ranges 1..10 and 27..30 merge because 27 <= 10+1+16, while 28..30
        // would start a new stretch.
        if (!plan.stretches.empty() && w.first <= plan.stretches.back().sections.last + 1 + merge_gap) {
            SectionRange& last = plan.stretches.back().sections;
            last.last = std::max(last.last, w.last);
        } else {
            plan.stretches.push_back({w, 0});
        }
    }
    for (ReadPlan::Stretch& s : plan.stretches) {
        s.offset = plan.values;
        plan.values += s.sections.size();
    }
    plan.offsets.reserve(ranges.size());
    for (const SectionRange& r : ranges) {
        if (r.empty()) {
            plan.offsets.push_back(0);
            continue;
        }
        const auto holder = std::find_if(plan.stretches.begin(), plan.stretches.end(), [&](const ReadPlan::Stretch& s) {
            return s.sections.first <= r.first && r.last <= s.sections.last;
        });
        // Each non-empty range lies wholly in one stretch, because merging only widens stretches.
        plan.offsets.push_back(holder->offset + static_cast<std::size_t>(r.first - holder->sections.first));
    }
    return plan;
}

}  // namespace results

/*
 * Names each way for printing, and applies the reading rule to one set of facts, returning the way
 * chosen and whether the pages of the coming records are announced ahead.
 */
#include "results/reading_rule.hpp"

namespace results {

const char* name_of(Way way) {
    switch (way) {
        case Way::streamed: return "streamed";
        case Way::paged: return "paged";
        case Way::mapped: return "mapped";
    }
    return "?";
}

Choice choose_way(const ReadingFacts& f) {
    if (f.stride <= 0) return {Way::paged, false};
    if (f.cached == 0 || (f.cached < 0 && f.can_announce)) {
        const std::int64_t spanned = f.period * f.stride;
        const std::int64_t fetched = (f.pages + fetch_cost_pages * f.runs) * page_bytes;
        // Needed pages plus three more per run, in bytes, are set against the bytes the period
        // spans: reading on wins once fetching costs as much.
        if (fetched >= spanned) return {Way::streamed, false};
        return {Way::paged, true};
    }
    if (f.can_map && f.view_faults < page_by_page_faults) return {Way::mapped, false};
    return {Way::paged, false};
}

}  // namespace results

// The rule that chooses how the bytes of a results file are read. It looks at
// the file (the stride between record heads, the pages that the coming
// records need) and at what the system reports (whether those pages are in
// its cache, how many page faults a mapped view cost), never at the clock: the
// same file, requests and cache give the same choice, and so the same system
// calls, on every run.
#pragma once

#include <cstdint>

#include "results/pages.hpp"

namespace results {

enum class Way {
    streamed,  // the file in large chunks, forward, the system reading ahead
    paged,     // the bytes asked for only, their pages announced ahead when not cached
    mapped,    // copies out of mapped views of the file
};

const char* name_of(Way way);

struct ReadingFacts {
    // Bytes between two record heads, 0 while records do not follow each
    // other at a steady stride (the header, records of changing sizes).
    std::int64_t stride = 0;
    // Of the records of one period (the needs of records repeat every
    // `period` records: one per letter of the run), the pages they need and
    // the runs of adjacent pages these make.
    std::int64_t period = 1;
    std::int64_t pages = 0;
    std::int64_t runs = 0;
    // Whether the pages that the coming records need are in the system's
    // cache: 1 every page looked at, 0 some not, -1 the system cannot tell.
    int cached = -1;
    // Whether the file can be mapped at all (not on Windows, not a pipe).
    bool can_map = false;
    // Whether the system takes announcements of the pages to come (not on Windows).
    bool can_announce = false;
    // Page faults per 100 pages taken through the last view, while they
    // speak for this part of the file; -1 when no view has been weighed.
    std::int64_t view_faults = -1;
};

struct Choice {
    Way way = Way::paged;
    bool prefetch = false;  // announce the pages of the coming records ahead
};

// A fetch of pages that are not cached costs as much as reading on over this
// many more pages: reading on is what the disk does best.
inline constexpr std::int64_t fetch_cost_pages = 3;
// A view is left for reads when it faulted on at least this many of every
// 100 pages it served: the cache holds the file page by page there, and a
// fault per page costs more than a read.
inline constexpr std::int64_t page_by_page_faults = 25;

// The rule:
//   - stride not steady (the header, changing records): paged, no prefetch;
//   - pages not cached, or the system cannot tell but takes announcements:
//     streamed when the needed pages of a period, each run counted
//     `fetch_cost_pages` more, come to as many as the period spans,
//     otherwise paged with prefetch;
//   - otherwise (cached, or the system neither tells nor takes announcements):
//     mapped where the file can be mapped and the last view did not fault on
//     `page_by_page_faults` of 100 pages or more, otherwise paged.
Choice choose_way(const ReadingFacts& facts);

}  // namespace results

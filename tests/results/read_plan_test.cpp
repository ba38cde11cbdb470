// The read plan: which stretches of a record are read for a set of requests,
// and where each request finds its values in the buffer they are read into.
#include "results/read_plan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using results::plan_reads;
using results::ReadPlan;
using results::SectionRange;

// Each case holds the requests' ranges, the stretches expected (each a range plus the buffer index
// of its first value), each request's offset into the buffer in request order, and the total
// number of values read.
struct PlanCase {
    std::string what;
    std::vector<SectionRange> ranges;
    std::vector<ReadPlan::Stretch> stretches;
    std::vector<std::size_t> offsets;
    std::size_t values;
};

TEST(ReadPlan, StretchesAndOffsetsFromTheRequestsRanges) {
    // Two ranges merge when at most 16 sections lie between them. {1,1} and {18,18} leave sections
    // 2 to 17 between them and become one stretch of 18 values, with section 18 at offset 17. With
    // {19,19}, 17 sections lie between, so the ranges stay apart. An empty range such as {4,3}
    // gets offset 0 and adds no values.
    const std::vector<PlanCase> cases = {
        {"nothing asked", {}, {}, {}, 0},
        {"one section", {{5, 5}}, {{{5, 5}, 0}}, {0}, 1},
        {"an empty range needs no values", {{4, 3}, {5, 5}}, {{{5, 5}, 0}}, {0, 0}, 1},
        {"ranges out of order are read in order", {{100, 101}, {1, 2}}, {{{1, 2}, 0}, {{100, 101}, 2}}, {2, 0}, 4},
        {"a gap of exactly the merge gap is read through", {{1, 1}, {18, 18}}, {{{1, 18}, 0}}, {0, 17}, 18},
        {"a gap one wider stays apart", {{1, 1}, {19, 19}}, {{{1, 1}, 0}, {{19, 19}, 1}}, {0, 1}, 2},
        {"a range inside another", {{10, 30}, {12, 14}}, {{{10, 30}, 0}}, {0, 2}, 21},
        {"overlapping ranges", {{10, 20}, {15, 25}}, {{{10, 25}, 0}}, {0, 5}, 16},
        {"the same range twice", {{7, 9}, {7, 9}}, {{{7, 9}, 0}}, {0, 0}, 3},
        {"a chain of close ranges makes one stretch",
         {{1, 1}, {10, 10}, {20, 20}, {40, 40}},
         {{{1, 20}, 0}, {{40, 40}, 20}},
         {0, 9, 19, 20},
         21},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadPlan plan = plan_reads(c.ranges);
        EXPECT_EQ(plan.stretches, c.stretches);
        EXPECT_EQ(plan.offsets, c.offsets);
        EXPECT_EQ(plan.values, c.values);
    }
}

}  // namespace

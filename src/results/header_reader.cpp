/*
 * Reads the header records in a fixed order into the network model: dimensions, reach order, reach
 * bounds, per-section xl blocks, zmin, geometry blocks and ibs blocks. Each record is opened with
 * require_record and closed with end_record. Each value that later indexes a fixed table is
 * checked before that table is filled, so a refusal comes before any overrun. The observer, or a
 * do-nothing one, is told of progress as the records are read.
 */
#include "results/header_reader.hpp"

#include <algorithm>
#include <climits>
#include <vector>

namespace results {

namespace {

// A header that the fixed tables cannot hold is refused before anything is overrun.
HeaderRefused refused(const RecordReader& r, HeaderRefused::Problem problem) { return HeaderRefused(r.name(), problem); }

}  // namespace

void read_header(RecordReader& r, data_rododori& net, HeaderObserver* observer) {
    using Problem = HeaderRefused::Problem;
    HeaderObserver quiet;
    HeaderObserver& report = observer != nullptr ? *observer : quiet;

    // Dimensions.
    r.require_record();
    net.ibmax = r.int32();
    net.ismax = r.int32();
    net.kbl = r.int32();
    r.end_record();
    if (net.kbl == 0) throw refused(r, Problem::block_size_zero);
    // INT_MIN is refused because negating it to make the block size positive would overflow.
    if (net.kbl == INT_MIN) throw refused(r, Problem::block_size_unsigned);
    if (net.ibmax > max_reaches) {
        auto e = refused(r, Problem::too_many_reaches);
        e.value = net.ibmax;
        e.limit = max_reaches;
        throw e;
    }
    if (net.ismax > max_sections) {
        auto e = refused(r, Problem::too_many_sections);
        e.value = net.ismax;
        e.limit = max_sections;
        throw e;
    }
    // A negative kbl marks 8-byte dates (long_t), and the block size is its magnitude: kbl = -50
    // gives long_t true and blocks of 50 sections.
    net.long_t = net.kbl < 0;
    if (net.kbl < 0) net.kbl = -net.kbl;

    // Reach order; the reach tables are indexed from 1.
    const auto reaches = static_cast<std::size_t>(std::max(net.ibmax, 0));
    r.require_record();
    for (std::size_t ib = 1; ib <= reaches; ++ib) net.ibu[ib] = r.int32();
    r.end_record();
    for (std::size_t ib = 1; ib <= reaches; ++ib) {
        // Each entry must name a reach in 1..ibmax; the first entry outside that range is reported
        // with its position.
        if (net.ibu[ib] < 1 || net.ibu[ib] > net.ibmax) {
            auto e = refused(r, Problem::reach_order_outside);
            e.reach = static_cast<std::int64_t>(ib);
            e.value = net.ibu[ib];
            e.limit = net.ibmax;
            throw e;
        }
    }

    // Reach bounds.
    r.require_record();
    for (std::size_t k = 1; k <= reaches; ++k) {
        net.is1[k] = r.int32();
        net.is2[k] = r.int32();
    }
    r.end_record();
    for (std::size_t k = 1; k <= reaches; ++k) {
        const auto inside = [&](std::int32_t s) { return s >= 1 && s <= net.ismax; };
        if (!inside(net.is1[k]) || !inside(net.is2[k])) {
            auto e = refused(r, Problem::reach_bounds_outside);
            e.reach = static_cast<std::int64_t>(k);
            e.first = net.is1[k];
            e.last = net.is2[k];
            e.limit = net.ismax;
            throw e;
        }
    }

    // The per-section records come in blocks of kbl sections.
    const std::int64_t block = net.kbl;
    // The last block is cut short at ismax: with ismax = 120 and kbl = 50 the blocks are 1..50,
    // 51..100 and 101..120.
    const auto last_of = [&](std::int64_t ks) { return std::min<std::int64_t>(ks + block - 1, net.ismax); };

    for (std::int64_t ks = 1; ks <= net.ismax; ks += block) {
        r.require_record();
        r.real4_run(&net.xl[static_cast<std::size_t>(ks)], last_of(ks) - ks + 1);
        r.end_record();
    }

    r.require_record();
    net.zmin = r.real4();
    r.end_record();

    report.dimensions_read(net.ibmax, net.ismax, net.kbl);

    std::vector<float> geometry;
    for (std::int64_t ks = 1; ks <= net.ismax; ks += block) {
        const std::int64_t s1 = last_of(ks);
        report.geometry_block(ks, s1);
        // Each geometry record holds three floats per section, interleaved as zfd, ygeo, ybas, and
        // the vector is reused from block to block.
        geometry.resize(static_cast<std::size_t>(3 * (s1 - ks + 1)));
        r.require_record();
        r.real4_run(geometry.data(), static_cast<std::int64_t>(geometry.size()));
        r.end_record();
        for (std::int64_t s = ks; s <= s1; ++s) {
            const auto g = static_cast<std::size_t>(3 * (s - ks));
            const auto i = static_cast<std::size_t>(s);
            net.zfd[i] = geometry[g];
            net.ygeo[i] = geometry[g + 1];
            net.ybas[i] = geometry[g + 2];
        }
    }

    for (std::int64_t ks = 1; ks <= net.ismax; ks += block) {
        r.require_record();
        for (std::int64_t s = ks; s <= last_of(ks); ++s) net.ibs[static_cast<std::size_t>(s)] = r.int32();
        r.end_record();
    }

    report.header_read();
}

}  // namespace results

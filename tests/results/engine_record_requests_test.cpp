// What the engine gives the command line beyond the dialogue's needs: the
// place of each series point among the time records, profiles taken as the
// first or the last record of a letter holds them, and a catalogue of the
// records read that leaves the pass free to stop, read on to the end when asked.
#include "results/engine.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/fixtures.hpp"
#include "support/memory_source.hpp"

namespace {

using results::ProfileMethod;
using results::ProfileRequest;

// Reach 1: sections 1-3 at Pk 0, 100, 200; reach 2: sections 4-5 at Pk 900, 800.
fixture::Network network() { return fixture::chain({{0, 100, 200}, {900, 800}}); }

// Gives the five sections of the network one value each, base + 1 to base + 5 in section order;
// values(10) is {11, 12, 13, 14, 15}, so section 4 holds 14 and section 5 holds 15.
std::vector<float> values(float base) { return {base + 1, base + 2, base + 3, base + 4, base + 5}; }

// Opens the image's bytes through an in-memory reader, so each test reads a results file without
// touching the disk.
results::ResultsFile open(const fixture::ResultsImage& f) {
    return results::ResultsFile(fixture::memory_reader(f.bytes()));
}

// Builds a request for the sections first to last of one letter with a date of 0, then sets which
// record of that letter the profile is taken from.
ProfileRequest at_record(char letter, std::int32_t first, std::int32_t last, ProfileRequest::At at) {
    ProfileRequest r{static_cast<std::uint8_t>(letter), first, last, 0.0f};
    r.at = at;
    return r;
}

// Records are counted from 1 in file order over every letter: Z@0 is 1, V@0 is 2, Q@0 is 3, Z@3600
// is 4 and Q@3600 is 5, so the V record still shifts the Q numbers.
TEST(EngineForCommandLine, SeriesPointsKnowTheirRecord) {
    fixture::ResultsImage f(network());
    f.record(0, 'Z', values(10)).record(0, 'V', values(20)).record(0, 'Q', values(30));
    f.record(3600, 'Z', values(11)).record(3600, 'Q', values(31));
    auto file = open(f);
    results::Engine engine(file);
    // The window from -1e30 to 1e30 takes every date, so every Z record at section 2 becomes a
    // point.
    const auto z = engine.add(results::SeriesRequest{'Z', 2, -1e30, 1e30});
    const auto q = engine.add(results::SeriesRequest{'Q', 2, -1e30, 1e30});
    engine.run();
    std::vector<std::int64_t> zr, qr;
    for (const auto& p : engine.series(z).points) zr.push_back(p.record);
    for (const auto& p : engine.series(q).points) qr.push_back(p.record);
    EXPECT_EQ(zr, (std::vector<std::int64_t>{1, 4}));
    EXPECT_EQ(qr, (std::vector<std::int64_t>{3, 5}));
}

TEST(EngineForCommandLine, ProfilesAtTheFirstAndLastRecordOfALetter) {
    // The same checks run for both values of the chain's second argument, and the expected
    // profiles must be the same for each.
    for (const std::int32_t kbl : {3, -3}) {
        SCOPED_TRACE(kbl);
        fixture::ResultsImage f(fixture::chain({{0, 100, 200}, {900, 800}}, kbl));
        f.record(0, 'Q', values(100));
        f.record(1800, 'Z', values(10)).record(1800, 'Q', values(110));
        f.record(3600, 'Z', values(20)).record(3600, 'Q', values(120));
        f.record(5400, 'Q', values(130));
        auto file = open(f);
        results::Engine engine(file);
        // Z is stored only at 1800 s and 3600 s, so the first Z is values(10) and the last is
        // values(20); Q is stored from 0 s to 5400 s, and its last record is values(130), which
        // gives 131, 132 and 133 for sections 1 to 3.
        const auto first_z = engine.add(at_record('Z', 4, 5, ProfileRequest::At::first_record));
        const auto last_z = engine.add(at_record('Z', 4, 5, ProfileRequest::At::last_record));
        const auto last_q = engine.add(at_record('Q', 1, 3, ProfileRequest::At::last_record));
        // No V record exists, so this request is expected to end as not_enough_data with no
        // values.
        const auto none = engine.add(at_record('V', 1, 3, ProfileRequest::At::last_record));
        // A dated profile of Q beside them: once it is served the plan of Q
        // changes, and the last Q record seen so far must survive that.
        ProfileRequest dated{'Q', 1, 3, 3600.0f};
        const auto exact = engine.add(dated);
        engine.run();

        struct Case {
            const char* name;
            std::size_t index;
            double taken;
            std::vector<float> expected;
        };
        // Reach 2 runs from Pk 900 down to 800: its profile is listed from section 5 to 4.
        for (const Case& c : {Case{"first Z", first_z, 1800, {15, 14}}, Case{"last Z", last_z, 3600, {25, 24}},
                              Case{"last Q", last_q, 5400, {131, 132, 133}}}) {
            SCOPED_TRACE(c.name);
            const results::ProfileResult& r = engine.profile(c.index);
            EXPECT_TRUE(r.served);
            EXPECT_EQ(r.method, ProfileMethod::exact);
            EXPECT_EQ(r.taken_stored, c.taken);
            std::vector<float> got;
            for (const auto& v : r.values) got.push_back(v.value);
            EXPECT_EQ(got, c.expected);
        }
        // Every other request here was served even though the V request found nothing.
        EXPECT_EQ(engine.profile(none).method, ProfileMethod::not_enough_data);
        EXPECT_TRUE(engine.profile(none).values.empty());
        EXPECT_EQ(engine.profile(exact).method, ProfileMethod::interpolated);
        // A last-record request can only be answered after the final record, so this pass must
        // have read to the end.
        EXPECT_TRUE(engine.reached_end());
    }
}

// The first Z record already answers the only request, so the pass is expected to stop after one
// record and leave the other nine unread.
TEST(EngineForCommandLine, FirstRecordEndsThePassEarly) {
    fixture::ResultsImage f(network());
    for (int h = 0; h < 10; ++h) f.record(3600.0 * h, 'Z', values(static_cast<float>(h)));
    auto file = open(f);
    results::Engine engine(file);
    const auto first = engine.add(at_record('Z', 1, 3, ProfileRequest::At::first_record));
    engine.run();
    EXPECT_EQ(engine.records_read(), 1);
    EXPECT_FALSE(engine.reached_end());
    EXPECT_EQ(engine.profile(first).values.size(), 3u);
}

TEST(EngineForCommandLine, CatalogueOfTheRecordsReadThenReadOnToTheEnd) {
    fixture::ResultsImage f(network());
    for (int h = 0; h < 10; ++h) f.record(3600.0 * h, 'Z', values(static_cast<float>(h)));
    f.record(9 * 3600.0, 'Q', values(50));
    auto file = open(f);
    results::Engine engine(file);
    // Section 2 in a window from 0 s to 7200 s.
    engine.add(results::SeriesRequest{'Z', 2, 0.0, 2 * 3600.0});
    engine.add_catalogue(results::CatalogueScope::records_read);
    engine.run();
    // The Z record of 3 h ends the window and the pass: the catalogue holds
    // the four records read.
    EXPECT_FALSE(engine.reached_end());
    ASSERT_TRUE(engine.catalogue().served);
    EXPECT_FALSE(engine.catalogue().reached_end);
    ASSERT_EQ(engine.catalogue().variables.size(), 1u);
    EXPECT_EQ(engine.catalogue().variables[0].records, 4);

    // Reading on goes on past the stop to the end, so the catalogue counts all ten Z records and
    // the Q record, eleven records in all.
    engine.read_on();
    EXPECT_TRUE(engine.reached_end());
    EXPECT_TRUE(engine.catalogue().reached_end);
    const auto& v = engine.catalogue().variables;
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].records, 10);
    EXPECT_EQ(v[0].last, 9 * 3600.0);
    EXPECT_EQ(v[1].letter, 'Q');
    EXPECT_EQ(engine.records_read(), 11);
    EXPECT_EQ(engine.series(0).points.size(), 4u);  // read_on takes no value
    engine.read_on();  // at the end already: nothing more
    EXPECT_EQ(engine.records_read(), 11);
}

// cut(10) leaves the 7200 s record incomplete, so the pass must throw cut_in_record after reading
// two whole Z records.
TEST(EngineForCommandLine, AFileCutInARecordGivesTheLastWholeRecordAsTheLast) {
    fixture::ResultsImage f(network());
    f.record(0, 'Z', values(0)).record(3600, 'Z', values(10)).record(7200, 'Z', values(20)).cut(10);
    auto file = open(f);
    results::Engine engine(file);
    const auto last = engine.add(at_record('Z', 4, 5, ProfileRequest::At::last_record));
    engine.add_catalogue(results::CatalogueScope::records_read);
    // run must throw; if it returns normally, FAIL marks the test as failed.
    try {
        engine.run();
        FAIL() << "no error";
    } catch (const results::ReadFailure& e) {
        EXPECT_EQ(e.kind, results::ReadFailure::Kind::cut_in_record);
    }
    // The last-record profile is still served from the 3600 s record, values(10) listed from
    // section 5 to 4, and is flagged as not having reached the end.
    const results::ProfileResult& r = engine.profile(last);
    EXPECT_TRUE(r.served);
    EXPECT_FALSE(r.reached_end);
    EXPECT_EQ(r.taken_stored, 3600.0);
    std::vector<float> got;
    for (const auto& v : r.values) got.push_back(v.value);
    EXPECT_EQ(got, (std::vector<float>{15, 14}));
    EXPECT_EQ(*engine.last_whole_date(), 3600.0);
    EXPECT_EQ(engine.catalogue().variables[0].records, 2);
}

// The first-record request stops the pass after one record, which leaves the cut Q record for
// read_on to meet.
TEST(EngineForCommandLine, ReadingOnMeetsACutAsThePassWould) {
    fixture::ResultsImage f(network());
    f.record(0, 'Z', values(0)).record(3600, 'Z', values(10)).record(7200, 'Q', values(20)).cut(10);
    auto file = open(f);
    results::Engine engine(file);
    engine.add(at_record('Z', 1, 3, ProfileRequest::At::first_record));
    engine.add_catalogue(results::CatalogueScope::records_read);
    engine.run();
    EXPECT_EQ(engine.records_read(), 1);
    try {
        engine.read_on();
        FAIL() << "no error";
    } catch (const results::ReadFailure& e) {
        EXPECT_EQ(e.kind, results::ReadFailure::Kind::cut_in_record);
    }
    // read_on reads the second Z record whole and then throws at the cut Q record, so the
    // catalogue holds only Z, counted twice, and the end is not reached.
    EXPECT_FALSE(engine.reached_end());
    EXPECT_EQ(*engine.last_whole_date(), 3600.0);
    ASSERT_EQ(engine.catalogue().variables.size(), 1u);
    EXPECT_EQ(engine.catalogue().variables[0].records, 2);
}

}  // namespace

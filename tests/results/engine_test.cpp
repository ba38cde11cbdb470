// The extraction engine on data: requests of every kind served in one pass
// give what each gives alone, a request served early leaves the others going,
// envelopes keep their extremes, and each failure comes as its typed error.
#include "results/engine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "support/fixtures.hpp"
#include "support/memory_source.hpp"

namespace {

using fixture::memory_reader;
using fixture::MemorySource;
using results::Engine;
using results::ResultsFile;

// Infinities and a quiet NaN fill the envelope test's records, where NaN never becomes an extreme
// and both infinities do.
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Reach 1: sections 1-3 at Pk 0, 100, 200; reach 2: sections 4-7 at Pk 1000
// down to 700, so that its profile runs from section 7 to section 4.
fixture::Network network(std::int32_t kbl = 3) { return fixture::chain({{0, 100, 200}, {1000, 900, 800, 700}}, kbl); }

// Value of section s (1..7) at hour h for letter Z or Q.
float value(char letter, int hour, int s) {
    // Z gives 10 per hour plus the section and Q gives 100 per hour plus the section, each plus
    // 0.25. For example, value('Q', 1, 2) is 102.25 and value('Z', 2, 7) is 27.25, so every value
    // names its letter, hour and section.
    return static_cast<float>((letter == 'Q' ? 100 : 10) * hour + s) + 0.25f;
}

// The seven values of one record, in section order 1 to 7.
std::vector<float> values(char letter, int hour) {
    std::vector<float> v;
    for (int s = 1; s <= 7; ++s) v.push_back(value(letter, hour, s));
    return v;
}

// Z then Q every hour from 0 to 5 h.
fixture::ResultsImage hourly(std::int32_t kbl = 3) {
    // Twelve records: for each hour from 0 to 5, Z is recorded before Q, so a Q record always
    // follows the Z record of its date. The block size kbl is passed through to the network.
    fixture::ResultsImage f(network(kbl));
    for (int h = 0; h <= 5; ++h) {
        f.record(3600.0 * h, 'Z', values('Z', h));
        f.record(3600.0 * h, 'Q', values('Q', h));
    }
    return f;
}

// When `source` is given, it receives the MemorySource under the reader, so a test can inspect the
// reads made or make later reads fail.
ResultsFile open(const fixture::ResultsImage& f, MemorySource** source = nullptr) {
    return ResultsFile(memory_reader(f.bytes(), source));
}

// Hours become seconds, so series('Q', 2, 0, 2) asks for Q at section 2 from 0 s to 7200 s.
results::SeriesRequest series(char letter, std::int32_t section, double from_h, double to_h) {
    return {static_cast<std::uint8_t>(letter), section, from_h * 3600.0, to_h * 3600.0};
}
// The date is kept as float seconds, so 2.5 h becomes 9000.0f.
results::ProfileRequest profile(char letter, std::int32_t first, std::int32_t last, double h) {
    return {static_cast<std::uint8_t>(letter), first, last, static_cast<float>(h * 3600.0)};
}
results::EnvelopeRequest envelope(char letter, std::int32_t first, std::int32_t last, double from_h, double to_h) {
    return {static_cast<std::uint8_t>(letter), first, last, from_h * 3600.0, to_h * 3600.0};
}

// Compares bit patterns rather than using ==, so that two NaNs with the same bits count as equal;
// -0 and +0 count as different.
bool same(float a, float b) { return std::memcmp(&a, &b, 4) == 0; }

// Points must agree in date, in value bits and in the index of the record they came from.
void expect_same(const results::SeriesResult& a, const results::SeriesResult& b) {
    ASSERT_EQ(a.points.size(), b.points.size());
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        EXPECT_EQ(a.points[i].t, b.points[i].t);
        EXPECT_TRUE(same(a.points[i].value, b.points[i].value));
        EXPECT_EQ(a.points[i].record, b.points[i].record);
    }
}

// Besides the values, the method and both bounding dates must agree bit for bit.
void expect_same(const results::ProfileResult& a, const results::ProfileResult& b) {
    EXPECT_EQ(a.method, b.method);
    EXPECT_TRUE(same(a.lower, b.lower));
    EXPECT_TRUE(same(a.upper, b.upper));
    ASSERT_EQ(a.values.size(), b.values.size());
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        EXPECT_EQ(a.values[i].section, b.values[i].section);
        EXPECT_TRUE(same(a.values[i].value, b.values[i].value));
    }
}

// When both sides have a highest value, their lowest values are read too, so the two extremes are
// taken to come together.
void expect_same(const results::EnvelopeResult& a, const results::EnvelopeResult& b) {
    EXPECT_EQ(a.records, b.records);
    ASSERT_EQ(a.sections.size(), b.sections.size());
    for (std::size_t i = 0; i < a.sections.size(); ++i) {
        EXPECT_EQ(a.sections[i].highest.has_value(), b.sections[i].highest.has_value());
        if (a.sections[i].highest && b.sections[i].highest) {
            EXPECT_TRUE(same(a.sections[i].highest->value, b.sections[i].highest->value));
            EXPECT_EQ(a.sections[i].highest->t, b.sections[i].highest->t);
            EXPECT_TRUE(same(a.sections[i].lowest->value, b.sections[i].lowest->value));
            EXPECT_EQ(a.sections[i].lowest->t, b.sections[i].lowest->t);
        }
    }
}

// Each request served alone, on a reader of its own, gives what it gave in `all`.
template <class Request, class Result>
void expect_each_alone(const fixture::ResultsImage& f, const std::vector<Request>& requests, const Engine& all,
                       const Result& (Engine::*result)(std::size_t) const) {
    // Each request gets a fresh file and engine, and its result is read at index 0 there. In `all`
    // it sits at index i, because results of each kind keep the order in which they were added.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        ResultsFile file = open(f);
        Engine alone(file);
        alone.add(requests[i]);
        alone.run();
        expect_same((all.*result)(i), (alone.*result)(0));
    }
}

TEST(Engine, RequestsInOnePassGiveWhatEachGivesAlone) {
    // Index 2 repeats index 0. Z at section 7 over 0 to 99 h outlasts the file. 'V' has no record
    // at all, so its points stay empty.
    const std::vector<results::SeriesRequest> some_series = {
        series('Q', 2, 0, 2), series('Z', 5, 1.5, 4), series('Q', 2, 0, 2), series('Z', 7, 0, 99), series('V', 1, 0, 9)};
    // Z 4..7 at 2.5 h falls between two records, Q 1..3 at 0 h falls on one, and Q 4..7 at 9 h
    // comes after the last record at 5 h.
    const std::vector<results::ProfileRequest> profiles = {
        profile('Z', 4, 7, 2.5), profile('Q', 1, 3, 0), profile('Z', 1, 3, 4), profile('Q', 4, 7, 9)};
    const std::vector<results::EnvelopeRequest> envelopes = {envelope('Z', 4, 7, 1, 3), envelope('Q', 1, 7, 0, 99)};
    // Each check runs with a block size of 3 and again with -3, and both must give the same
    // results.
    for (std::int32_t kbl : {3, -3}) {
        SCOPED_TRACE(kbl);
        const auto f = hourly(kbl);
        ResultsFile all_file = open(f);
        Engine all(all_file);
        for (const auto& r : some_series) all.add(r);
        for (const auto& r : profiles) all.add(r);
        for (const auto& r : envelopes) all.add(r);
        all.add_catalogue();
        all.run();
        // The file is read to its end: the series to 99 h and the profile at 9 h cannot be served
        // before it.
        EXPECT_TRUE(all.reached_end());
        expect_each_alone(f, some_series, all, &Engine::series);
        expect_each_alone(f, profiles, all, &Engine::profile);
        expect_each_alone(f, envelopes, all, &Engine::envelope);
        // A few values known by heart.
        // The Z record of 3 h ends the first window: the Q record of 3 h is not read for it.
        ASSERT_EQ(all.series(0).points.size(), 3u);
        // Q at section 2 over 0 to 2 h gets the records of 0, 1 and 2 h. The middle one is
        // value('Q', 1, 2) = 102.25.
        EXPECT_TRUE(same(all.series(0).points[1].value, value('Q', 1, 2)));
        // The record of 2 h is on the window's end, which still counts as inside it.
        EXPECT_FALSE(results::past_window(all.series(0).points[2], some_series[0]));
        // The Z record of 5 h ends the second, and is kept, marked past it.
        ASSERT_EQ(all.series(1).points.size(), 4u);
        EXPECT_EQ(all.series(1).points[0].t, 2 * 3600.0);
        EXPECT_TRUE(results::past_window(all.series(1).points[3], some_series[1]));
        EXPECT_EQ(all.series(1).points[3].t, 5 * 3600.0);
        // 2.5 h lies between the Z records of 2 h and 3 h.
        EXPECT_EQ(all.profile(0).method, results::ProfileMethod::interpolated);
        ASSERT_EQ(all.profile(0).values.size(), 4u);
        EXPECT_EQ(all.profile(0).values[0].section, 7);  // reach 2 runs from its largest Pk down
        // The midpoint of 27.25 and 37.25, which is 32.25.
        EXPECT_TRUE(same(all.profile(0).values[0].value, 0.5f * (value('Z', 2, 7) + value('Z', 3, 7))));
        // Q at 0 h falls on the first Q record.
        EXPECT_EQ(all.profile(1).method, results::ProfileMethod::exact);
        // 9 h is past the last record at 5 h, so the profile waits to the end and gets no values.
        EXPECT_EQ(all.profile(3).method, results::ProfileMethod::not_enough_data);
        EXPECT_TRUE(all.profile(3).reached_end);
        EXPECT_TRUE(all.series(4).points.empty());
        // The catalogue holds Z and Q in order of first appearance, each with 6 records one hour
        // apart, the last at 5 h.
        const auto& cat = all.catalogue().variables;
        ASSERT_EQ(cat.size(), 2u);
        EXPECT_EQ(cat[0].letter, 'Z');
        EXPECT_EQ(cat[0].records, 6);
        EXPECT_EQ(cat[1].last, 5 * 3600.0);
        EXPECT_EQ(*cat[1].min_step, 3600.0);
        EXPECT_EQ(*cat[1].max_step, 3600.0);
    }
}

TEST(Engine, ARequestServedEarlyLeavesTheOthersGoingAndReadingStopsWhenAllAreServed) {
    const auto f = hourly();
    MemorySource* source = nullptr;
    ResultsFile file = open(f, &source);
    Engine engine(file);
    // The window closes with the Z record of 2 h, which lies past 1 h and is of another letter
    // than Q.
    engine.add(series('Q', 2, 0, 1));
    // This series needs the Z record of 4 h to learn its window is over, so reading goes that far.
    engine.add(series('Z', 3, 0, 3));
    engine.run();
    // The Z record of 2 h ends the first window, the one of 4 h the second:
    // nothing after that record is read.
    EXPECT_TRUE(engine.series(0).served);
    EXPECT_TRUE(engine.series(1).served);
    EXPECT_FALSE(engine.reached_end());
    EXPECT_EQ(engine.series(0).points.size(), 2u);
    EXPECT_EQ(engine.series(1).points.size(), 5u);  // with the Z record of 4 h, past its window
    // Z0 Q0 Z1 Q1 Z2 Q2 Z3 Q3 Z4 makes nine records.
    EXPECT_EQ(engine.records_read(), 9);
    EXPECT_EQ(*engine.last_whole_date(), 4 * 3600.0);
    const std::int64_t header = static_cast<std::int64_t>(fixture::header(network()).size());
    // A record of seven values takes 8 + 9 + 28 = 45 bytes.
    const std::int64_t record = 8 + 9 + 4 * 7;
    // Every read must start before the tenth record, at header + 9 × 45 bytes.
    for (const auto& r : source->reads) EXPECT_LT(r.offset, header + 9 * record) << r.offset;
}

// Two runs with the same requests must ask for the same offsets and lengths, in the same order.
TEST(Engine, SameRequestsAskTheSourceForTheSameBytesEveryTime) {
    const auto f = hourly();
    std::vector<std::vector<MemorySource::Read>> runs;
    for (int i = 0; i < 2; ++i) {
        MemorySource* source = nullptr;
        ResultsFile file = open(f, &source);
        Engine engine(file);
        engine.add(series('Q', 2, 0, 3));
        engine.add(profile('Z', 4, 7, 2.5));
        engine.add(envelope('Q', 1, 3, 0, 9));
        engine.run();
        runs.push_back(source->reads);
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[0][i].offset, runs[1][i].offset);
        EXPECT_EQ(runs[0][i].length, runs[1][i].length);
    }
}

TEST(Engine, ProfileMethodsAndTheirDates) {
    struct Case {
        const char* name;
        std::vector<double> dates;  // records of Z
        double hours;
        results::ProfileMethod method;
        float lower, upper;
    };
    using M = results::ProfileMethod;
    // -1.0e30f marks a bound without a date. An exact match leaves both bounds unset; past the
    // last record only the lower bound is set. A date 0.4 s after a record still counts as falling
    // on it.
    const Case cases[] = {
        {"first record within half a second", {3600, 7200}, 1.0 + 0.4 / 3600, M::exact, -1.0e30f, -1.0e30f},
        {"between two records", {0, 3600, 7200}, 1.5, M::interpolated, 3600, 7200},
        {"on a later record", {0, 3600, 7200}, 2, M::interpolated, 3600, 7200},
        {"before the first record", {3600, 7200}, 0, M::extrapolated, 3600, 7200},
        {"after the last record", {0, 3600}, 5, M::not_enough_data, 3600, -1.0e30f},
        {"no record of the letter", {}, 1, M::not_enough_data, -1.0e30f, -1.0e30f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::ResultsImage f(network());
        // A Q record of fixed values comes before each Z record, whose values are those of its
        // hour.
        for (double t : c.dates) {
            f.record(t, 'Q', values('Q', 9));
            f.record(t, 'Z', values('Z', static_cast<int>(t / 3600)));
        }
        ResultsFile file = open(f);
        Engine engine(file);
        engine.add(profile('Z', 1, 3, c.hours));
        engine.run();
        const auto& p = engine.profile(0);
        EXPECT_EQ(p.method, c.method);
        EXPECT_TRUE(same(p.lower, c.lower)) << p.lower;
        EXPECT_TRUE(same(p.upper, c.upper)) << p.upper;
        // A profile of sections 1 to 3 has three values, or none when there is not enough data.
        EXPECT_EQ(p.values.size(), c.method == M::not_enough_data ? 0u : 3u);
    }
}

TEST(Engine, EnvelopesKeepTheirExtremesAndTheEarliestDateOfATie) {
    // Section 1: a plain rise and fall; 2: a tie for the highest; 3: only
    // NaN; 4: NaN among values; 5: infinities count; 6-7: outside the window
    // only (3 h is past it).
    fixture::ResultsImage f(network());
    // One row per hour from 0 to 3 h, one column per section from 1 to 7. Section 1 rises to 3 at
    // 1 h and falls to 2. Section 2 reaches 5 at 0 h and again at 1 h, and the earlier date is
    // kept. Section 4 gives 2 as both extremes at 1 h. Section 5 goes from +inf at 1 h to -inf at
    // 2 h.
    const std::vector<std::vector<float>> z = {
        {1, 5, nan, nan, 0, 1, 1},
        {3, 5, nan, 2, inf, 1, 1},
        {2, 4, nan, nan, -inf, 1, 1},
        {9, 9, 9, 9, 9, 9, 9},
    };
    // A Q record precedes each Z record, so Z is not the only letter in the file.
    for (std::size_t h = 0; h < z.size(); ++h) {
        f.record(3600.0 * static_cast<double>(h), 'Q', values('Q', 0));
        f.record(3600.0 * static_cast<double>(h), 'Z', z[h]);
    }
    ResultsFile file = open(f);
    Engine engine(file);
    engine.add(envelope('Z', 1, 5, 0, 2));
    engine.run();
    const auto& e = engine.envelope(0);
    EXPECT_TRUE(e.served);
    // Only the records of 0, 1 and 2 h fall within the window. The row of 3 h, all 9s, only closes
    // it.
    EXPECT_EQ(e.records, 3);
    ASSERT_EQ(e.sections.size(), 5u);
    struct Want {
        std::optional<float> high;
        double high_h;
        std::optional<float> low;
        double low_h;
    };
    const Want want[] = {{3, 1, 1, 0}, {5, 0, 4, 2}, {{}, 0, {}, 0}, {2, 1, 2, 1}, {inf, 1, -inf, 2}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        const auto& s = e.sections[i];
        EXPECT_EQ(s.section, static_cast<std::int32_t>(i + 1));
        ASSERT_EQ(s.highest.has_value(), want[i].high.has_value());
        if (!s.highest) continue;
        EXPECT_EQ(s.highest->value, *want[i].high);
        EXPECT_EQ(s.highest->t, want[i].high_h * 3600);
        EXPECT_EQ(s.lowest->value, *want[i].low);
        EXPECT_EQ(s.lowest->t, want[i].low_h * 3600);
    }
}

// The refusal that ends the engine's pass, if any.
std::optional<results::RecordRefused> refusal_of(Engine& engine) {
    // Returns a copy of the refusal. If the pass finishes, the result is nullopt.
    try {
        engine.run();
    } catch (const results::RecordRefused& e) {
        return e;
    }
    return std::nullopt;
}

TEST(Engine, RecordsThatCannotServeARequestAreTypedErrors) {
    using P = results::RecordRefused::Problem;
    {
        // A record of the letter too short for the section asked.
        fixture::ResultsImage f(network());
        // The second Q record holds 3 values, but section 5 needs at least 5.
        f.record(0, 'Q', values('Q', 0)).record(3600, 'Q', {1, 2, 3});
        ResultsFile file = open(f);
        Engine engine(file);
        engine.add(series('Q', 5, 0, 9));
        const auto e = refusal_of(engine);
        ASSERT_TRUE(e) << "no error";
        EXPECT_EQ(e->problem, P::missing_section);
        EXPECT_EQ(e->file, "run.bin");
        EXPECT_EQ(e->date, 3600.0);
        EXPECT_EQ(e->letter, 'Q');
        EXPECT_EQ(e->values, 3);
        EXPECT_EQ(e->needed, 5);
        // What was kept before it stays.
        EXPECT_EQ(engine.series(0).points.size(), 1u);
    }
    {
        // A record of any letter with more values than a record can hold.
        fixture::ResultsImage f(network());
        // The record is of 'V', which no request asks for, and it is still refused because its
        // 15002 values exceed the limit of 15001.
        f.record(0, 'Q', values('Q', 0)).record(7200, 'V', values('Q', 0), {.npts = 15002});
        ResultsFile file = open(f);
        Engine engine(file);
        engine.add(series('Q', 5, 0, 9));
        const auto e = refusal_of(engine);
        ASSERT_TRUE(e) << "no error";
        EXPECT_EQ(e->problem, P::too_many_values);
        EXPECT_EQ(e->date, 7200.0);
        EXPECT_EQ(e->letter, 'V');
        EXPECT_EQ(e->values, 15002);
        EXPECT_EQ(e->limit, 15001);
    }
}

TEST(Engine, AFileCutOrFailingInARecordKeepsWhatCameBefore) {
    using K = results::ReadFailure::Kind;
    struct Case {
        const char* name;
        std::size_t cut;       // bytes cut off the end
        bool fail_last;        // the source fails in the last record instead
        K kind;
        const char* reason;
    };
    const Case cases[] = {
        {"cut in the values", 10, false, K::cut_in_record, results::reason_structure},
        {"read error", 0, true, K::system, "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = hourly();
        // Cuts 10 bytes off the end, which falls inside the values of the last record, the Q
        // record of 5 h.
        f.cut(c.cut);
        MemorySource* source = nullptr;
        ResultsFile file = open(f, &source);
        // In the other case, every read from 10 bytes before the end fails instead.
        if (c.fail_last) source->fail_from = source->size() - 10;
        Engine engine(file);
        engine.add(series('Q', 7, 0, 99));
        try {
            engine.run();
            FAIL() << "no error";
        } catch (const results::ReadFailure& e) {
            EXPECT_EQ(e.kind, c.kind);
            EXPECT_EQ(e.reason, c.reason);
            EXPECT_EQ(e.file, "run.bin");
        }
        // The last record, of Q at 5 h, is lost; the others are there.
        EXPECT_EQ(engine.series(0).points.size(), 5u);
        // The Z record of 5 h was read whole before the last Q record failed.
        EXPECT_EQ(*engine.last_whole_date(), 5 * 3600.0);  // the Z record of 5 h
    }
}

TEST(Engine, HeadersThatCannotBeHeldAndFilesThatCannotBeOpened) {
    auto net = network();
    // A block size of 0 is refused as soon as the header is read.
    net.kbl = 0;
    try {
        ResultsFile file(memory_reader(fixture::ResultsImage(net).bytes()));
        FAIL() << "no error";
    } catch (const results::HeaderRefused& e) {
        EXPECT_EQ(e.problem, results::HeaderRefused::Problem::block_size_zero);
    }
    net = network();
    // Reach 2 is given sections 4 to 8 when the network has only 7.
    net.bounds[1] = {4, 8};
    try {
        ResultsFile file(memory_reader(fixture::ResultsImage(net).bytes()));
        FAIL() << "no error";
    } catch (const results::HeaderRefused& e) {
        EXPECT_EQ(e.problem, results::HeaderRefused::Problem::reach_bounds_outside);
        EXPECT_EQ(e.reach, 2);
        EXPECT_EQ(e.first, 4);
        EXPECT_EQ(e.last, 8);
        EXPECT_EQ(e.limit, 7);
    }
    try {
        // A dimensions record of 12 bytes cut after 8.
        ResultsFile file(memory_reader({12, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
        FAIL() << "no error";
    } catch (const results::ReadFailure& e) {
        EXPECT_EQ(e.kind, results::ReadFailure::Kind::cut_in_record);
    }
    // Opening a path that does not exist throws OpenFailure.
    EXPECT_THROW(ResultsFile::open("no such file.bin"), results::OpenFailure);
}

TEST(Engine, TwoFilesOpenAtOnceKeepTheirOwnNetworks) {
    // One reach of two sections, with a single Q record of values 1 and 2.
    fixture::ResultsImage small(fixture::chain({{5, 6}}));
    small.record(0, 'Q', {1, 2});
    ResultsFile a = open(hourly());
    ResultsFile b = open(small);
    EXPECT_EQ(a.network().section_count(), 7);
    EXPECT_EQ(b.network().section_count(), 2);
    Engine ea(a);
    Engine eb(b);
    ea.add(series('Q', 7, 0, 99));
    eb.add(series('Q', 2, 0, 99));
    ea.run();
    eb.run();
    EXPECT_EQ(ea.series(0).points.size(), 6u);
    ASSERT_EQ(eb.series(0).points.size(), 1u);
    // Section 2 of the small file holds 2.0.
    EXPECT_EQ(eb.series(0).points[0].value, 2.0f);
}

// Requests of every kind on the whole run of one file, as a front end would
// ask them: what one engine gives, to be compared between runs.
struct Gathered {
    std::vector<results::SeriesPoint> points;
    std::vector<results::SectionValue> profile;
    std::vector<results::EnvelopeSection> envelope;
    std::int64_t records = 0;
};

// Each call builds its own engine on `file`, so the two threads below share no engine.
Gathered gather(ResultsFile& file, std::int32_t last_section) {
    Engine engine(file);
    engine.add(series('Q', last_section, 0, 99));
    engine.add(profile('Z', 1, last_section, 2.5));
    // The end of the window is given directly in seconds, as 99 h.
    engine.add(results::EnvelopeRequest{'Q', 1, last_section, 0.0, 99.0 * 3600});
    engine.add_catalogue();
    engine.run();
    return {engine.series(0).points, engine.profile(0).values, engine.envelope(0).sections,
            engine.catalogue().records};
}

void expect_same(const Gathered& a, const Gathered& b) {
    ASSERT_EQ(a.points.size(), b.points.size());
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        EXPECT_EQ(a.points[i].t, b.points[i].t);
        EXPECT_EQ(a.points[i].value, b.points[i].value);
    }
    ASSERT_EQ(a.profile.size(), b.profile.size());
    for (std::size_t i = 0; i < a.profile.size(); ++i) EXPECT_EQ(a.profile[i].value, b.profile[i].value);
    ASSERT_EQ(a.envelope.size(), b.envelope.size());
    for (std::size_t i = 0; i < a.envelope.size(); ++i) {
        // Only the highest value and the date of the lowest are compared for each section.
        EXPECT_EQ(a.envelope[i].highest->value, b.envelope[i].highest->value);
        EXPECT_EQ(a.envelope[i].lowest->t, b.envelope[i].lowest->t);
    }
    EXPECT_EQ(a.records, b.records);
}

TEST(Engine, TwoEnginesInTwoThreadsGiveWhatTheyGiveOneAfterTheOther) {
    // Two runs of different networks and values, so that a shared state
    // between the engines would show in either.
    fixture::ResultsImage other(fixture::chain({{0, 50, 100, 150, 200}}));
    // 41 dates, half an hour apart, over five sections. Z and Q carry the same values, 1000 + 7h -
    // s, so h = 2 and s = 1 give 1013.
    for (int h = 0; h <= 40; ++h) {
        std::vector<float> v;
        for (int s = 1; s <= 5; ++s) v.push_back(static_cast<float>(1000 + 7 * h - s));
        other.record(1800.0 * h, 'Z', v).record(1800.0 * h, 'Q', v);
    }
    const fixture::ResultsImage first = hourly();
    Gathered serial_a, serial_b, threaded_a, threaded_b;
    {
        ResultsFile a = open(first);
        ResultsFile b = open(other);
        serial_a = gather(a, 7);
        serial_b = gather(b, 5);
    }
    // Each of the 20 rounds opens fresh files. Each thread writes only its own Gathered, which is
    // compared after both threads are joined.
    for (int round = 0; round < 20; ++round) {
        ResultsFile a = open(first);
        ResultsFile b = open(other);
        std::thread ta([&] { threaded_a = gather(a, 7); });
        std::thread tb([&] { threaded_b = gather(b, 5); });
        ta.join();
        tb.join();
        expect_same(threaded_a, serial_a);
        expect_same(threaded_b, serial_b);
    }
    // hourly() has 6 Q records and `other` has 41.
    EXPECT_EQ(serial_a.points.size(), 6u);
    EXPECT_EQ(serial_b.points.size(), 41u);
}

TEST(Engine, RequestsOutsideTheNetworkAreRefusedWhenAdded) {
    struct Case {
        const char* what;
        std::function<void(Engine&)> add;
        std::int32_t first;
        std::int32_t last;
    };
    // Section 0, section 8 and section -1 fall outside sections 1 to 7. The refusal reports the
    // range exactly as it was asked.
    const std::vector<Case> cases = {
        {"series at section 0", [](Engine& e) { e.add(series('Q', 0, 0, 9)); }, 0, 0},
        {"series past the last section", [](Engine& e) { e.add(series('Q', 8, 0, 9)); }, 8, 8},
        {"profile ending past the network", [](Engine& e) { e.add(profile('Z', 5, 8, 1)); }, 5, 8},
        {"envelope starting before it", [](Engine& e) { e.add(results::EnvelopeRequest{'Z', -1, 3, 0, 9}); }, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultsFile file = open(hourly());
        Engine engine(file);
        try {
            c.add(engine);
            ADD_FAILURE() << "accepted";
        } catch (const results::SectionsOutside& e) {
            EXPECT_EQ(e.first, c.first);
            EXPECT_EQ(e.last, c.last);
            EXPECT_EQ(e.sections, 7);
        }
    }
    // A reach stored last section first has no section: nothing to refuse.
    ResultsFile file = open(hourly());
    Engine engine(file);
    // With first greater than last, the range has no section, so it is accepted.
    EXPECT_NO_THROW(engine.add(profile('Z', 3, 2, 1)));
    EXPECT_NO_THROW(engine.add(results::EnvelopeRequest{'Z', 3, 2, 0, 9}));
}

}  // namespace

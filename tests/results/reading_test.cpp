// How a results file on disk is read: the rule that chooses a way, the
// forecast of what the coming records need, and the byte source following
// both. The system's answers about the file (pages cached, faults of views)
// are told by the test, so that the source's requests of the system can be
// compared run to run and checked against what the records needed.
#include "results/file_source.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "results/engine.hpp"
#include "results/results_file.hpp"
#include "results/reading_rule.hpp"
#include "support/fixtures.hpp"
#include "support/memory_source.hpp"

namespace {

using results::Choice;
using results::FileSource;
using results::NeedsForecast;
using results::FileOnDisk;
using results::ReadingFacts;
using results::Way;
using Event = FileOnDisk::Event;
using Access = results::Access;

constexpr std::int64_t page = results::page_bytes;

// ---------------------------------------------------------------------------
// The rule

TEST(ReadingRule, ChoosesAWayFromTheFileAndWhatTheSystemReports) {
    // Records of 15001 values (60021 bytes) in a period of three letters.
    constexpr std::int64_t big = 60021;
    struct Case {
        const char* name;
        ReadingFacts facts;
        Way way;
        bool prefetch;
    };
    const auto facts = [](std::int64_t stride, std::int64_t period, std::int64_t pages, std::int64_t runs, int cached,
                          bool can_map, std::int64_t view_faults, bool can_announce = true) {
        ReadingFacts f;
        f.can_announce = can_announce;
        f.stride = stride;
        f.period = period;
        f.pages = pages;
        f.runs = runs;
        f.cached = cached;
        f.can_map = can_map;
        f.view_faults = view_faults;
        return f;
    };
    const std::vector<Case> cases = {
        {"no steady stride (the header), nothing cached", facts(0, 1, 1, 1, 0, true, -1), Way::paged, false},
        {"no steady stride, cached", facts(0, 1, 1, 1, 1, true, -1), Way::paged, false},
        // Not cached: the heads of three records and one value page.
        {"a series, not cached", facts(big, 3, 4, 4, 0, true, -1), Way::paged, true},
        {"the catalogue, not cached", facts(big, 3, 3, 3, 0, true, -1), Way::paged, true},
        {"a profile of a reach of 31 pages, not cached", facts(big, 3, 33, 3, 0, true, -1), Way::paged, true},
        {"a profile of most of each record, not cached", facts(big, 3, 40, 3, 0, true, -1), Way::streamed, false},
        {"series all over the network, not cached", facts(big, 3, 3 * 15, 3 * 15, 0, true, -1), Way::streamed, false},
        {"small records, not cached", facts(1000, 1, 1, 1, 0, true, -1), Way::streamed, false},
        // One page and one fetch weigh four pages: a stride of four pages or less is streamed.
        {"one page a record, stride of four pages", facts(4 * page, 1, 1, 1, 0, true, -1), Way::streamed, false},
        {"one page a record, a byte more", facts(4 * page + 1, 1, 1, 1, 0, true, -1), Way::paged, true},
        // Cached: views unless they fault page by page or cannot be made.
        {"cached, no view weighed yet", facts(big, 3, 4, 4, 1, true, -1), Way::mapped, false},
        {"cached, views in large blocks", facts(big, 3, 4, 4, 1, true, 3), Way::mapped, false},
        {"cached, views just under page by page", facts(big, 3, 4, 4, 1, true, 24), Way::mapped, false},
        {"cached, views faulting page by page", facts(big, 3, 4, 4, 1, true, 25), Way::paged, false},
        {"cached, no views (Windows, a pipe)", facts(big, 3, 4, 4, 1, false, -1), Way::paged, false},
        {"small records, cached", facts(1000, 1, 1, 1, 1, true, -1), Way::mapped, false},
        // The system does not tell what it caches: taken as not cached where
        // it takes announcements (a file of another user), as cached where it
        // does not (Windows).
        {"the system cannot tell, takes announcements", facts(big, 3, 4, 4, -1, true, -1), Way::paged, true},
        {"the system cannot tell, dense needs", facts(big, 3, 40, 3, -1, true, -1), Way::streamed, false},
        {"the system neither tells nor takes announcements", facts(big, 3, 4, 4, -1, false, -1, false), Way::paged,
         false},
        {"the same, small records", facts(1000, 1, 1, 1, -1, false, -1, false), Way::paged, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Choice got = results::choose_way(c.facts);
        EXPECT_STREQ(results::name_of(got.way), results::name_of(c.way));
        EXPECT_EQ(got.prefetch, c.prefetch);
    }
}

// ---------------------------------------------------------------------------
// The forecast

// The bytes a reader takes of a time record at `head`: its leading marker
// (taken before the record is known to start), count, date and letter, then
// for Q records one value at `value`.
bool take_record(NeedsForecast& f, std::int64_t head, char letter, std::int64_t value) {
    f.took(head, 4);
    const bool changed = f.record_starts(head);
    f.took(head + 4, 4);
    f.took(head + 8, 4);
    f.took(head + 12, 1);
    if (letter == 'Q' && value >= 0) f.took(head + value, 4);
    return changed;
}

std::string shown(const NeedsForecast::Needs& needs) {
    std::string s;
    for (const auto& r : needs) s += "[" + std::to_string(r.offset) + "," + std::to_string(r.offset + r.length) + ")";
    return s;
}

TEST(NeedsForecast, LearnsTheStrideAndWhatEachLetterNeeds) {
    NeedsForecast f;
    const std::int64_t stride = 60021;
    const char letters[] = {'Z', 'Q', 'V'};
    std::int64_t head = 1000;
    std::vector<bool> changes;
    for (int k = 0; k < 12; ++k, head += stride) changes.push_back(take_record(f, head, letters[k % 3], 32513));
    // Settled after two periods: the last records changed nothing.
    EXPECT_EQ(changes, (std::vector<bool>{false, true, true, true, false, true, true, false, false, false, false, false}));
    EXPECT_EQ(f.stride(), stride);
    EXPECT_EQ(f.period(), 3);
    // The current record is the twelfth (a V); the next is a Z, then a Q.
    EXPECT_EQ(shown(f.needs(0)), "[0,13)");
    EXPECT_EQ(shown(f.needs(1)), "[0,13)");
    EXPECT_EQ(shown(f.needs(2)), "[0,13)[32513,32517)");
    EXPECT_EQ(shown(f.needs(5)), "[0,13)[32513,32517)");
    // A period: three heads and one value, on four pages apart.
    EXPECT_EQ(f.pages(page), 4);
    EXPECT_EQ(f.runs(page), 4);

    // A series whose window starts: Q records need a value from now on, a new need.
    NeedsForecast g;
    head = 0;
    for (int k = 0; k < 9; ++k, head += stride) take_record(g, head, letters[k % 3], -1);
    EXPECT_EQ(g.period(), 1);
    EXPECT_FALSE(take_record(g, head, 'Z', 32513));
    head += stride;
    EXPECT_FALSE(take_record(g, head, 'Q', 32513));
    head += stride;
    EXPECT_TRUE(take_record(g, head, 'V', 32513));  // the Q before it needed more than foreseen
}

TEST(NeedsForecast, StrideChangesAndRecordsReadWhole) {
    NeedsForecast f;
    std::int64_t head = 0;
    for (int k = 0; k < 4; ++k, head += 5000) take_record(f, head, 'Z', -1);
    EXPECT_EQ(f.stride(), 5000);
    // Records grow: no steady stride until two strides agree again.
    head += 2000;
    EXPECT_TRUE(take_record(f, head, 'Z', -1));
    EXPECT_EQ(f.stride(), 0);
    head += 7000;
    EXPECT_TRUE(take_record(f, head, 'Z', -1));
    EXPECT_EQ(f.stride(), 7000);
    head += 7000;
    EXPECT_FALSE(take_record(f, head, 'Z', -1));

    // A record read field by field, far more fields than ranges kept: needed
    // whole, from its first byte taken to its last.
    NeedsForecast g;
    g.took(0, 4);
    g.record_starts(0);
    for (std::int64_t at = 4; at < 4 + 8 * 200; at += 8) g.took(at, 4);  // every other field
    g.took(10000, 4);
    g.record_starts(10000);
    EXPECT_EQ(shown(g.needs(1)), "[0,1600)");
}

// ---------------------------------------------------------------------------
// The byte source on a file

// What the system says of the file: which offsets are cached, and the page
// faults of views per 100 pages.
class Story : public FileSource::Reports {
public:
    explicit Story(std::function<int(std::int64_t)> cached_at, std::int64_t faults = 0)
        : cached_at_(std::move(cached_at)), faults_(faults) {}
    int cached(std::int64_t offset, std::int64_t) override { return cached_at_(offset); }
    std::int64_t view_faults(std::int64_t) override { return faults_; }

private:
    std::function<int(std::int64_t)> cached_at_;
    std::int64_t faults_;
};

int nothing_cached(std::int64_t) { return 0; }
int all_cached(std::int64_t) { return 1; }

// A run of `dates` dates, letters Z Q V, `sections` sections in two reaches.
fixture::ResultsImage run_file(int dates, int sections) {
    std::vector<float> pk(static_cast<std::size_t>(sections / 2));
    for (std::size_t i = 0; i < pk.size(); ++i) pk[i] = 10.0f * static_cast<float>(i);
    fixture::ResultsImage f(fixture::chain({pk, pk}, 1000));
    std::vector<float> values(static_cast<std::size_t>(sections));
    for (int d = 0; d < dates; ++d) {
        for (char letter : {'Z', 'Q', 'V'}) {
            for (std::size_t s = 0; s < values.size(); ++s) {
                values[s] = static_cast<float>(d * 100000 + static_cast<int>(s)) + (letter == 'Q' ? 0.5f : 0.25f);
            }
            f.record(3600.0 * d, letter, values);
        }
    }
    return f;
}

struct Served {
    std::vector<Event> log;
    std::vector<results::SeriesPoint> points;
    std::vector<results::SectionValue> profile;
};

// A series of Q at `section` over the whole run and a profile of Z of the
// first reach at `profile_hours`, served from the file on disk.
Served serve(const std::filesystem::path& path, Access access, FileSource::Reports* story, std::int32_t section,
             float profile_hours, std::int32_t reach_sections) {
    std::string error;
    const platform::Handle h = platform::open_read(path.string(), error);
    if (h == platform::invalid_handle) throw std::runtime_error(error);
    Served served;
    auto source = std::make_unique<FileSource>(h, access);
    source->set_log(&served.log);
    if (story != nullptr) source->set_reports(story);
    results::ResultsFile file(std::make_unique<results::RecordReader>(std::move(source), path.string()));
    results::Engine engine(file);
    engine.add(results::SeriesRequest{'Q', section, 0.0, 1e30});
    engine.add(results::ProfileRequest{'Z', 1, reach_sections, profile_hours * 3600.0f});
    engine.run();
    served.points = engine.series(0).points;
    served.profile = engine.profile(0).values;
    return served;
}

struct OnDisk {
    fixture::TempDir dir;
    std::filesystem::path path;
    fixture::ResultsImage content;
    explicit OnDisk(fixture::ResultsImage f) : path(dir / "run.bin"), content(std::move(f)) { content.save(path); }
};

bool same_values(const Served& a, const Served& b) {
    if (a.points.size() != b.points.size() || a.profile.size() != b.profile.size()) return false;
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        if (a.points[i].t != b.points[i].t || std::memcmp(&a.points[i].value, &b.points[i].value, 4) != 0) return false;
    }
    for (std::size_t i = 0; i < a.profile.size(); ++i) {
        if (std::memcmp(&a.profile[i].value, &b.profile[i].value, 4) != 0) return false;
    }
    return true;
}

std::vector<Event> of_kind(const std::vector<Event>& log, char kind) {
    std::vector<Event> out;
    for (const Event& e : log) {
        if (e.kind == kind) out.push_back(e);
    }
    return out;
}

TEST(FileSource, SameFileAndRequestsMakeTheSameRequestsOfTheSystemEveryRun) {
    // 300 dates of 15000 sections (60 kB records, 54 MB).
    const OnDisk disk(run_file(300, 15000));
    // Served from memory, as the oracle.
    Served expected;
    {
        results::ResultsFile file(fixture::memory_reader(disk.content.bytes()));
        results::Engine engine(file);
        engine.add(results::SeriesRequest{'Q', 9000, 0.0, 1e30});
        engine.add(results::ProfileRequest{'Z', 1, 7500, 298.5f * 3600.0f});
        engine.run();
        expected.points = engine.series(0).points;
        expected.profile = engine.profile(0).values;
    }
    ASSERT_EQ(expected.points.size(), 300u);
    ASSERT_EQ(expected.profile.size(), 7500u);

    const std::int64_t half = static_cast<std::int64_t>(disk.content.bytes().size() / 2);
    struct Case {
        const char* name;
        std::function<int(std::int64_t)> cached;
        std::int64_t faults;
        std::set<char> ways;  // the ways it should come to ('s', 'p', 'm'; 'P' paged with prefetch)
    };
    const std::vector<Case> cases = {
        // The header records, read whole, are streamed when not cached.
        {"nothing cached", nothing_cached, 0, {'p', 's', 'P'}},
        {"all cached, views in large blocks", all_cached, 0, {'p', 'm'}},
        {"all cached, views faulting page by page", all_cached, 90, {'p'}},
        {"first half cached", [half](std::int64_t at) { return at < half ? 1 : 0; }, 0, {'p', 'm', 'P'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Story first(c.cached, c.faults);
        Story second(c.cached, c.faults);
        const Served a = serve(disk.path, Access::chosen, &first, 9000, 298.5f, 7500);
        const Served b = serve(disk.path, Access::chosen, &second, 9000, 298.5f, 7500);
        EXPECT_TRUE(same_values(a, expected));
        EXPECT_TRUE(same_values(b, expected));
        EXPECT_TRUE(a.log == b.log) << a.log.size() << " and " << b.log.size() << " requests";
        std::set<char> ways;
        for (const Event& w : of_kind(a.log, 'w')) {
            const char names[] = {'s', 'S', 'p', 'P', 'm', 'M'};
            ways.insert(names[w.length]);
        }
        EXPECT_EQ(ways, c.ways);
        if (c.faults > 0) {
            EXPECT_TRUE(of_kind(a.log, 'v').empty());
        }
    }
}

// The pages of the file under [offset, offset + length).
std::pair<std::int64_t, std::int64_t> pages_of(std::int64_t offset, std::int64_t length) {
    return {offset / page, (offset + length - 1) / page};
}

TEST(FileSource, WhenNothingIsCachedThePagesOfTheComingRecordsAreAnnouncedManyAtATime) {
    const OnDisk disk(run_file(300, 15000));
    Story cold(nothing_cached);
    const Served s = serve(disk.path, Access::chosen, &cold, 9000, 298.5f, 7500);
    // From the first choice of pages announced ahead, every read of a time
    // record is of pages announced before it, and no page twice.
    std::set<std::int64_t> announced;
    bool announcing = false;
    std::int64_t reads = 0, unannounced = 0, groups = 0, announcements = 0, again = 0;
    char last = 0;
    for (const Event& e : s.log) {
        if (e.kind == 'w') announcing = e.length == 3;
        if (e.kind == 'p') {
            ++announcements;
            if (last != 'p') ++groups;
            const auto [first, end] = pages_of(e.offset, e.length);
            for (std::int64_t p = first; p <= end; ++p) {
                if (!announced.insert(p).second) ++again;
            }
        }
        if (e.kind == 'r' && announcing) {
            ++reads;
            const auto [first, end] = pages_of(e.offset, e.length);
            for (std::int64_t p = first; p <= end; ++p) {
                if (announced.count(p) == 0) {
                    ++unannounced;
                    break;
                }
            }
        }
        last = e.kind;
    }
    ASSERT_GT(reads, 800);
    // The first records, before the needs of each letter settle, may be read
    // before they are foreseen.
    EXPECT_LT(unannounced, 12) << "of " << reads << " reads";
    // The pages come in groups of many announcements, each page once but for
    // a few announced again when the needs changed.
    EXPECT_GT(announcements / groups, 32);
    EXPECT_LT(again, 100);
}

TEST(FileSource, StrideChangesSmallRecordsAndDenseNeeds) {
    // Records of three sizes in a row, read as a series would: head and one
    // value. 4096 values (one record = 4 pages), then 60 values (small
    // records), then 15000 values read whole (dense needs).
    struct Part {
        int records;
        std::int32_t values;
        bool whole;
    };
    const std::vector<Part> parts = {{400, 15000, false}, {2000, 60, false}, {300, 15000, true}};
    kit::Bytes file;
    for (const Part& part : parts) {
        for (int k = 0; k < part.records; ++k) {
            kit::Payload p;
            p.i32(part.values).f32(static_cast<float>(k)).byte('Q');
            std::vector<float> values(static_cast<std::size_t>(part.values), static_cast<float>(k));
            p.f32s(values);
            const kit::Bytes framed = kit::frame(p.bytes());
            file.insert(file.end(), framed.begin(), framed.end());
        }
    }
    fixture::TempDir dir;
    const auto path = dir / "run.bin";
    fixture::write_text(path, std::string(file.begin(), file.end()));

    const auto read_all = [&](Story& story, std::vector<Event>& log) {
        std::string error;
        auto source = std::make_unique<FileSource>(platform::open_read(path.string(), error));
        source->set_log(&log);
        source->set_reports(&story);
        results::RecordReader reader(std::move(source), path.string());
        std::vector<float> whole(15000);
        for (const Part& part : parts) {
            for (int k = 0; k < part.records; ++k) {
                ASSERT_TRUE(reader.next_record());
                ASSERT_EQ(reader.int32(), part.values);
                ASSERT_EQ(reader.real4(), static_cast<float>(k));
                ASSERT_EQ(reader.letter(), 'Q');
                if (part.whole) {
                    reader.real4_run(whole.data(), part.values);
                    ASSERT_EQ(whole[14999], static_cast<float>(k));
                } else {
                    float v = -1;
                    results::RecordReader::ValueStretch one{part.values / 2, 1, &v};
                    reader.real4_stretches(&one, 1, part.values);
                    ASSERT_EQ(v, static_cast<float>(k));
                }
            }
        }
        EXPECT_FALSE(reader.next_record());
    };
    Story cold(nothing_cached);
    std::vector<Event> log;
    read_all(cold, log);
    // The ways chosen, in order, with the stride of the records where each
    // choice was made: paged with prefetch, streamed for the small records,
    // streamed for the records read whole.
    std::vector<std::string> choices;
    const std::int64_t big = 8 + 9 + 4 * 15000;
    const std::int64_t small = 8 + 9 + 4 * 60;
    for (const Event& w : of_kind(log, 'w')) {
        const char* names[] = {"streamed", "streamed", "paged", "paged ahead", "mapped", "mapped"};
        const std::string where = w.offset < 400 * big ? "big" : w.offset < 400 * big + 2000 * small ? "small" : "whole";
        if (choices.empty() || choices.back() != where + " " + names[w.length]) choices.push_back(where + " " + names[w.length]);
    }
    EXPECT_EQ(choices, (std::vector<std::string>{"big paged", "big paged ahead", "small paged", "small streamed",
                                                 "whole paged", "whole streamed"}));
    // Small records come in chunks of a megabyte: few reads for 2000 records.
    std::int64_t small_reads = 0;
    for (const Event& r : of_kind(log, 'r')) {
        if (r.offset >= 400 * big && r.offset < 400 * big + 2000 * small) ++small_reads;
    }
    EXPECT_LT(small_reads, 20);

    // The same records through views, all cached, give the same values.
    Story warm(all_cached);
    std::vector<Event> warm_log;
    read_all(warm, warm_log);
}

}  // namespace

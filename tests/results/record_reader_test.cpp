// The framed-record reader of the results file: fields taken across pieces and
// window borders, records stepped over, and the three ways a damaged file ends
// the run. The last suite compares the reader, copying or skipping, with a
// plain in-memory reading of the same bytes over many generated files.
#include "results/record_reader.hpp"
#include "results/file_source.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "results_kit/plain_reader.hpp"
#include "platform/platform.hpp"
#include "support/fixtures.hpp"
#include "textio/endings.hpp"

namespace {

using kit::Bytes;
using kit::cut;
using kit::frame;
using kit::frame_split_at;
using kit::Payload;
using kit::piece;
using results::RecordReader;

constexpr int unit = 10;
const std::string no_failure = "(no failure)";

void add(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) add(b, p);
    return b;
}

// Payload bytes 1, 2, 3, ... (mod 251), so that every offset holds a known byte.
Bytes counting(std::size_t n, std::size_t from = 0) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((from + i) % 251 + 1);
    return b;
}

std::uint32_t le32_at(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint32_t bits_of(float v) { return std::bit_cast<std::uint32_t>(v); }

using Access = results::Access;
// Every way of reading, and the rule choosing among them.
constexpr Access every_access[] = {Access::chosen, Access::mapped, Access::paged, Access::streamed};
const char* name_of(Access a) {
    switch (a) {
        case Access::chosen: return "as the rule chooses";
        case Access::mapped: return "mapped views";
        case Access::paged: return "page-exact reads";
        case Access::streamed: return "streamed";
    }
    return "?";
}

// A results file on disk and a reader open on it.
class Opened {
public:
    // `reports` (when given) tells the source what the system would say of
    // the file's pages and views.
    explicit Opened(const Bytes& content, Access access = Access::chosen,
                    results::FileSource::Reports* reports = nullptr)
        : path_((dir_ / "run.bin").string()) {
        {
            std::ofstream out(path_, std::ios::binary);
            out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        }
        std::string error;
        const platform::Handle h = platform::open_read(path_, error);
        if (h == platform::invalid_handle) throw std::runtime_error("cannot open " + path_ + ": " + error);
        auto source = std::make_unique<results::FileSource>(h, access);
        if (reports != nullptr) source->set_reports(reports);
        reader_ = std::make_unique<RecordReader>(std::move(source), path_);
    }
    RecordReader& operator*() { return *reader_; }
    RecordReader* operator->() { return reader_.get(); }
    const std::string& path() const { return path_; }

private:
    fixture::TempDir dir_;
    std::string path_;
    std::unique_ptr<RecordReader> reader_;
};

// What the system says of a file: every page cached or none, and the page
// faults of a view per 100 pages.
class Story : public results::FileSource::Reports {
public:
    Story(int cached, std::int64_t faults) : cached_(cached), faults_(faults) {}
    int cached(std::int64_t, std::int64_t) override { return cached_; }
    std::int64_t view_faults(std::int64_t) override { return faults_; }

private:
    int cached_;
    std::int64_t faults_;
};

// Every way of reading, and the rule as it chooses from what the system
// says, also when it reports no page cached (pages announced ahead, or
// streamed) and views that fault page by page.
struct Way {
    Access access;
    Story* story;
    const char* name;
};
std::vector<Way> every_way() {
    static Story cold{0, 0};
    static Story faulting{1, 90};
    std::vector<Way> ways;
    for (Access access : every_access) ways.push_back({access, nullptr, name_of(access)});
    ways.push_back({Access::chosen, &cold, "as the rule chooses, nothing cached"});
    ways.push_back({Access::chosen, &faulting, "as the rule chooses, views faulting"});
    return ways;
}

// Runs `f` and gives the reason of the failure it ends with, checking that it
// names the results file.
std::string failure_of(const std::function<void()>& f, const std::string& file) {
    try {
        f();
    } catch (const results::ReadFailure& e) {
        EXPECT_EQ(e.file, file);
        // The failure is reported at the statement that asked for the field.
        EXPECT_NE(std::string(e.where.file_name()).find("record_reader_test"), std::string::npos)
            << e.where.file_name();
        return e.reason;
    }
    return no_failure;
}

// ---------------------------------------------------------------------------
// Fields of whole records

TEST(RecordReaderFields, TypedFieldsInOrderThenEndOfFile) {
    const Bytes rec1 = Payload().i32(-123456789).f32(2.5f).f64(-1.0e300).byte('Q').f32s({1.0f, -0.0f, 3.25f}).bytes();
    const Bytes file = cat({frame(rec1), frame({}), frame(Payload().i32(7).bytes())});
    Opened r(file);

    ASSERT_TRUE(r->next_record());
    EXPECT_EQ(r->int32(), -123456789);
    EXPECT_EQ(r->real4(), 2.5f);
    EXPECT_EQ(r->real8(), -1.0e300);
    EXPECT_EQ(r->letter(), 'Q');
    float run[3] = {9, 9, 9};
    r->real4_run(run, 3);
    EXPECT_EQ(bits_of(run[0]), bits_of(1.0f));
    EXPECT_EQ(bits_of(run[1]), bits_of(-0.0f));
    EXPECT_EQ(bits_of(run[2]), bits_of(3.25f));
    r->end_record();

    // An empty record is a record; reading nothing from it still consumes it.
    ASSERT_TRUE(r->next_record());
    r->end_record();

    ASSERT_TRUE(r->next_record());
    EXPECT_EQ(r->int32(), 7);
    r->end_record();

    EXPECT_FALSE(r->next_record());
    EXPECT_FALSE(r->next_record());
}

TEST(RecordReaderFields, EmptyFileIsEndOfFileAndRequireRecordFails) {
    Opened r(Bytes{});
    EXPECT_FALSE(r->next_record());
    EXPECT_EQ(failure_of([&] { r->require_record(); }, r.path()), kit::reason_eof);
}

TEST(RecordReaderFields, UnreadPayloadIsSteppedOverWithOrWithoutEndRecord) {
    // Extra payload after the fields asked for, and trailing markers whose
    // values are wrong: neither matters.
    const Bytes file = cat({piece(12, Payload().i32(1).i32(2).i32(3).bytes(), 99),
                            piece(4, Payload().i32(4).bytes(), -5),
                            piece(8, Payload().i32(5).i32(6).bytes(), INT32_MIN),
                            piece(0, {}, 12345), frame(Payload().i32(7).bytes())});
    Opened r(file);
    ASSERT_TRUE(r->next_record());
    EXPECT_EQ(r->int32(), 1);
    r->end_record();
    r->end_record();  // a second end is harmless
    ASSERT_TRUE(r->next_record());
    EXPECT_EQ(r->int32(), 4);
    ASSERT_TRUE(r->next_record());  // no end_record: the next record is still found
    ASSERT_TRUE(r->next_record());  // nothing read from the record at all
    ASSERT_TRUE(r->next_record());
    EXPECT_EQ(r->int32(), 7);
    EXPECT_FALSE(r->next_record());
}

TEST(RecordReaderFields, LittleEndianDecoding) {
    Bytes p = {0x78, 0x56, 0x34, 0x12,  // int32 0x12345678
               0x00, 0x00, 0xc0, 0x3f,  // real4 1.5
               0, 0, 0, 0, 0, 0, 0xf8, 0xbf,  // real8 -1.5
               0xff, 0xff, 0xff, 0xff};      // int32 -1
    Opened r(frame(p));
    ASSERT_TRUE(r->next_record());
    EXPECT_EQ(r->int32(), 0x12345678);
    EXPECT_EQ(r->real4(), 1.5f);
    EXPECT_EQ(r->real8(), -1.5);
    EXPECT_EQ(r->int32(), -1);
}

TEST(RecordReaderFields, BytesWrittenAfterOpeningAreInTheFile) {
    // The results file of a run still going on grows while it is read: a
    // field that is in the file when it is asked for is there, whether it is
    // copied or skipped.
    const Bytes payload = Payload().i32(11).f32s({1.0f, 2.0f, 3.0f}).i32(12).bytes();
    const Bytes whole = cat({frame(payload), frame(Payload().i32(13).bytes())});
    for (bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "copying" : "skipping");
        Opened r(Bytes(whole.begin(), whole.begin() + 12));  // marker and 8 bytes of payload
        ASSERT_TRUE(r->next_record());
        EXPECT_EQ(r->int32(), 11);
        {
            std::ofstream out(r.path(), std::ios::binary | std::ios::app);
            out.write(reinterpret_cast<const char*>(whole.data()) + 12, static_cast<std::streamsize>(whole.size() - 12));
        }
        const std::string outcome = failure_of(
            [&] {
                if (copy) {
                    float run[3];
                    r->real4_run(run, 3);
                    EXPECT_EQ(run[2], 3.0f);
                } else {
                    r->skip(12);
                }
                EXPECT_EQ(r->int32(), 12);
                ASSERT_TRUE(r->next_record());
                EXPECT_EQ(r->int32(), 13);
                EXPECT_FALSE(r->next_record());
            },
            r.path());
        EXPECT_EQ(outcome, no_failure);
    }
}

// ---------------------------------------------------------------------------
// Records stored in pieces

// The payload used by the piece tests: fields of every width, a run of reals
// and a trailing integer, 4 + 8 + 1 + 4 + 12 + 4 = 33 bytes.
const Bytes mixed = Payload().i32(0x0a0b0c0d).f64(6.02214076e23).byte('Z').f32(-7.5f).f32s({0.5f, 1e-3f, -8e30f}).i32(-42).bytes();

void expect_mixed(RecordReader& r, bool with_skip) {
    EXPECT_EQ(r.int32(), 0x0a0b0c0d);
    EXPECT_EQ(r.real8(), 6.02214076e23);
    EXPECT_EQ(r.letter(), 'Z');
    EXPECT_EQ(r.real4(), -7.5f);
    if (with_skip) {
        r.skip(12);
    } else {
        float run[3];
        r.real4_run(run, 3);
        EXPECT_EQ(run[0], 0.5f);
        EXPECT_EQ(run[1], 1e-3f);
        EXPECT_EQ(run[2], -8e30f);
    }
    EXPECT_EQ(r.int32(), -42);
}

TEST(RecordReaderPieces, EveryOneAndTwoCutsReadLikeOnePiece) {
    // Every cut position, and every pair of them, splits some 4- and 8-byte
    // field 1/3, 2/2, 3/1 (and 1/7 ... 7/1), or a run of reals. All of these
    // records are written one after the other in one file.
    std::vector<std::vector<std::size_t>> splits = {{}};
    for (std::size_t a = 1; a < mixed.size(); ++a) {
        splits.push_back({a});
        for (std::size_t b = a + 1; b < mixed.size(); ++b) splits.push_back({a, b});
    }
    splits.push_back({});
    for (std::size_t a = 1; a < mixed.size(); ++a) splits.back().push_back(a);  // one byte per piece

    Bytes file;
    for (const auto& s : splits) add(file, frame_split_at(mixed, s));
    for (bool with_skip : {false, true}) {
        SCOPED_TRACE(with_skip ? "skipping the run" : "copying the run");
        Opened r(file);
        for (const auto& s : splits) {
            SCOPED_TRACE("cuts: " + ::testing::PrintToString(s));
            ASSERT_TRUE(r->next_record());
            expect_mixed(*r, with_skip);
            EXPECT_EQ(failure_of([&] { r->letter(); }, r.path()), results::reason_past_end);
        }
        EXPECT_FALSE(r->next_record());
    }
}

TEST(RecordReaderPieces, EndRecordStepsOverTheRemainingPieces) {
    // Records in four pieces, left after 0, 1, 5, 20 and all bytes.
    const std::vector<std::size_t> cuts = {3, 11, 20};
    const Bytes split = frame_split_at(mixed, cuts);
    const Bytes file = cat({split, split, split, split, split, frame(Payload().i32(99).bytes())});
    Opened r(file);
    for (std::int64_t used : {0, 1, 5, 20, 33}) {
        SCOPED_TRACE(used);
        ASSERT_TRUE(r->next_record());
        r->skip(used);
        r->end_record();
    }
    ASSERT_TRUE(r->next_record());
    EXPECT_EQ(r->int32(), 99);
    EXPECT_FALSE(r->next_record());
}

TEST(RecordReaderPieces, ZeroLeadingMarkerEndsTheRecord) {
    // A piece cannot be empty and be followed by another: a leading marker of
    // zero makes it the last piece, and what follows is the next record.
    const Bytes file = cat({piece(-4, Payload().i32(1).bytes(), -4), piece(0, {}, 0),
                            piece(4, Payload().i32(2).bytes(), 4)});
    Opened r(file);
    ASSERT_TRUE(r->next_record());
    EXPECT_EQ(r->int32(), 1);
    EXPECT_EQ(failure_of([&] { r->int32(); }, r.path()), results::reason_past_end);
    ASSERT_TRUE(r->next_record());
    EXPECT_EQ(r->int32(), 2);
    EXPECT_FALSE(r->next_record());
}

TEST(RecordReaderPieces, LongRunsAcrossManyPieces) {
    // 50000 reals (200000 bytes) in pieces of odd sizes, read whole, in
    // slices, and skipped, in three copies of the record.
    std::vector<float> values(50000);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) * 0.25f - 3.0f;
    const Bytes payload = Payload().f32s(values).bytes();
    std::vector<std::size_t> cuts;
    for (std::size_t c = 1; c < payload.size(); c += 1 + (c * 7919) % 70001) cuts.push_back(c);
    const Bytes framed = frame_split_at(payload, cuts);
    Opened r(cat({framed, framed, framed, frame(Payload().i32(5).bytes())}));

    ASSERT_TRUE(r->next_record());
    std::vector<float> got(values.size());
    r->real4_run(got.data(), static_cast<std::int64_t>(got.size()));
    EXPECT_EQ(got, values);

    ASSERT_TRUE(r->next_record());
    std::fill(got.begin(), got.end(), 0.0f);
    for (std::size_t at = 0, len = 1; at < got.size(); at += len, len = len * 3 + 1) {
        len = std::min(len, got.size() - at);
        r->real4_run(got.data() + at, static_cast<std::int64_t>(len));
    }
    EXPECT_EQ(got, values);

    ASSERT_TRUE(r->next_record());
    r->skip(4 * 40000 - 2);
    EXPECT_EQ(r->letter(), payload[4 * 40000 - 2]);
    EXPECT_EQ(r->letter(), payload[4 * 40000 - 1]);
    r->real4_run(got.data(), 9999);
    EXPECT_EQ(std::vector<float>(got.begin(), got.begin() + 9999),
              std::vector<float>(values.begin() + 40000, values.begin() + 49999));
    EXPECT_EQ(r->real4(), values.back());
    EXPECT_EQ(failure_of([&] { r->skip(1); }, r.path()), results::reason_past_end);

    ASSERT_TRUE(r->next_record());
    EXPECT_EQ(r->int32(), 5);
    EXPECT_FALSE(r->next_record());
}

// ---------------------------------------------------------------------------
// Window borders and record sizes

TEST(RecordReaderWindow, MixedSizesReadAtEveryAlignment) {
    // Sizes around the thresholds of the reader (a short read, the window,
    // small and large records), mixed so that a small record follows a large
    // one and the other way round. Each record is read twice: in full, with
    // fields of every width starting at every alignment, and by its first
    // bytes only.
    const std::vector<std::size_t> sizes = {0,     1,     3,     4,      5,     511,   512,    513,  1023, 7,
                                            16383, 16384, 16385, 16389,  2,     65535, 65536,  9,    65537, 131077,
                                            6,     4095,  200003, 11,    70000, 13,    0,      65541, 514,  3};
    Bytes file;
    std::size_t offset = 0;
    for (std::size_t s : sizes) {
        add(file, frame(counting(s, offset)));
        offset += s;
    }

    for (Access access : every_access) {
    SCOPED_TRACE(name_of(access));
    {
        SCOPED_TRACE("whole records");
        Opened r(file, access);
        offset = 0;
        int pattern = 0;
        for (std::size_t s : sizes) {
            SCOPED_TRACE(s);
            ASSERT_TRUE(r->next_record());
            const Bytes want = counting(s, offset);
            std::size_t at = 0;
            // Letters up to a rotating alignment, then fields of rotating width.
            for (int i = 0; i < pattern % 4 && at < s; ++i, ++at) ASSERT_EQ(r->letter(), want[at]);
            for (int w = pattern; at < s; ++w) {
                const std::size_t left = s - at;
                if (w % 3 == 0 && left >= 8) {
                    const double d = r->real8();
                    std::uint64_t u;
                    std::memcpy(&u, &d, 8);
                    ASSERT_EQ(u, le32_at(want, at) | static_cast<std::uint64_t>(le32_at(want, at + 4)) << 32);
                    at += 8;
                } else if (w % 3 == 1 && left >= 4) {
                    ASSERT_EQ(static_cast<std::uint32_t>(r->int32()), le32_at(want, at));
                    at += 4;
                } else if (w % 3 == 2 && left >= 4) {
                    const std::size_t n = std::min<std::size_t>(left / 4, 1 + (at * 31) % 40000);
                    std::vector<float> run(n);
                    r->real4_run(run.data(), static_cast<std::int64_t>(n));
                    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(bits_of(run[i]), le32_at(want, at + 4 * i));
                    at += 4 * n;
                } else {
                    ASSERT_EQ(r->letter(), want[at]);
                    at += 1;
                }
            }
            EXPECT_EQ(failure_of([&] { r->letter(); }, r.path()), results::reason_past_end);
            offset += s;
            ++pattern;
        }
        EXPECT_FALSE(r->next_record());
    }
    {
        SCOPED_TRACE("heads of records");
        Opened r(file, access);
        offset = 0;
        for (std::size_t s : sizes) {
            SCOPED_TRACE(s);
            ASSERT_TRUE(r->next_record());
            const Bytes want = counting(s, offset);
            if (s >= 4) {
                EXPECT_EQ(static_cast<std::uint32_t>(r->int32()), le32_at(want, 0));
            }
            if (s >= 8) {
                r->skip(3);
                EXPECT_EQ(r->letter(), want[7]);
            }
            offset += s;
            r->end_record();
        }
        EXPECT_FALSE(r->next_record());
    }
    }
}

// ---------------------------------------------------------------------------
// Damaged files

struct DamageCase {
    const char* name;
    Bytes file;
    // What is done with the file once the first record is started.
    std::function<void(RecordReader&)> read;
    std::string reason;  // outcome of `read`, no_failure when it succeeds
};

TEST(RecordReaderDamage, FieldsOfDamagedRecords) {
    const Bytes twelve = counting(12);
    auto ints = [](int n) { return [n](RecordReader& r) { for (int i = 0; i < n; ++i) r.int32(); }; };
    auto skip = [](std::int64_t n) { return [n](RecordReader& r) { r.skip(n); }; };
    auto run = [](std::int64_t n) {
        return [n](RecordReader& r) {
            std::vector<float> v(static_cast<std::size_t>(n));
            r.real4_run(v.data(), n);
        };
    };
    const Bytes two_pieces = frame_split_at(twelve, {6});
    const std::vector<DamageCase> cases = {
        // Fields beyond the record: the record is short, the file is whole.
        {"int beyond one piece", frame(twelve), ints(4), results::reason_past_end},
        {"real8 half beyond", frame(twelve), [](RecordReader& r) { r.int32(); r.int32(); r.real8(); },
         results::reason_past_end},
        {"skip beyond", frame(twelve), skip(13), results::reason_past_end},
        {"run beyond", frame(twelve), run(4), results::reason_past_end},
        {"skip beyond two pieces", two_pieces, skip(13), results::reason_past_end},
        {"run beyond two pieces", two_pieces, run(4), results::reason_past_end},
        {"skip to the end exactly", two_pieces, skip(12), no_failure},
        {"empty record", frame({}), ints(1), results::reason_past_end},
        {"empty record, skip", frame({}), skip(1), results::reason_past_end},
        {"empty record, empty run", frame({}), [](RecordReader& r) { r.real4_run(nullptr, 0); r.skip(0); },
         no_failure},

        // The file ends inside the payload a field needs.
        {"cut in payload, int", cut(frame(twelve), 6), ints(3), results::reason_structure},
        {"cut in payload, skip", cut(frame(twelve), 6), skip(11), results::reason_structure},
        {"cut in payload, run", cut(frame(twelve), 6), run(3), results::reason_structure},
        {"cut in payload, fields before the cut", cut(frame(twelve), 6), ints(2), no_failure},
        {"cut in payload, skip up to the cut", cut(frame(twelve), 6), skip(10), no_failure},
        {"cut in second piece", cut(two_pieces, 6), ints(3), results::reason_structure},
        {"cut in second piece, skip", cut(two_pieces, 6), skip(12), results::reason_structure},
        // ... after a piece that is not the last, with no next marker at all,
        {"cut after a piece", cut(two_pieces, 14), ints(2), results::reason_structure},
        {"cut after a piece, skip", cut(two_pieces, 14), skip(7), results::reason_structure},
        // ... inside the trailing marker of that piece,
        {"cut in a trailing marker", cut(two_pieces, 16), ints(2), results::reason_structure},
        {"cut in a trailing marker, skip", cut(two_pieces, 16), skip(7), results::reason_structure},
        // ... or inside the next piece's leading marker.
        {"cut in a leading marker (3 bytes)", cut(two_pieces, 11), ints(2), results::reason_corrupt},
        {"cut in a leading marker (1 byte)", cut(two_pieces, 13), skip(7), results::reason_corrupt},
        {"cut in a leading marker, run", cut(two_pieces, 12), run(2), results::reason_corrupt},

        // Leading markers that claim more than the file holds: the bytes that
        // are there can be read, the others fail, and nothing overflows.
        {"INT32_MIN first piece", piece(INT32_MIN, twelve, 0), ints(5), results::reason_structure},
        {"INT32_MIN first piece, all that is there", piece(INT32_MIN, twelve, 0), ints(4), no_failure},
        {"INT32_MIN first piece, skip", piece(INT32_MIN, twelve, 0), skip(1LL << 40), results::reason_structure},
        {"INT32_MIN first piece, run", piece(INT32_MIN, twelve, 0), run(5), results::reason_structure},
        {"INT32_MAX piece, skip", piece(INT32_MAX, twelve, 0), skip(INT32_MAX), results::reason_structure},
        {"INT32_MAX piece, skip all that is there", piece(INT32_MAX, twelve, 0), skip(16), no_failure},
        {"INT32_MAX piece, run", piece(INT32_MAX, twelve, 0), run(5), results::reason_structure},
        {"INT32_MIN second piece", cat({piece(-4, counting(4), -4), piece(INT32_MIN, counting(8), 0)}), ints(5),
         results::reason_structure},
        {"INT32_MIN second piece, skip", cat({piece(-4, counting(4), -4), piece(INT32_MIN, counting(8), 0)}),
         skip(INT32_MAX), results::reason_structure},
        {"INT32_MAX second piece, within", cat({piece(-4, counting(4), -4), piece(INT32_MAX, counting(8), 0)}),
         skip(16), no_failure},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Opened r(c.file);
        ASSERT_TRUE(r->next_record());
        EXPECT_EQ(failure_of([&] { c.read(*r); }, r.path()), c.reason);
    }
}

TEST(RecordReaderDamage, SteppingOverACutRecordMeetsEndOfFileNext) {
    const Bytes twelve = counting(12);
    const Bytes before = frame(Payload().i32(1).bytes());
    struct StepCase {
        const char* name;
        Bytes last;          // the damaged last record
        std::string reason;  // outcome of ending that record
    };
    const std::vector<StepCase> cases = {
        {"payload cut", cut(frame(twelve), 9), no_failure},
        {"trailing marker cut by 1", cut(frame(twelve), 1), no_failure},
        {"trailing marker cut by 3", cut(frame(twelve), 3), no_failure},
        {"trailing marker missing", cut(frame(twelve), 4), no_failure},
        {"later piece's payload cut", cut(frame_split_at(twelve, {4, 8}), 6), no_failure},
        {"later piece's trailing marker cut", cut(frame_split_at(twelve, {4, 8}), 2), no_failure},
        {"last piece missing", cut(frame_split_at(twelve, {4, 8}), 12), no_failure},
        {"first piece's trailing marker cut", cut(frame_split_at(twelve, {4, 8}), 26), no_failure},
        {"INT32_MIN piece", piece(INT32_MIN, twelve, 0), no_failure},
        {"INT32_MAX piece", piece(INT32_MAX, twelve, 0), no_failure},
        {"INT32_MIN later piece", cat({piece(-4, counting(4), -4), piece(INT32_MIN, twelve, 0)}), no_failure},
        // A later piece's leading marker is read, not stepped over: 1 to 3
        // bytes of it are a marker cut short.
        {"second leading marker cut to 1 byte", cut(frame_split_at(twelve, {4, 8}), 23), results::reason_corrupt},
        {"second leading marker cut to 3 bytes", cut(frame_split_at(twelve, {4, 8}), 21), results::reason_corrupt},
        {"third leading marker cut to 2 bytes", cut(frame_split_at(twelve, {4, 8}), 10), results::reason_corrupt},
    };
    for (const StepCase& c : cases) {
        for (std::int64_t used : {0, 2, 4}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(used) + " bytes read");
            Opened r(cat({before, c.last}));
            ASSERT_TRUE(r->next_record());
            EXPECT_EQ(r->int32(), 1);
            ASSERT_TRUE(r->next_record());
            r->skip(used);
            EXPECT_EQ(failure_of([&] { r->end_record(); }, r.path()), c.reason);
            if (c.reason == no_failure) {
                EXPECT_FALSE(r->next_record());
            }
        }
    }
}

TEST(RecordReaderDamage, OneToThreeBytesAfterTheLastRecord) {
    for (std::size_t extra : {1, 2, 3}) {
        SCOPED_TRACE(extra);
        Bytes file = frame(Payload().i32(8).bytes());
        add(file, Bytes(extra, 0));
        Opened r(file);
        ASSERT_TRUE(r->next_record());
        EXPECT_EQ(r->int32(), 8);
        EXPECT_EQ(failure_of([&] { r->next_record(); }, r.path()), results::reason_corrupt);
    }
    {
        SCOPED_TRACE("file of 2 bytes");
        Opened r(Bytes{4, 0});
        EXPECT_EQ(failure_of([&] { r->next_record(); }, r.path()), results::reason_corrupt);
    }
}

// ---------------------------------------------------------------------------
// The reader against a plain reading of the bytes, over generated files

// The kit's plain reading of the same bytes, whole record by whole record,
// behind the record reader's calls: its failures end the reading the same way.
class PlainReader {
public:
    PlainReader(const Bytes& file, std::string name) : r_(file), name_(std::move(name)) {}

    bool next_record() {
        bool eof = false;
        check(r_.start(eof));
        return !eof;
    }
    std::int32_t int32() { return static_cast<std::int32_t>(take_le(4)); }
    float real4() { return std::bit_cast<float>(static_cast<std::uint32_t>(take_le(4))); }
    double real8() { return std::bit_cast<double>(take_le(8)); }
    std::uint8_t letter() { return static_cast<std::uint8_t>(take_le(1)); }
    void real4_run(float* dst, std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) dst[i] = real4();
    }
    void skip(std::int64_t n) { check(r_.take(nullptr, n)); }
    void end_record() { check(r_.end()); }

private:
    void check(const char* reason) {
        if (reason != nullptr) textio::io_failure(reason, unit, name_);
    }
    std::uint64_t take_le(int n) {
        std::uint8_t b[8] = {};
        check(r_.take(b, n));
        std::uint64_t u = 0;
        for (int i = n - 1; i >= 0; --i) u = u << 8 | b[i];
        return u;
    }

    kit::PlainReader r_;
    std::string name_;
};

enum class OpKind { int32, real4, real8, letter, run, skip, end };
struct Op {
    OpKind kind;
    std::int64_t n = 0;
};
using Plan = std::vector<std::vector<Op>>;  // the operations after each next_record

// What a reading did: one line per operation. With `copy`, runs of reals are
// copied and bytes to skip are read one by one, and their values are logged;
// without it, both are skipped and only their lengths are logged.
template <class Reader>
std::vector<std::string> play(Reader& r, const Plan& plan, bool copy) {
    std::vector<std::string> log;
    auto hex = [](std::uint64_t u) {
        std::ostringstream s;
        s << std::hex << u;
        return s.str();
    };
    try {
        for (const auto& ops : plan) {
            if (!r.next_record()) {
                log.push_back("end of file");
                return log;
            }
            log.push_back("record");
            for (const Op& op : ops) {
                switch (op.kind) {
                    case OpKind::int32: log.push_back("i " + std::to_string(r.int32())); break;
                    case OpKind::real4: log.push_back("f " + hex(bits_of(r.real4()))); break;
                    case OpKind::real8: log.push_back("d " + hex(std::bit_cast<std::uint64_t>(r.real8()))); break;
                    case OpKind::letter: log.push_back("a " + std::to_string(r.letter())); break;
                    case OpKind::run:
                        if (copy) {
                            std::vector<float> v(static_cast<std::size_t>(op.n));
                            r.real4_run(v.data(), op.n);
                            std::uint64_t h = 1469598103934665603ULL;
                            for (float x : v) h = (h ^ bits_of(x)) * 1099511628211ULL;
                            log.push_back("run " + std::to_string(op.n) + " " + hex(h));
                        } else {
                            r.skip(4 * op.n);
                            log.push_back("run " + std::to_string(op.n));
                        }
                        break;
                    case OpKind::skip:
                        if (copy) {
                            std::uint64_t h = 1469598103934665603ULL;
                            for (std::int64_t i = 0; i < op.n; ++i) h = (h ^ r.letter()) * 1099511628211ULL;
                            log.push_back("skip " + std::to_string(op.n) + " " + hex(h));
                        } else {
                            r.skip(op.n);
                            log.push_back("skip " + std::to_string(op.n));
                        }
                        break;
                    case OpKind::end: r.end_record(); log.push_back("end"); break;
                }
            }
        }
        log.push_back("plan done");
    } catch (const textio::Ending& e) {
        log.push_back("failure: " + e.reason);
    } catch (const results::ReadFailure& e) {
        log.push_back("failure: " + e.reason);
    }
    return log;
}

// The log without the values of runs and skipped bytes.
std::vector<std::string> shapes(std::vector<std::string> log) {
    for (std::string& line : log) {
        if (line.rfind("run ", 0) == 0 || line.rfind("skip ", 0) == 0) {
            const auto second = line.find(' ', line.find(' ') + 1);
            if (second != std::string::npos) line.resize(second);
        }
    }
    return log;
}

class Generator {
public:
    // `large`: records of up to a few megabytes, longer than a mapped view.
    explicit Generator(std::uint64_t seed, bool large = false) : rng_(seed), large_(large) {}

    std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : rng_() % n; }
    bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }

    std::size_t record_size() {
        if (large_ && chance(30)) return chance(30) ? (3u << 20) + below(1u << 20) : below(1u << 21) + below(4);
        switch (below(10)) {
            case 0: return 0;
            case 1: case 2: case 3: return below(24);
            case 4: case 5: return 490 + below(50);
            case 6: return below(4000);
            case 7: return 16370 + below(30);
            case 8: return 65500 + below(80);
            default: return below(150000);
        }
    }

    // A file of records and a plan of reads that mostly fits them.
    std::pair<Bytes, Plan> file_and_plan() {
        Bytes file;
        Plan plan;
        std::vector<std::size_t> leading;  // offsets of leading markers
        const int records = large_ ? 12 + static_cast<int>(below(12)) : 1 + static_cast<int>(below(7));
        for (int k = 0; k < records; ++k) {
            const std::size_t size = record_size();
            Bytes payload(size);
            for (auto& b : payload) b = static_cast<std::uint8_t>(rng_());
            std::vector<std::size_t> cuts;
            if (size > 1 && chance(40)) {
                const std::size_t n = 1 + below(std::min<std::size_t>(size - 1, chance(20) ? 60 : 5));
                std::vector<bool> at(size, false);
                for (std::size_t i = 0; i < n; ++i) at[1 + below(size - 1)] = true;
                for (std::size_t c = 1; c < size; ++c)
                    if (at[c]) cuts.push_back(c);
            }
            std::size_t start = 0;
            cuts.push_back(size);
            for (std::size_t i = 0; i < cuts.size(); ++i) {
                const auto len = static_cast<std::int32_t>(cuts[i] - start);
                const bool last = i + 1 == cuts.size();
                leading.push_back(file.size());
                const std::int32_t lead = last ? len : -len;
                const std::int32_t trail = chance(85) ? lead : static_cast<std::int32_t>(rng_());
                add(file, piece(lead, Bytes(payload.begin() + static_cast<std::ptrdiff_t>(start),
                                            payload.begin() + static_cast<std::ptrdiff_t>(cuts[i])),
                                trail));
                start = cuts[i];
            }
            plan.push_back(ops_for(size));
        }
        for (int k = 0; k < 2; ++k) plan.push_back(ops_for(below(30)));
        damage(file, leading);
        return {file, plan};
    }

private:
    std::vector<Op> ops_for(std::size_t size) {
        std::vector<Op> ops;
        auto left = static_cast<std::int64_t>(size);
        const int count = static_cast<int>(below(7));
        for (int i = 0; i < count; ++i) {
            const bool overshoot = chance(8);
            switch (below(6)) {
                case 0: ops.push_back({OpKind::int32}); left -= 4; break;
                case 1: ops.push_back({OpKind::real4}); left -= 4; break;
                case 2: ops.push_back({OpKind::real8}); left -= 8; break;
                case 3: ops.push_back({OpKind::letter}); left -= 1; break;
                case 4: {
                    const std::int64_t fit = std::max<std::int64_t>(left, 0) / 4;
                    const std::int64_t n = overshoot ? fit + 1 + static_cast<std::int64_t>(below(3))
                                                     : static_cast<std::int64_t>(below(static_cast<std::uint64_t>(fit) + 1));
                    ops.push_back({OpKind::run, n});
                    left -= 4 * n;
                    break;
                }
                default: {
                    const std::int64_t fit = std::max<std::int64_t>(left, 0);
                    const std::int64_t n = overshoot ? fit + 1 + static_cast<std::int64_t>(below(5))
                                                     : static_cast<std::int64_t>(below(static_cast<std::uint64_t>(fit) + 1));
                    ops.push_back({OpKind::skip, n});
                    left -= n;
                    break;
                }
            }
        }
        if (chance(50)) ops.push_back({OpKind::end});
        return ops;
    }

    void damage(Bytes& file, const std::vector<std::size_t>& leading) {
        switch (below(8)) {
            case 0: case 1: case 2: break;  // intact
            case 3: {  // cut anywhere, mostly near the end
                const std::size_t keep = chance(50) ? below(file.size() + 1)
                                                    : file.size() - below(std::min<std::size_t>(file.size(), 40) + 1);
                file.resize(keep);
                break;
            }
            case 4: {  // cut inside or just after a leading marker
                const std::size_t at = leading[below(leading.size())];
                file.resize(std::min(file.size(), at + below(9)));
                break;
            }
            case 5: {  // 1 to 3 stray bytes at the end
                const std::size_t n = 1 + below(3);
                for (std::size_t i = 0; i < n; ++i) file.push_back(static_cast<std::uint8_t>(rng_()));
                break;
            }
            default: {  // a leading marker replaced
                const std::size_t at = leading[below(leading.size())];
                static const std::int32_t values[] = {INT32_MIN, INT32_MAX, INT32_MIN + 1, -1, 0, 1, 3, 1 << 20};
                std::int32_t v = values[below(std::size(values))];
                if (chance(30)) v = static_cast<std::int32_t>(rng_());
                const Bytes m = Payload().i32(v).bytes();
                std::copy(m.begin(), m.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            }
        }
    }

    std::mt19937_64 rng_;
    bool large_;
};

// One file read every way, each compared with the plain reading: copying or
// skipping, in each way of reading and as the rule chooses.
std::string read_every_way(const Bytes& file, const Plan& plan) {
    PlainReader plain_copy(file, "");
    PlainReader plain_skip(file, "");
    const auto expected_copy = play(plain_copy, plan, true);
    const auto expected_skip = play(plain_skip, plan, false);
    for (const Way& way : every_way()) {
        SCOPED_TRACE(way.name);
        std::vector<std::string> copied, skipped;
        {
            Opened r(file, way.access, way.story);
            copied = play(*r, plan, true);
        }
        {
            Opened r(file, way.access, way.story);
            skipped = play(*r, plan, false);
        }
        EXPECT_EQ(copied, expected_copy);
        EXPECT_EQ(skipped, expected_skip);
    }
    EXPECT_EQ(shapes(expected_copy), shapes(expected_skip));
    return expected_copy.back();
}

TEST(RecordReaderDifferential, CopyingAndSkippingAgreeWithAPlainReading) {
    Generator gen(20240611);
    std::map<std::string, int> outcomes;
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE("file " + std::to_string(i));
        const auto [file, plan] = gen.file_and_plan();
        ++outcomes[read_every_way(file, plan)];
        if (::testing::Test::HasFailure()) return;
    }
    // The generated files reach every outcome (each plan asks for more
    // records than its file holds, so none ends without one of these).
    EXPECT_GT(outcomes["end of file"], 0);
    for (const char* reason : {results::reason_corrupt, results::reason_past_end, results::reason_structure})
        EXPECT_GT(outcomes[std::string("failure: ") + reason], 0) << reason;
}

TEST(RecordReaderDifferential, LargeFilesAcrossViewBorders) {
    // Files of tens of megabytes: records and fields straddle the borders of
    // the mapped views, and some records are longer than a view.
    Generator gen(20261212, true);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("file " + std::to_string(i));
        const auto [file, plan] = gen.file_and_plan();
        read_every_way(file, plan);
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace

namespace {

TEST(RecordReaderViews, FieldsAndHeadsAcrossViewBorders) {
    // Views start on 2 MiB boundaries and span two of them. In one long
    // record, fields of every width straddle every border; then short records
    // are laid so that their leading markers straddle the following borders.
    constexpr std::size_t mib2 = std::size_t{1} << 21;
    const std::size_t long_payload = 5 * mib2 + 100;
    Bytes file = frame(counting(long_payload));
    std::vector<Op> long_ops = {{OpKind::int32}};
    std::size_t at = 4 + 4;  // file offset of the next byte of the payload
    auto skip_to = [&](std::size_t offset) {
        long_ops.push_back({OpKind::skip, static_cast<std::int64_t>(offset - at)});
        at = offset;
    };
    for (std::size_t k = 1; k <= 5; ++k) {
        const std::size_t border = k * mib2;
        switch (k % 3) {
            case 0: skip_to(border - 1 - k % 3); long_ops.push_back({OpKind::real8}); at += 8; break;
            case 1: skip_to(border - 3); long_ops.push_back({OpKind::int32}); at += 4; break;
            default: skip_to(border - 40); long_ops.push_back({OpKind::run, 25}); at += 100; break;
        }
    }
    Plan plan = {long_ops};
    for (std::size_t k = 6; k <= 9; ++k) {
        // Pad up to a marker that begins 1 to 3 bytes before the border.
        const std::size_t target = k * mib2 - (k % 3 + 1);
        const std::size_t pad = target - file.size() - 8;
        add(file, frame(counting(pad, file.size())));
        plan.push_back({{OpKind::end}});
        add(file, frame(counting(20, k)));
        plan.push_back({{OpKind::int32}, {OpKind::real8}, {OpKind::letter}});
    }
    plan.push_back({});
    EXPECT_EQ(read_every_way(file, plan), "end of file");
}

TEST(RecordReaderViews, FileCutWhileBeingReadEndsInAReport) {
    // Another process cuts the file to a page boundary after its first bytes
    // were read through a view: the pages gone from under the view are
    // reported like any file that ends early, not as a crash.
    constexpr std::size_t record_bytes = 100000;
    Bytes file;
    for (int k = 0; k < 40; ++k) add(file, frame(counting(record_bytes, k)));
    for (const Way& way : every_way()) {
        SCOPED_TRACE(way.name);
        Opened r(file, way.access, way.story);
        ASSERT_TRUE(r->next_record());
        EXPECT_EQ(static_cast<std::uint32_t>(r->int32()), le32_at(counting(8, 0), 0));
        // Inside the last 4000 bytes of the twentieth record.
        const std::size_t cut = 488 * 4096;
        ASSERT_GT(cut, 19 * (record_bytes + 8) + 8 + record_bytes - 4000);
        std::filesystem::resize_file(r.path(), cut);
        const std::string outcome = failure_of(
            [&] {
                for (int k = 1; k < 40; ++k) {
                    ASSERT_TRUE(r->next_record());
                    EXPECT_EQ(static_cast<std::uint32_t>(r->int32()), le32_at(counting(8, k), 0));
                    r->skip(record_bytes - 4 - 4000);
                    float tail[1000];
                    r->real4_run(tail, 1000);
                    EXPECT_EQ(bits_of(tail[999]), le32_at(counting(record_bytes, k), record_bytes - 4));
                }
            },
            r.path());
        EXPECT_EQ(outcome, results::reason_structure);
    }
}

}  // namespace

namespace {

TEST(RecordReaderViews, FileCutInsideAPageFurtherOnEndsAsWhenRead) {
    // The file is cut a few bytes before a record head, inside one page,
    // while an earlier part is being read. A view of that page would show
    // zeros past the cut; the reader sees the file's new end instead, as reads do.
    constexpr std::size_t payload = 100000;
    constexpr std::size_t span = payload + 8;
    constexpr int records = 100;  // 10 MB
    Bytes file;
    for (int k = 0; k < records; ++k) add(file, frame(counting(payload, static_cast<std::size_t>(k))));
    // The first head past 7 MB that is at least 10 bytes into its page.
    std::size_t cut_head = 0;
    for (int k = 1; k < records && cut_head == 0; ++k) {
        const std::size_t head = static_cast<std::size_t>(k) * span;
        if (head > (std::size_t{7} << 20) && head % 4096 >= 10) cut_head = head;
    }
    ASSERT_GT(cut_head, 0u);
    std::vector<std::string> outcomes;
    for (const Way& way : every_way()) {
        SCOPED_TRACE(way.name);
        Opened r(file, way.access, way.story);
        ASSERT_TRUE(r->next_record());
        r->int32();
        std::filesystem::resize_file(r.path(), cut_head - 10);
        int read = 1;
        const std::string outcome = failure_of(
            [&] {
                while (r->next_record()) {
                    r->int32();
                    ++read;
                }
            },
            r.path());
        outcomes.push_back(outcome + " after " + std::to_string(read) + " records");
    }
    for (const std::string& outcome : outcomes) {
        EXPECT_EQ(outcome, no_failure + " after " + std::to_string(cut_head / span) + " records");
    }
}

}  // namespace

namespace {

TEST(RecordReaderViews, FileGrownWhileReadIsReadToItsNewEnd) {
    // A run still going on: the file holds 100 records of 60 kB when it is
    // opened and 300 once the first 50 have been read. Every way reads the
    // records written since, from views of the file as it was opened and
    // past them.
    constexpr std::size_t payload = 60000;
    Bytes file;
    for (int k = 0; k < 300; ++k) add(file, frame(counting(payload, static_cast<std::size_t>(k))));
    const std::size_t opened_with = 100 * (payload + 8);
    for (const Way& way : every_way()) {
        SCOPED_TRACE(way.name);
        Opened r(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(opened_with)), way.access, way.story);
        const std::string outcome = failure_of(
            [&] {
                for (int k = 0; k < 300; ++k) {
                    SCOPED_TRACE(k);
                    if (k == 50) {
                        std::ofstream out(r.path(), std::ios::binary | std::ios::app);
                        out.write(reinterpret_cast<const char*>(file.data()) + opened_with,
                                  static_cast<std::streamsize>(file.size() - opened_with));
                    }
                    ASSERT_TRUE(r->next_record());
                    EXPECT_EQ(static_cast<std::uint32_t>(r->int32()), le32_at(counting(4, static_cast<std::size_t>(k)), 0));
                    r->skip(4 * 7000 - 4);
                    EXPECT_EQ(bits_of(r->real4()), le32_at(counting(payload, static_cast<std::size_t>(k)), 4 * 7000));
                }
                EXPECT_FALSE(r->next_record());
            },
            r.path());
        EXPECT_EQ(outcome, no_failure);
    }
}

}  // namespace

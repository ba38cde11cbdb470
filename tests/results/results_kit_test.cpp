// The results-file kit that the other tests, the fuzz targets and the
// generators build their files with: the layout it writes, byte for byte on a
// small network, and its plain reading of what it wrote, whole or damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "results_kit/plain_reader.hpp"
#include "results_kit/writer.hpp"

namespace {

using kit::Bytes;

// The leading marker of each record written in one piece, checked against
// its trailing marker.
std::vector<std::int32_t> markers(const Bytes& file) {
    std::vector<std::int32_t> lengths;
    std::size_t at = 0;
    while (at + 4 <= file.size()) {
        std::int32_t lead = 0;
        std::int32_t trail = 0;
        std::memcpy(&lead, &file[at], 4);
        const auto len = static_cast<std::size_t>(lead < 0 ? -lead : lead);
        std::memcpy(&trail, &file[at + 4 + len], 4);
        EXPECT_EQ(trail, lead) << "record at " << at;
        lengths.push_back(lead);
        at += 8 + len;
    }
    EXPECT_EQ(at, file.size());
    return lengths;
}

kit::Network two_reaches(std::int32_t kbl) {
    kit::Network net;
    net.kbl = kbl;
    net.ibu = {2, 1};
    net.bounds = {{1, 3}, {4, 5}};
    net.xl = {0.0f, 100.0f, 200.0f, 1000.0f, 1500.0f};
    return net;
}

TEST(ResultsKitWriter, LayoutOfASmallNetwork) {
    // Two reaches, five sections in blocks of three: two records each of
    // Pks, of geometry and of section integers.
    for (std::int32_t kbl : {3, -3}) {
        SCOPED_TRACE(kbl);
        kit::ResultsImage f(two_reaches(kbl));
        const std::uint8_t k = kbl < 0 ? 0xFD : 0x03;
        const std::uint8_t s = kbl < 0 ? 0xFF : 0x00;
        EXPECT_EQ(Bytes(f.bytes().begin(), f.bytes().begin() + 20),
                  (Bytes{12, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, k, s, s, s, 12, 0, 0, 0}));
        EXPECT_EQ(markers(f.bytes()), (std::vector<std::int32_t>{12, 8, 16, 12, 8, 4, 36, 24, 12, 8}));
        ASSERT_EQ(f.bytes().size(), 220u);
        EXPECT_EQ(f.long_t(), kbl < 0);

        f.record(3600.0, 'Q', {1.0f, -2.0f});
        const Bytes record(f.bytes().begin() + 220, f.bytes().end());
        if (kbl < 0) {
            EXPECT_EQ(record, (Bytes{21, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0xAC, 0x40, 'Q',
                                     0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 21, 0, 0, 0}));
        } else {
            EXPECT_EQ(record, (Bytes{17, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0x61, 0x45, 'Q',
                                     0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 17, 0, 0, 0}));
        }
    }
}

TEST(ResultsKitWriter, PiecesOfARecord) {
    const Bytes ab = {'a', 'b', 'c'};
    EXPECT_EQ(kit::frame(ab, 2), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 'a', 0xFF, 0xFF, 0xFF, 0xFF,  //
                                        2, 0, 0, 0, 'b', 'c', 2, 0, 0, 0}));
    // More pieces than bytes: one byte each; an empty payload: one empty piece.
    EXPECT_EQ(markers(kit::frame(ab, 5)), (std::vector<std::int32_t>{-1, -1, 1}));
    EXPECT_EQ(kit::frame({}, 4), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(kit::framed_size(3, 5), 3 + 3 * 8);
    // Cuts are taken as given.
    EXPECT_EQ(markers(kit::frame_split_at(ab, {1, 1})), (std::vector<std::int32_t>{-1, 0, 2}));
}

TEST(ResultsKitPlainReader, ReadsBackWhatTheWriterWrote) {
    kit::ResultsImage f(two_reaches(-3));
    const std::vector<float> y = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    struct Written {
        kit::RecordOptions opt;
        int pieces;
    };
    const std::vector<Written> written = {
        {{}, 1},
        {{.pieces = 3}, 3},
        {{.cuts = {2, 6}}, 3},  // the count and the date across pieces
        {{.extra = 3, .npts = 9}, 1},
    };
    for (const Written& w : written) f.record(7200.0, 'Z', y, w.opt);
    f.raw({0, 0});  // stray bytes after the last record

    kit::PlainReader r(f.bytes());
    kit::WholeRecord rec;
    bool eof = false;
    for (int header_record = 0; header_record < 10; ++header_record) {
        ASSERT_EQ(r.read(rec, eof), nullptr);
        ASSERT_FALSE(eof);
    }
    for (const Written& w : written) {
        ASSERT_EQ(r.read(rec, eof), nullptr);
        kit::Payload want;
        kit::time_payload(want, true, 7200.0, 'Z', y, w.opt);
        EXPECT_EQ(rec.payload, want.bytes());
        EXPECT_EQ(rec.pieces, w.pieces);
        EXPECT_STREQ(rec.beyond, kit::reason_past_end);
        EXPECT_EQ(rec.stepping_over, nullptr);
    }
    EXPECT_STREQ(r.read(rec, eof), kit::reason_corrupt);
}

TEST(ResultsKitPlainReader, FileCutInsideARecord) {
    // Cut inside the last piece's payload, inside a later piece's leading
    // marker, and where a later piece should begin.
    kit::ResultsImage whole;
    whole.record(60.0, 'V', {1.0f, 2.0f}, {.cuts = {5}});  // pieces of 5 and 12 bytes
    struct Case {
        std::size_t cut;
        std::size_t bytes_left;
        const char* beyond;
        const char* stepping_over;
    };
    const Case cases[] = {
        {6, 15, kit::reason_structure, nullptr},             // 10 of the second piece's 12 bytes left
        {18, 5, kit::reason_corrupt, kit::reason_corrupt},   // 2 bytes of its leading marker left
        {20, 5, kit::reason_structure, nullptr},             // nothing after the first piece
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cut);
        kit::ResultsImage f = whole;
        f.cut(c.cut);
        kit::PlainReader r(f.bytes());
        kit::WholeRecord rec;
        bool eof = false;
        ASSERT_EQ(r.read(rec, eof), nullptr);
        EXPECT_EQ(rec.payload.size(), c.bytes_left);
        EXPECT_STREQ(rec.beyond, c.beyond);
        // The reasons are compared as texts: the same literal may have several
        // addresses in one program.
        EXPECT_EQ(rec.stepping_over == nullptr, c.stepping_over == nullptr);
        if (rec.stepping_over != nullptr && c.stepping_over != nullptr) {
            EXPECT_STREQ(rec.stepping_over, c.stepping_over);
        }
        if (c.stepping_over == nullptr) {
            EXPECT_EQ(r.read(rec, eof), nullptr);
            EXPECT_TRUE(eof);
        }
    }
}

}  // namespace

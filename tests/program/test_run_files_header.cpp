// The results file header as the whole program reads it: the report lines,
// records in pieces, the three kinds of damage, and the headers that are refused.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/endings_assertions.hpp"
#include "support/fixtures.hpp"
#include "support/networks.hpp"

using namespace fixture;
using namespace endings;

namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }

std::string end_of_header(const std::string& name) {
    // The name is padded with blanks to 32 characters, so "run.bin" (7 characters) is followed by
    // 25 blanks, and a name of exactly 32 characters gets no padding before the line end.
    return " fin de la lecture de l'entete de " + name + blanks(32 - name.size()) + "\r\n";
}

// The console text that comes before the header report in every run here: the program title, then
// the two prompts, which have no line end after them.
const std::string dialogue_out = " Programme Rivo6_Rododori \r\n"
                                 " Nom de base des fichiers de resultats : "
                                 " Type de la courbe a rododori : ";

// Reach 1: sections 1-3 at Pk 0, 100, 200; reach 2: sections 4-5 at Pk 1000, 1500.
Network usual_network(std::int32_t kbl = 3) { return two_reaches(kbl, {1000.0f, 1500.0f}); }

// The dimensions record is the first 20 bytes: marker, ibmax, ismax, kbl, marker.
Bytes with_dimensions(Bytes b, std::int32_t ibmax, std::int32_t ismax, std::int32_t kbl) {
    // Bytes 0 to 3 hold the leading marker, so ibmax, ismax and kbl sit at 4, 8 and 12. Both
    // markers are left as they were, so the record stays a well-framed 12-byte payload and only
    // its values change; the values are copied in host byte order.
    std::memcpy(&b[4], &ibmax, 4);
    std::memcpy(&b[8], &ismax, 4);
    std::memcpy(&b[12], &kbl, 4);
    return b;
}

// The header of `net` with the payload of every record framed anew by `framing`.
Bytes reframed_header(const Network& net, const std::function<Bytes(const Bytes&)>& framing) {
    // Each record of the header is a 4-byte length n, then n payload bytes, then a 4-byte trailing
    // marker, so the next record starts 8 + n bytes later; the dimensions record (n = 12) takes 20
    // bytes.
    const Bytes whole = header(net);
    Bytes out;
    std::size_t at = 0;
    while (at < whole.size()) {
        std::int32_t n;
        std::memcpy(&n, &whole[at], 4);
        const Bytes payload(whole.begin() + static_cast<std::ptrdiff_t>(at + 4),
                            whole.begin() + static_cast<std::ptrdiff_t>(at + 4 + static_cast<std::size_t>(n)));
        // Only the payload is handed to the framing; the old markers are dropped and the framing
        // writes its own.
        const Bytes framed = framing(payload);
        out.insert(out.end(), framed.begin(), framed.end());
        // The trailing marker is never read here: the step uses the leading length alone.
        at += 8 + static_cast<std::size_t>(n);
    }
    return out;
}

// Pieces cut at the given offsets, those that fall inside the payload.
std::function<Bytes(const Bytes&)> in_pieces(std::vector<std::size_t> cuts) {
    // Cuts at 0 or at or past the payload size are dropped, so one list of cuts fits records of
    // any length. For example, {1, 2, 6} on an 8-byte payload gives pieces of 1, 1, 4 and 2 bytes,
    // and on a 4-byte payload it keeps only {1, 2}.
    return [cuts](const Bytes& payload) {
        std::vector<std::size_t> inside;
        for (std::size_t c : cuts)
            if (c > 0 && c < payload.size()) inside.push_back(c);
        return frame_split_at(payload, inside);
    };
}

}  // namespace

// Both signs of kbl give the same report, because the block size is written as its absolute value.
TEST(RunFilesHeader, WorkedExampleReportsItsBlocks) {
    for (const std::int32_t kbl : {3, -3}) {
        SCOPED_TRACE(kbl);
        TempDir dir;
        const Network net = usual_network(kbl);
        // 220 bytes is the whole framed header of the two-reach network; the later offset
        // arithmetic in these tests depends on this layout.
        ASSERT_EQ(header(net).size(), 220u);
        write_run(dir, ResultsImage(net), "run", "run.BIN");
        // The answers are the base name "run" and the curve code "z", which the program does not
        // know. The run therefore stops just after the header has been read, which is the part
        // reported here.
        const RunResult r = run_program(dir.path(), "run\nz\n");
        // The results file name keeps the case it was written with ("run.BIN") in the report line.
        EXPECT_TRUE(is_unknown_code_end(r, "Z  "));
        // The block size is reported without its sign.
        EXPECT_EQ(r.out, dialogue_out +
                             " " + blanks(10) + "2 " + blanks(10) + "5 " + blanks(10) + "3\r\n" +
                             " " + blanks(10) + "1 " + blanks(10) + "3\r\n" +
                             " " + blanks(10) + "4 " + blanks(10) + "5\r\n" +
                             " fin de la lecture de l'entete de run.BIN" + blanks(25) + "\r\n" +
                             " Fin ecriture de run.res" + blanks(25) + "\r\n");
    }
}

// Blocks run from section 1 in steps of |kbl|, and the last block ends at ismax. Four sections
// with kbl 3 give 1-3 and 4-4; kbl -1 gives one block per section; kbl 100 gives the single block
// 1-3. With no section, no block line follows the dimensions line.
TEST(RunFilesHeader, BlocksFollowTheNumberOfSections) {
    struct Case {
        std::vector<std::vector<float>> reaches;
        std::int32_t kbl;
        std::string report;
    };
    const std::vector<Case> cases = {
        // No section: no block record.
        {{}, 3, "           0           0           3\r\n"},
        // One full block.
        {{{0, 1, 2}}, 3,
         "           1           3           3\r\n"
         "           1           3\r\n"},
        // A last block of one section.
        {{{0, 1, 2, 3}}, 3,
         "           1           4           3\r\n"
         "           1           3\r\n"
         "           4           4\r\n"},
        {{{0, 1, 2, 3}}, -1,
         "           1           4           1\r\n"
         "           1           1\r\n"
         "           2           2\r\n"
         "           3           3\r\n"
         "           4           4\r\n"},
        {{{0, 1}, {2}}, 100,
         "           2           3         100\r\n"
         "           1           3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        TempDir dir;
        // The chain helper lays the reaches end to end, so their section numbers run on from one
        // reach to the next.
        write_run(dir, ResultsImage(chain(c.reaches, c.kbl)));
        const RunResult r = run_program(dir.path(), "run\nz\n");
        EXPECT_TRUE(is_unknown_code_end(r, "Z  "));
        EXPECT_EQ(r.out, dialogue_out + c.report + end_of_header("run.bin") + " Fin ecriture de run.res" + blanks(25) +
                             "\r\n");
    }
}

// At 32 characters the padding in end_of_header is zero, so the line ends right after the name.
TEST(RunFilesHeader, ResultsNameOfThirtyTwoCharactersIsEchoedWhole) {
    TempDir dir;
    const std::string name = "abcdefghijklmnopqrstuvwxyz012345";
    ASSERT_EQ(name.size(), 32u);
    write_run(dir, ResultsImage(usual_network()), "run", name);
    const RunResult r = run_program(dir.path(), "run\nz\n");
    EXPECT_TRUE(is_unknown_code_end(r, "Z  "));
    EXPECT_NE(r.out.find(" fin de la lecture de l'entete de " + name + "\r\n"), std::string::npos) << r.out;
}

// Each framing must give the same console output and the same table as the plainly framed header.
// The tail of two Q records is appended unchanged to both files.
TEST(RunFilesHeader, OtherFramingsReadLikeWholeRecords) {
    struct Case {
        std::string what;
        std::function<Bytes(const Bytes&)> framing;
    };
    const std::vector<Case> cases = {
        {"pieces of whole fields", in_pieces({4})},
        // Fields across piece boundaries, and a piece of a single byte.
        {"fields across pieces", in_pieces({1, 2, 6})},
        {"extra payload bytes",
         [](Bytes p) {
             // Five bytes past the last field of every record: the reader must step over what it
             // does not read.
             p.insert(p.end(), {0xAB, 0xCD, 0xEF, 0x01, 0x23});
             return frame(p);
         }},
        {"trailing markers of other values",
         [](const Bytes& p) {
             Bytes f = frame(p);
             // The trailing marker's first and last bytes are changed, so it no longer equals the
             // leading length; the reader must not compare the two.
             f[f.size() - 4] = 0xEF;
             f[f.size() - 1] = 0x80;
             return f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir whole, other;
        ResultsImage tail;
        tail.record(0.0, 'Q', {1, 2, 3, 10, 11}).record(3600.0, 'Q', {1, 2, 3, 20, 21});
        ResultsImage one(usual_network());
        one.raw(tail.bytes());
        ResultsImage reframed;
        reframed.raw(reframed_header(usual_network(), c.framing)).raw(tail.bytes());
        // If the framing left the bytes unchanged, the comparisons below would prove nothing.
        ASSERT_NE(reframed.bytes(), one.bytes());
        write_run(whole, one);
        write_run(other, reframed);
        // Reach 2, Pk 1600: of its sections at Pk 1000 and 1500, the one at 1500 is chosen, which
        // the later check on the table shows.
        const RunResult a = run_program(whole.path(), "run\nqdt\n2\n1600\n0 1\n");
        const RunResult b = run_program(other.path(), "run\nqdt\n2\n1600\n0 1\n");
        EXPECT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(b.out, a.out);
        EXPECT_EQ(read_file(other / "run.res"), read_file(whole / "run.res"));
        EXPECT_NE(read_file(other / "run.res").find("* Pk =   1500.000\r\n"), std::string::npos);
    }
}

TEST(RunFilesHeader, ReachNumberGoesThroughTheReachOrder) {
    // Reach 1 is stored at position 2 (sections 4-5), reach 2 at position 1 (sections 1-3).
    Network net = usual_network();
    // ibu maps each reach number to a storage position, so reach 1 now names sections 4 and 5.
    net.ibu = {2, 1};
    ResultsImage results(net);
    results.record(0.0, 'Z', {1, 2, 3, 4, 5});
    struct Case {
        std::string input;
        std::string table;
    };
    const std::vector<Case> cases = {
        {"run\nzdt\n1\n0\n0 1\n",
         "* numero du bief:   1 Pk :      0.00\r\n*  Date      Cotes   \r\n* Pk =   1000.000\r\n"
         "   0.0000000000000000        4.0000000000000000     \r\n"},
        {"run\nzdx\n1\n0\n",
         "* numero du bief :   1   date (heures):      0.0000\r\n*   Pk         Cotes   \r\n"
         "   1000.00000       4.00000000    \r\n"
         "   1500.00000       5.00000000    \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        TempDir dir;
        write_run(dir, results);
        write_final_state(dir, 1440.0);
        const RunResult r = run_program(dir.path(), c.input);
        EXPECT_TRUE(is_normal_end(r));
        EXPECT_EQ(read_file(dir / "run.res"), c.table);
    }
}

// The cases are an empty file, the dimensions record alone, and the full header less its last 16
// bytes. Each one ends as an end of file on unit 10, before any report line or table is written.
TEST(RunFilesHeader, HeaderThatEndsEarlyIsAnEndOfFileOnUnit10) {
    const Bytes full = header(usual_network());
    const Bytes dimensions(full.begin(), full.begin() + 20);
    for (const Bytes& b : {Bytes{}, dimensions, Bytes(full.begin(), full.end() - 16)}) {
        SCOPED_TRACE(b.size());
        TempDir dir;
        write_run(dir, ResultsImage().raw(b));
        const RunResult r = run_program(dir.path(), "run\nzdt\n1\n0\n0 1\n");
        EXPECT_TRUE(is_failure_report(r, 10, "run.bin", "End of file"));
        EXPECT_EQ(r.out.find("fin de la lecture"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(dir / "run.res"));
    }
}

TEST(RunFilesHeader, DamagedHeaderGivesItsReason) {
    const Bytes full = header(usual_network());
    struct Case {
        std::string what;
        Bytes bytes;
        std::string reason;
    };
    std::vector<Case> cases;
    // Two bytes of the zmin record's leading marker (header: 12, 8, 16, 12, 8 payloads before it).
    const std::size_t zmin_at = 20 + 16 + 24 + 20 + 16;
    cases.push_back({"cut in a marker", Bytes(full.begin(), full.begin() + zmin_at + 2),
                     "Corrupt unformatted sequential file"});
    // 96 - 10 = 86 falls inside the previous record's 8-byte payload (bytes 84 to 91), not in a
    // marker.
    cases.push_back({"cut in a payload", Bytes(full.begin(), full.begin() + zmin_at - 10),
                     "Unformatted file structure has been corrupted"});
    // A dimensions record of two integers only.
    Bytes short_dims = frame(Payload().i32(2).i32(5).bytes());
    short_dims.insert(short_dims.end(), full.begin() + 20, full.end());
    cases.push_back({"record shorter than its fields", short_dims, "I/O past end of record on unformatted file"});
    // A reach order record holding one entry of two; its last piece is short too.
    Bytes short_order(full.begin(), full.begin() + 20);
    // The one 4-byte entry is split into two 2-byte pieces. The rest of the header resumes at byte
    // 36 (20 + 16), after the original reach order record.
    const Bytes order = frame_split_at(Payload().i32(1).bytes(), {2});
    short_order.insert(short_order.end(), order.begin(), order.end());
    short_order.insert(short_order.end(), full.begin() + 36, full.end());
    cases.push_back({"short record in pieces", short_order, "I/O past end of record on unformatted file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_run(dir, ResultsImage().raw(c.bytes));
        const RunResult r = run_program(dir.path(), "run\nz\n");
        EXPECT_TRUE(is_failure_report(r, 10, "run.bin", c.reason));
        EXPECT_EQ(r.out.find("fin de la lecture"), std::string::npos);
    }
}

// The cases go past the table sizes that HeadersAtTheCapacitiesAreRead shows are accepted: 150
// reaches and 15001 sections. They also include a kbl of 0 or INT_MIN, and reach order entries or
// section bounds outside 1 to ibmax or 1 to ismax.
TEST(RunFilesHeader, HeadersTheTablesCannotHoldAreRefused) {
    const Bytes usual = header(usual_network());
    struct Case {
        std::string what;
        Bytes bytes;
    };
    std::vector<Case> cases = {
        {"kbl 0", with_dimensions(usual, 2, 5, 0)},
        {"kbl -2147483648", with_dimensions(usual, 2, 5, INT_MIN)},
        {"ibmax 151", header(chain(std::vector<std::vector<float>>(151, std::vector<float>{0.0f})))},
        {"ismax 15002", with_dimensions(usual, 2, 15002, 3)},
    };
    // The dimensions stay those of the usual network (2 reaches, 5 sections); only the reach order
    // and the bounds records change.
    auto with_reaches = [](std::vector<std::int32_t> ibu, std::vector<std::pair<std::int32_t, std::int32_t>> bounds) {
        Network net = usual_network();
        net.ibu = std::move(ibu);
        net.bounds = std::move(bounds);
        return header(net);
    };
    cases.push_back({"ibu 0", with_reaches({1, 0}, {{1, 3}, {4, 5}})});
    cases.push_back({"ibu above ibmax", with_reaches({3, 1}, {{1, 3}, {4, 5}})});
    cases.push_back({"is1 0", with_reaches({1, 2}, {{0, 3}, {4, 5}})});
    cases.push_back({"is2 above ismax", with_reaches({1, 2}, {{1, 3}, {4, 6}})});
    cases.push_back({"is1 above ismax", with_reaches({1, 2}, {{1, 3}, {6, 5}})});
    cases.push_back({"is2 negative", with_reaches({1, 2}, {{1, -3}, {4, 5}})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_run(dir, ResultsImage().raw(c.bytes));
        const RunResult r = run_program(dir.path(), "run\nzdt\n1\n0\n0 1\n");
        // One line naming the results file before the stop line.
        EXPECT_TRUE(is_numeric_stop(r, 20, {"run.bin"}));
        EXPECT_EQ(r.out.find("fin de la lecture"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(dir / "run.res"));
    }
}

TEST(RunFilesHeader, HeadersAtTheCapacitiesAreRead) {
    // 150 reaches of one section each; reach 150 is the last section.
    {
        std::vector<std::vector<float>> reaches;
        // Reach k holds one section at Pk 10k, so reach 150 is at Pk 1500 and its value is element
        // 149 of a record.
        for (int k = 1; k <= 150; ++k) reaches.push_back({10.0f * static_cast<float>(k)});
        TempDir dir;
        ResultsImage results(chain(reaches, 50));
        std::vector<float> values(150, 0.0f);
        values[149] = 7.0f;
        results.record(0.0, 'Z', values);
        write_run(dir, results);
        const RunResult r = run_program(dir.path(), "run\nzdt\n150\n0\n0 1\n");
        EXPECT_TRUE(is_normal_end(r));
        EXPECT_NE(read_file(dir / "run.res").find("* Pk =   1500.000\r\n"), std::string::npos) << read_file(dir / "run.res");
    }
    // 15001 sections in one reach; a Pk nearest to the last one.
    {
        std::vector<float> xl(15001);
        for (std::size_t s = 0; s < xl.size(); ++s) xl[s] = static_cast<float>(s);
        TempDir dir;
        ResultsImage results(chain({xl}, 1000));
        std::vector<float> values(15001, 1.0f);
        values[15000] = 9.0f;
        results.record(0.0, 'Z', values);
        write_run(dir, results);
        // Pk 20000 lies past every section, and the nearest one is the last (Pk 15000, value 9).
        // With kbl 1000, the 15001 sections end in a block of the single section 15001, which is
        // the report line checked.
        const RunResult r = run_program(dir.path(), "run\nzdt\n1\n20000\n0 1\n");
        EXPECT_TRUE(is_normal_end(r));
        EXPECT_NE(r.out.find("       15001       15001\r\n"), std::string::npos);
        const std::string table = read_file(dir / "run.res");
        EXPECT_NE(table.find("* Pk =  15000.000\r\n"), std::string::npos) << table;
        EXPECT_NE(table.find("9.0000000000000000"), std::string::npos) << table;
    }
}

TEST(RunFilesHeader, ReachWithLastSectionBeforeFirstIsAccepted) {
    Network net = usual_network();
    // Reach 2 is given is1 5 and is2 4; the header is still read, and the run ends only at the
    // unknown code.
    net.bounds = {{1, 3}, {5, 4}};
    TempDir dir;
    write_run(dir, ResultsImage(net));
    const RunResult r = run_program(dir.path(), "run\nz\n");
    EXPECT_TRUE(is_unknown_code_end(r, "Z  "));
}

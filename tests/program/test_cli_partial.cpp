// Results files readable only up to a record: cut anywhere in a record (its
// opening marker, its data, its closing marker, between its pieces), or
// followed by bytes that are no record. The command line gives every curve up
// to the last whole record before the unreadable one, says where and why, and
// ends with status 4; the dialogue reads such files as it always has.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/endings_assertions.hpp"
#include "support/fixtures.hpp"

using namespace fixture;
using namespace endings;

namespace {

std::vector<float> five(float base) { return {base + 1, base + 2, base + 3, base + 4, base + 5}; }

// Z and Q every hour from 0 to 2 h (Z of hour h: 10h + 1 ..., Q: 100 + 10h + 1
// ...); the Q record of 2 h is stored in two pieces, its head (count, date,
// letter: 9 bytes) in the first.
struct HourlyRun {
    ResultsImage file;
    std::size_t last_record = 0;  // offset of the Q record of 2 h
};

HourlyRun hourly() {
    HourlyRun run{ResultsImage(chain({{0, 100, 200}, {900, 800}}))};
    for (int h = 0; h <= 2; ++h) {
        const float f = static_cast<float>(h);
        run.file.record(3600.0 * h, 'Z', five(10 * f));
        if (h == 2) run.last_record = run.file.bytes().size();
        run.file.record(3600.0 * h, 'Q', five(100 + 10 * f), {.cuts = {9}});
    }
    return run;
}

// A time record of one more hour, written as the kit's options say.
Bytes extra_record(double t, const ResultsImage::Options& opt) {
    ResultsImage r;
    r.record(t, 'Q', five(0), opt);
    return r.bytes();
}

// The warning of a file unreadable from `offset` on, with the last whole
// record of each variable named.
std::string warning(const std::string& from, const std::string& why, const std::string& lasts) {
    return "rododori : attention : le fichier de resultats run.bin est illisible a partir de l'octet " + from +
           " : " + why + " ; resultats jusqu'au dernier enregistrement entier de chaque variable : " + lasts + "\n";
}

std::string last_line(const std::string& text) {
    if (text.empty()) return "";
    const std::size_t end = text.size() - 1;  // its line end
    const std::size_t start = text.rfind('\n', end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

}  // namespace

TEST(CliPartial, EveryCutAndDamagedTailEndsTheReadablePartWithStatus4) {
    const HourlyRun whole = hourly();
    const std::size_t s = whole.last_record;
    const std::size_t end = whole.file.bytes().size();  // s + 45: 4 + 9 + 4, then 4 + 20 + 4
    const std::string cut_7 = "l'enregistrement de resultats numero 6 est coupe par la fin du fichier (calcul en cours "
                              "ou interrompu)";
    const std::string after_7 = "l'enregistrement de resultats numero 7";
    const std::string at_s = std::to_string(s);
    const std::string at_end = std::to_string(end);
    const auto bytes_of = [](std::size_t n, std::uint8_t b) { return Bytes(n, b); };
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case {
        const char* what;
        std::size_t keep;  // bytes of the whole file kept
        Bytes tail;        // then these
        int status;
        std::string err;       // of series --var Z,Q (and of info, which names the same variables)
        std::string last_row;  // of the series
        std::string q_last;    // the Q of section 3 (the last row) of profile --time last
    };
    const std::string q_cut = "Z a 2 h, Q a 1 h";
    const std::string q_whole = "Z a 2 h, Q a 2 h";
    const std::vector<Case> cases = {
        {"inside the opening marker", s + 2, {}, 4, warning(at_s + " (2 octets suivent)", cut_7, q_cut), "2,21,", "113"},
        {"inside the data", s + 4 + 5, {}, 4, warning(at_s + " (9 octets suivent)", cut_7, q_cut), "2,21,", "113"},
        {"inside the closing marker of a piece", s + 15, {}, 4, warning(at_s + " (15 octets suivent)", cut_7, q_cut),
         "2,21,", "113"},
        {"between the pieces", s + 17, {}, 4, warning(at_s + " (17 octets suivent)", cut_7, q_cut), "2,21,", "113"},
        {"inside the data of the last piece", s + 31, {}, 4, warning(at_s + " (31 octets suivent)", cut_7, q_cut),
         "2,21,", "113"},
        {"inside the last closing marker", end - 1, {}, 4, warning(at_s + " (44 octets suivent)", cut_7, q_cut),
         "2,21,", "113"},
        {"whole", end, {}, 0, "", "2,21,121", "123"},
        {"1 byte after", end, bytes_of(1, 0), 4,
         warning(at_end + " (1 octet suit)", after_7 + " est coupe par la fin du fichier (calcul en cours ou interrompu)",
                 q_whole),
         "2,21,121", "123"},
        {"8 bytes after", end, {16, 0, 0, 0, 1, 2, 3, 4}, 4,
         warning(at_end + " (8 octets suivent)",
                 after_7 + " est coupe par la fin du fichier (calcul en cours ou interrompu)", q_whole),
         "2,21,121", "123"},
        // A piece of nearly 1.4 GB announced, whose count is read as negative.
        {"100 bytes after", end, bytes_of(100, 0xAB), 4,
         warning(at_end + " (100 octets suivent)",
                 "le nombre de valeurs de " + after_7 + " est negatif ou superieur a 15001", q_whole),
         "2,21,121", "123"},
        {"4096 zero bytes after", end, bytes_of(4096, 0), 4,
         warning(at_end + " (4096 octets suivent)", after_7 + " est vide", q_whole), "2,21,121", "123"},
        {"a count above a record's capacity", end, extra_record(3 * 3600.0, {.npts = 15002}), 4,
         warning(at_end + " (37 octets suivent)",
                 "le nombre de valeurs de " + after_7 + " est negatif ou superieur a 15001", q_whole),
         "2,21,121", "123"},
        {"a count past the record's payload", end, extra_record(3 * 3600.0, {.npts = 6}), 4,
         warning(at_end + " (37 octets suivent)", after_7 + " est plus court que ses champs", q_whole), "2,21,121",
         "123"},
        {"a date that is not a number", end, extra_record(static_cast<double>(nan), {}), 4,
         warning(at_end + " (37 octets suivent)", "la date de " + after_7 + " n'est pas un nombre fini", q_whole),
         "2,21,121", "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes(whole.file.bytes().begin(), whole.file.bytes().begin() + static_cast<std::ptrdiff_t>(c.keep));
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        TempDir dir;
        write_run(dir, ResultsImage().raw(bytes));

        const RunResult series = run_program(dir.path(), "", "series run --var Z,Q --at 1:0");
        EXPECT_EQ(series.status, c.status);
        EXPECT_EQ(series.err, c.err);
        EXPECT_EQ(last_line(series.out), c.last_row) << series.out;

        const RunResult info = run_program(dir.path(), "", "info run");
        EXPECT_EQ(info.status, c.status);
        EXPECT_EQ(info.err, c.err);

        // The last record of Q is its last whole one; the warning names Q alone.
        const RunResult last = run_program(dir.path(), "", "profile run --var Q --reach 1 --time last");
        EXPECT_EQ(last.status, c.status);
        EXPECT_EQ(last_line(last.out), "1,3,200," + c.q_last);
        if (c.status == 4) {
            EXPECT_NE(last.err.find("chaque variable : Q a "), std::string::npos) << last.err;
        }

        const RunResult strict = run_program(dir.path(), "", "series run --var Q --at 1:0 --strict");
        EXPECT_EQ(strict.status, c.status == 0 ? 0 : 1);
    }
}

TEST(CliPartial, TheWarningNamesTheLastWholeRecordOfEachVariableAsked) {
    // V is stored at 0 h only; the file is cut in the Q record of 2 h.
    HourlyRun run = hourly();
    Bytes bytes = run.file.bytes();
    bytes.resize(run.last_record + 20);
    ResultsImage head(chain({{0, 100, 200}, {900, 800}}));
    head.record(0.0, 'V', five(50));
    const Bytes v = Bytes(head.bytes().end() - 37, head.bytes().end());
    bytes.insert(bytes.begin() + 220, v.begin(), v.end());  // the V record first
    TempDir dir;
    write_run(dir, ResultsImage().raw(bytes));
    const RunResult r = run_program(dir.path(), "", "series run --var V,Q,Z --at 1:0");
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find("chaque variable : V a 0 h, Q a 1 h, Z a 2 h\n"), std::string::npos) << r.err;
}

TEST(CliPartial, TheDialogueReadsCutAndDamagedFilesAsItAlwaysHas) {
    // A record whose closing marker is cut is stepped over unseen: the table
    // is the whole file's. Bytes after the last record end the run with the
    // failure report of the read that meets them.
    const HourlyRun whole = hourly();
    const std::size_t end = whole.file.bytes().size();
    const std::string answers = "run\nqdt\n1\n0\n0 2\n";
    TempDir whole_dir;
    write_run(whole_dir, whole.file);
    const RunResult expected = run_program(whole_dir.path(), answers);
    ASSERT_TRUE(is_normal_end(expected));
    const std::string table = read_file(whole_dir / "run.res");

    struct Case {
        const char* what;
        std::size_t keep;
        Bytes tail;
        const char* reason;  // of the failure report; none: a normal end with the whole file's table
    };
    const Case cases[] = {
        {"inside the last closing marker", end - 1, {}, nullptr},
        {"at the start of the last closing marker", end - 4, {}, nullptr},
        {"1 byte after", end, Bytes(1, 0), "Corrupt unformatted sequential file"},
        {"4096 zero bytes after", end, Bytes(4096, 0), "I/O past end of record on unformatted file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes(whole.file.bytes().begin(), whole.file.bytes().begin() + static_cast<std::ptrdiff_t>(c.keep));
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        TempDir dir;
        write_run(dir, ResultsImage().raw(bytes));
        const RunResult r = run_program(dir.path(), answers);
        if (c.reason == nullptr) {
            EXPECT_TRUE(is_normal_end(r));
            EXPECT_EQ(r.out, expected.out);
            EXPECT_EQ(read_file(dir / "run.res"), table);
        } else {
            EXPECT_TRUE(is_failure_report(r, 10, "run.bin", c.reason));
        }
    }
}

// Arbitrary bytes as a results file: the header reader, then every time
// record read with the record reader, compared step by step with a plain
// reading of the same bytes. Either the file reads to its end, or the run ends
// in one of the defined ways: a failure report naming unit 10 and the file with
// one of the reasons of the record layout, or the numeric stops that refuse a
// header (20) or a time record (21) that the fixed tables cannot hold.
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <exception>
#include <memory>

#include <optional>

#include "fuzz_common.hpp"
#include "driver/legacy_errors.hpp"
#include "driver/legacy_routines.hpp"
#include "results/network.hpp"
#include "results/time_record.hpp"
#include "textio/fields_out.hpp"

namespace {

using kit::PlainReader;
using fuzz::violated;
using textio::Ending;

// Every failure report must name this unit.
constexpr int unit = 10;

// These globals are created once in LLVMFuzzerInitialize. The two networks are reset at the start
// of each run.
fuzz::Console* console;
fuzz::ScratchFile* scratch;
// `net` receives what the tested reader built, and `expected_net` what the plain reading produced.
results::data_rododori* net;
results::data_rododori* expected_net;

// What the plain reading expects of the run: it goes on, or it ends this way.
struct Expect {
    // `reason` is used only with io, and `code` only with numeric.
    enum Kind { go_on, io, numeric } kind = go_on;
    std::string reason;
    int code = 0;
};

Expect io(const char* reason) { return {Expect::io, reason, 0}; }
Expect numeric(int code) { return {Expect::numeric, "", code}; }

// When the plain reading expects to go on, any ending is a violation. Otherwise the ending must be
// of the expected kind. An I/O failure must carry the same reason and name unit 10 and the scratch
// path. A numeric stop must carry the same code, and standard error must end with CRLF. The error
// text is consumed here.
void check_ending(const Ending& e, const Expect& x, const std::string& when) {
    const std::string got = fuzz::describe(e);
    if (x.kind == Expect::go_on) violated(when + ": unexpected " + got);
    if (x.kind == Expect::io) {
        FUZZ_CHECK(e.kind == Ending::Kind::io_failure && e.reason == x.reason,
              when + ": expected failure [" + x.reason + "], got " + got);
        FUZZ_CHECK(e.unit == unit && e.file && *e.file == scratch->path(), when + ": failure names the wrong unit or file: " + got);
    } else {
        FUZZ_CHECK(e.kind == Ending::Kind::numeric && e.code == x.code,
              when + ": expected numeric stop " + std::to_string(x.code) + ", got " + got);
        const std::string err = console->take_err();
        FUZZ_CHECK(!err.empty() && err.size() >= 2 && err.compare(err.size() - 2, 2, "\r\n") == 0,
              when + ": a refusal writes its message line first");
    }
}

// The header read plainly into `x`; the expectation for the run after it.
// `report` receives the header report lines the reader should have written.
Expect plain_header(PlainReader& p, results::data_rododori& x, const std::string& field, std::string& report) {
    bool eof = false;
    // Running out of bytes at the start of a record counts as an I/O failure with the end-of-file
    // reason, not as an orderly end.
    auto start = [&]() -> std::optional<Expect> {
        if (const char* r = p.start(eof)) return io(r);
        if (eof) return io(kit::reason_eof);
        return std::nullopt;
    };
    auto take = [&](void* dst, std::int64_t n) -> std::optional<Expect> {
        if (const char* r = p.take(dst, n)) return io(r);
        return std::nullopt;
    };
    auto end = [&]() -> std::optional<Expect> {
        if (const char* r = p.end()) return io(r);
        return std::nullopt;
    };
// Each step returns the expectation of the first failing read, leaving `x` partly filled.
#define STEP(call)              \
    if (auto stop = (call)) {   \
        return *stop;           \
    }

    STEP(start());
    STEP(take(&x.ibmax, 4));
    STEP(take(&x.ismax, 4));
    STEP(take(&x.kbl, 4));
    STEP(end());
    // Refused: a block size of zero, INT_MIN (whose negation overflows), and reach or section
    // counts beyond the table capacities. A negative ibmax is allowed and read as no reaches.
    if (x.kbl == 0 || x.kbl == INT_MIN || x.ibmax > results::max_reaches || x.ismax > results::max_sections)
        return numeric(textio::stop_header_refused);
    // A negative kbl selects 8-byte dates, and its magnitude is the block size. For example -50
    // gives long_t with blocks of 50.
    x.long_t = x.kbl < 0;
    if (x.kbl < 0) x.kbl = -x.kbl;
    const std::int32_t nb = std::max(x.ibmax, 0);

    STEP(start());
    // Tables are indexed from 1, so reach numbers start at ibu[1]. Each must lie in 1..ibmax.
    STEP(take(&x.ibu[1], 4 * static_cast<std::int64_t>(nb)));
    STEP(end());
    for (int ib = 1; ib <= nb; ++ib)
        if (x.ibu[ib] < 1 || x.ibu[ib] > x.ibmax) return numeric(textio::stop_header_refused);

    STEP(start());
    // is1 and is2 are interleaved reach by reach within one record.
    for (int k = 1; k <= nb; ++k) {
        STEP(take(&x.is1[k], 4));
        STEP(take(&x.is2[k], 4));
    }
    STEP(end());
    for (int k = 1; k <= nb; ++k)
        if (x.is1[k] < 1 || x.is1[k] > x.ismax || x.is2[k] < 1 || x.is2[k] > x.ismax)
            return numeric(textio::stop_header_refused);

    const std::int64_t block = x.kbl;
    // Sections come in blocks of kbl. For example ismax 120 and kbl 50 give blocks 1-50, 51-100
    // and 101-120, the last clamped by last_of.
    const auto last_of = [&](std::int64_t ks) { return std::min<std::int64_t>(ks + block - 1, x.ismax); };
    for (std::int64_t ks = 1; ks <= x.ismax; ks += block) {
        STEP(start());
        STEP(take(&x.xl[static_cast<std::size_t>(ks)], 4 * (last_of(ks) - ks + 1)));
        STEP(end());
    }
    STEP(start());
    STEP(take(&x.zmin, 4));
    STEP(end());
    // The expected report is one line with the three dimensions, then one line per block giving
    // its first and last section, then a closing line. Each line ends in CRLF.
    report += textio::ListLine().integer(x.ibmax).integer(x.ismax).integer(x.kbl).str() + "\r\n";
    for (std::int64_t ks = 1; ks <= x.ismax; ks += block) {
        report += textio::ListLine().integer(ks).integer(last_of(ks)).str() + "\r\n";
        STEP(start());
        for (std::int64_t s = ks; s <= last_of(ks); ++s) {
            STEP(take(&x.zfd[static_cast<std::size_t>(s)], 4));
            STEP(take(&x.ygeo[static_cast<std::size_t>(s)], 4));
            STEP(take(&x.ybas[static_cast<std::size_t>(s)], 4));
        }
        STEP(end());
    }
    for (std::int64_t ks = 1; ks <= x.ismax; ks += block) {
        STEP(start());
        STEP(take(&x.ibs[static_cast<std::size_t>(ks)], 4 * (last_of(ks) - ks + 1)));
        STEP(end());
    }
#undef STEP
    // The closing line repeats the name as passed, trailing blanks included.
    report += textio::ListLine().text("fin de la lecture de l'entete de ").text(field).str() + "\r\n";
    // A default Expect means go on.
    return {};
}

template <class Table>
bool same_bits(const Table& a, const Table& b, std::size_t n) {
    // Bytes are compared, so NaN payloads and signed zeros must match exactly.
    return std::memcmp(a.data(), b.data(), n * sizeof a[0]) == 0;
}

void compare_networks(const results::data_rododori& got, const results::data_rododori& x) {
    FUZZ_CHECK(got.ibmax == x.ibmax && got.ismax == x.ismax && got.kbl == x.kbl && got.long_t == x.long_t,
          "dimensions of the network differ from the header");
    // The +1 covers slot 0, which is zero in both networks after the reset.
    const std::size_t nb = static_cast<std::size_t>(std::max(x.ibmax, 0)) + 1;
    const std::size_t ns = static_cast<std::size_t>(std::max(x.ismax, 0)) + 1;
    FUZZ_CHECK(same_bits(got.ibu, x.ibu, nb) && same_bits(got.is1, x.is1, nb) && same_bits(got.is2, x.is2, nb),
          "reach tables differ from the header");
    FUZZ_CHECK(same_bits(got.xl, x.xl, ns) && same_bits(got.zfd, x.zfd, ns) && same_bits(got.ygeo, x.ygeo, ns) &&
              same_bits(got.ybas, x.ybas, ns) && same_bits(got.ibs, x.ibs, ns),
          "section tables differ from the header");
    FUZZ_CHECK(std::bit_cast<std::uint32_t>(got.zmin) == std::bit_cast<std::uint32_t>(x.zmin), "zmin differs");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    console = new fuzz::Console;
    console->capture();
    scratch = new fuzz::ScratchFile("records");
    net = new results::data_rododori;
    expected_net = new results::data_rododori;
    // Only the scratch file is deleted at exit.
    std::atexit([] { delete scratch; });
    return 0;
}

namespace {

// One reading of the file. With `grow`, the file holds only the header and
// part of the time records when it is opened; the rest is appended once the
// header has been read, so that the reader finds bytes beyond the size the
// file had when it was opened.
void run(const std::uint8_t* data, std::size_t size, bool grow) {
    // Leftover output is drained so that the report comparison sees only this run.
    console->take_out();
    console->take_err();
    *net = results::data_rododori{};
    *expected_net = results::data_rododori{};

    // The name as the driver passes it: a field with trailing blanks.
    const std::string field = scratch->path() + "   ";
    // The plain reader walks the same bytes and tracks its own position for the time records
    // later.
    PlainReader plain({data, size});
    std::string report;
    const Expect header_expect = plain_header(plain, *expected_net, field, report);
    std::size_t opened_size = size;
    if (grow) {
        if (header_expect.kind != Expect::go_on) return;
        // The header's end is clamped to the input size. Growing needs a readable header and at
        // least one byte after it.
        const auto header_end = static_cast<std::size_t>(std::min<std::int64_t>(plain.pos(), static_cast<std::int64_t>(size)));
        if (header_end == size) return;
        // For example, size 100, header end 60 and last byte 200 give 200 % 41 = 36, so 96 bytes
        // are written now and 4 appended later.
        opened_size = header_end + data[size - 1] % (size - header_end + 1);
    }
    scratch->write(data, opened_size);

    std::optional<results::ResultsFile> file;
    results::RecordReader* lu = nullptr;
    try {
        // Endings while opening the file and reading its header come out as Ending and must match
        // the plain expectation.
        file.emplace(driver::with_legacy_endings(unit, [&] { return driver::lececr(unit, field); }));
        lu = &file->reader();
        *net = file->model();
    } catch (const Ending& e) {
        check_ending(e, header_expect, "header");
        return;
    } catch (const std::exception& e) {
        violated(std::string("header: exception ") + e.what());
    }
    // A header that reads where the plain reading fails is a violation.
    if (header_expect.kind != Expect::go_on) violated("header read although the plain reading ends: " + header_expect.reason);
    compare_networks(*net, *expected_net);
    // Standard output must equal the expected report exactly.
    FUZZ_CHECK(console->take_out() == report, "header report lines differ");
    FUZZ_CHECK(net->kbl > 0 && net->ibmax <= results::max_reaches && net->ismax <= results::max_sections,
          "header tables out of their capacities");
    // The rest is appended only after the header is read, so the reader meets bytes beyond the
    // size the file had when it was opened.
    if (opened_size < size) scratch->append(data + opened_size, size - opened_size);

    // The time records, read three ways in turn: the values copied, stepped
    // over, or the first few taken one at a time and the rest stepped over.
    static std::vector<float> got_values(results::max_sections);
    static std::vector<float> want_values(results::max_sections);
    for (int index = 0;; ++index) {
        const std::string when = "time record " + std::to_string(index + 1);
        Expect x;
        bool eof = false;
        std::int32_t npts = 0;
        std::uint8_t date[8] = {};
        std::uint8_t letter = 0;
        const int date_width = net->long_t ? 8 : 4;
        // End of file is possible only at a record start. Otherwise the first failing read of the
        // count, date or letter sets the expectation.
        const char* r = plain.start(eof);
        if (r == nullptr && !eof) r = plain.take(&npts, 4);
        if (r == nullptr && !eof) r = plain.take(date, date_width);
        if (r == nullptr && !eof) r = plain.take(&letter, 1);
        if (r != nullptr) x = io(r);
        else if (!eof && npts > results::max_sections) x = numeric(textio::stop_record_too_long);

        results::TimeRecord rec;
        bool more = false;
        try {
            more = driver::with_legacy_endings(unit, [&] { return results::read_time_record_head(*lu, net->long_t, rec); });
        } catch (const Ending& e) {
            check_ending(e, x, when + " head");
            return;
        } catch (const std::exception& e) {
            violated(when + ": exception " + e.what());
        }
        if (x.kind != Expect::go_on) violated(when + ": head read although the plain reading ends: " + (x.kind == Expect::io ? x.reason : "numeric stop " + std::to_string(x.code)));
        // The reader must report more records exactly when the plain reading found no end of file.
        FUZZ_CHECK(more == !eof, when + ": end of file not where the plain reading finds it");
        if (!more) break;

        // A short date is widened from float, so both dates are compared as the bits of a double.
        const double want_t = net->long_t ? fuzz::load<double>(date) : static_cast<double>(fuzz::load<float>(date));
        FUZZ_CHECK(rec.value_count == npts && rec.letter == letter &&
                  std::bit_cast<std::uint64_t>(rec.date) == std::bit_cast<std::uint64_t>(want_t),
              when + ": count, date or letter differ");

        // A negative count means no values.
        const std::int64_t n = std::max(npts, 0);
        Expect vx;
        if (const char* vr = plain.take(want_values.data(), 4 * n)) vx = io(vr);
        std::int64_t compared = 0;
        try {
            driver::with_legacy_endings(unit, [&] {
            // Records rotate through three ways of reading: copy all values, skip them, or take up
            // to five one at a time and skip the rest. When skipping, `compared` stays 0.
            switch (index % 3) {
                case 0:
                    lu->real4_run(got_values.data(), n);
                    compared = n;
                    break;
                case 1:
                    lu->skip(4 * n);
                    break;
                default: {
                    const std::int64_t few = std::min<std::int64_t>(n, 5);
                    for (std::int64_t k = 0; k < few; ++k) got_values[static_cast<std::size_t>(k)] = lu->real4();
                    lu->skip(4 * (n - few));
                    compared = few;
                }
            }
            });
        } catch (const Ending& e) {
            check_ending(e, vx, when + " values");
            return;
        } catch (const std::exception& e) {
            violated(when + ": exception " + e.what());
        }
        if (vx.kind != Expect::go_on) violated(when + ": values read although the plain reading ends: " + vx.reason);
        // Only the first `compared` values are compared, bitwise.
        FUZZ_CHECK(std::memcmp(got_values.data(), want_values.data(), static_cast<std::size_t>(4 * compared)) == 0,
              when + ": values differ");
    }
    // A reading that reaches end of file writes nothing on standard error.
    FUZZ_CHECK(console->take_err().empty(), "a complete reading writes nothing on standard error");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input is read twice: once with the whole file present, then with the file growing after
    // the header.
    run(data, size, false);
    run(data, size, true);
    return 0;
}

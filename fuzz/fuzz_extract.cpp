// A valid header of a small network, then time records taken from the fuzz
// input, read by the time series or the profile extraction with the output
// table held in memory. The request comes from the first bytes of the input:
//
//   byte 0     bit 0: profile (else time series); bit 1: 8-byte dates;
//              bit 2: the tail describes records (else it is the raw bytes of the records)
//   byte 1     the variable letter, one of "ZQVCUWMz"
//   byte 2     the reach (profile) or the section js (time series)
//   bytes 3-6  tmin (time series) or the requested date (profile)
//   bytes 7-10 tmax
//   the rest   the time records
//
// A date parameter is 4 bytes: odd, the bits of a single real as they are;
// even, half of it as a whole number of quarters of a second.
//
// A described record is 8 bytes: letter, then pieces and extra payload bytes
// and a flag for another count than the number of sections (byte 0), that
// count and a flag for a payload shorter than the count (byte 1), the date
// (bytes 2-5) plus a fraction (byte 6), and the values (byte 7). Leftover
// bytes (fewer than 8) are appended raw, so the file can end inside a record.
//
// The time records are first read plainly from the bytes; what the extraction
// must then do is worked out from them: the lines of the output table and of
// standard output, or the way the run ends. Beside the exact comparison, two
// invariants are checked on their own: a profile has exactly isb - isa + 1
// data lines (after an optional "!interpolation" line), and a time series
// writes no date that is not the date of a record read.
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <exception>
#include <memory>
#include <set>

#include <optional>

#include "fuzz_common.hpp"
#include "driver/legacy_errors.hpp"
#include "driver/legacy_routines.hpp"
#include "results/network.hpp"
#include "textio/fields_out.hpp"

namespace {

using fuzz::violated;
using textio::Ending;

constexpr int unit = 10;
constexpr char letters[] = "ZQVCUWMz";
constexpr std::size_t request_size = 11;
constexpr std::size_t described_size = 8;

fuzz::Console* console;
fuzz::ScratchFile* scratch;
results::data_rododori* net;

// Nine sections in blocks of 4; reach positions: 1 rising Pk, 2 falling Pk,
// 3 a single section, 4 two sections with the same Pk, 5 bounds given the
// wrong way round (no section), 6 the whole network. Reach numbers are
// permuted through ibu.
kit::Network network(bool long_t) {
    kit::Network n;
    n.kbl = long_t ? -4 : 4;
    n.xl = {0.0f, 100.0f, 200.0f, 300.5f, 1500.0f, 1200.0f, 1000.0f, 50.0f, 50.0f};
    n.bounds = {{1, 4}, {5, 7}, {8, 8}, {8, 9}, {9, 8}, {1, 9}};
    n.ibu = {3, 1, 6, 2, 5, 4};
    return n;
}
constexpr std::int32_t sections = 9;
constexpr std::int32_t reaches = 6;

float date_param(const std::uint8_t* p) {
    const auto u = fuzz::load<std::uint32_t>(p);
    if (u & 1u) return std::bit_cast<float>(u);
    return static_cast<float>(static_cast<std::int32_t>(u) >> 1) * 0.25f;
}

// The time records written from their description.
void describe_records(const std::uint8_t* d, std::size_t n, bool long_t, kit::Bytes& out) {
    static constexpr std::int32_t counts[16] = {9, 9, 9, 9, 0, 1, 3, 4, 7, 8, 10, -1, 15001, 15002, INT_MIN, 100};
    kit::BytesSink sink(out);
    kit::ResultsWriter w(sink, long_t);
    std::vector<float> y;
    std::size_t i = 0;
    for (; i + described_size <= n; i += described_size) {
        const std::uint8_t* r = d + i;
        kit::RecordOptions opt;
        opt.pieces = 1 + ((r[0] >> 3) & 3);
        opt.extra = (r[0] >> 5) & 3;
        const std::int32_t npts = (r[0] & 0x80) ? counts[r[1] & 15] : sections;
        opt.npts = npts;
        const bool short_payload = (r[0] & 0x80) && (r[1] & 0x10);
        // A 4-byte date is worked out in single precision, as the record holds it.
        const double t = long_t ? static_cast<double>(date_param(r + 2)) + static_cast<std::int8_t>(r[6]) * 0.1
                                : static_cast<double>(date_param(r + 2) +
                                                      static_cast<float>(static_cast<std::int8_t>(r[6])) * 0.125f);
        std::int32_t written = std::max(npts, 0);
        if (short_payload) written = std::min(written, 2);
        y.clear();
        for (std::int32_t s = 1; s <= written; ++s) {
            float v = static_cast<float>(static_cast<std::int8_t>(r[7])) * 0.5f + static_cast<float>(s) * 1.25f;
            if (r[7] == 0x7f) v = std::nanf("");
            if (r[7] == 0x80) v = 1.0e38f * static_cast<float>(s % 4);
            y.push_back(v);
        }
        w.record(t, letters[r[0] & 7], y, opt);
    }
    w.raw({d + i, n - i});
}

// ------------------------------------------------------------ plain reading

struct Record {
    std::int32_t npts = 0;
    double t = 0.0;
    std::uint8_t a = 0;
    std::vector<float> y;
    const char* values_fail = nullptr;  // the record's values cannot be read
};

// The time records as far as they can be read, and how the reading ended:
// at the end of the file, in the leading fields of a record, on a record with
// too many values, or in the values of the last record of the list.
struct Scan {
    std::vector<Record> records;
    bool eof = false;
    const char* head_fail = nullptr;
    bool too_long = false;
};

Scan scan_records(const kit::Bytes& file, std::size_t header_size, bool long_t) {
    Scan s;
    kit::PlainReader p(file, static_cast<std::int64_t>(header_size));
    for (;;) {
        bool eof = false;
        Record rec;
        std::uint8_t date[8] = {};
        const char* r = p.start(eof);
        if (r == nullptr && !eof) r = p.take(&rec.npts, 4);
        if (r == nullptr && !eof) r = p.take(date, long_t ? 8 : 4);
        if (r == nullptr && !eof) r = p.take(&rec.a, 1);
        if (r != nullptr) {
            s.head_fail = r;
            return s;
        }
        if (eof) {
            s.eof = true;
            return s;
        }
        if (rec.npts > results::max_sections) {
            s.too_long = true;
            return s;
        }
        rec.t = long_t ? fuzz::load<double>(date) : static_cast<double>(fuzz::load<float>(date));
        rec.y.resize(static_cast<std::size_t>(std::max(rec.npts, 0)));
        rec.values_fail = p.take(rec.y.data(), 4 * static_cast<std::int64_t>(rec.y.size()));
        s.records.push_back(std::move(rec));
        if (s.records.back().values_fail) return s;
    }
}

// ------------------------------------------------------ what the run must do

struct Outcome {
    enum Kind { done, io, numeric, plain } kind = done;
    std::string reason;
    int code = 0;
    std::string table;  // lines of the output table
    std::string out;    // lines of standard output
};

Outcome io(const char* reason) { return {Outcome::io, reason, 0, {}, {}}; }
Outcome numeric(int code) { return {Outcome::numeric, "", code, {}, {}}; }

struct Request {
    std::string type_courbe;
    bool long_t = false;
    std::int32_t js = 1;
    std::int32_t isa = 1;
    std::int32_t isb = 1;
    float tmin = 0.0f;
    float tmax = 0.0f;
    float temps = 0.0f;
};

// The records one after the other; at the end of the list, the way the reading ended.
class Cursor {
public:
    explicit Cursor(const Scan& s) : s_(s) {}
    // The next record, or nothing with `end` set to how the run ends (`end`
    // left done at the plain end of the file).
    const Record* next(Outcome& end) {
        if (i_ < s_.records.size()) return &s_.records[i_++];
        if (s_.head_fail) end = io(s_.head_fail);
        else if (s_.too_long) end = numeric(textio::stop_record_too_long);
        else if (!s_.eof) violated("plain reading: a record after one whose values cannot be read");
        return nullptr;
    }

private:
    const Scan& s_;
    std::size_t i_ = 0;
};

Outcome expected_series(const Scan& scan, const Request& q) {
    const auto letter = static_cast<std::uint8_t>(q.type_courbe[0]);
    const double lo = q.tmin;
    const double hi = q.tmax;
    std::vector<std::pair<double, double>> points;
    Cursor c(scan);
    double last = static_cast<double>(-1.0e30f);
    while (last <= hi) {
        Outcome end;
        const Record* r = c.next(end);
        if (r == nullptr) {
            if (end.kind != Outcome::done) return end;
            break;
        }
        last = r->t;
        if (r->a != letter || r->t < lo) {
            if (r->values_fail) return io(r->values_fail);
            continue;
        }
        if (r->npts < q.js) return numeric(textio::stop_record_too_short);
        if (r->values_fail) return io(r->values_fail);
        const float y = r->y[static_cast<std::size_t>(q.js - 1)];
        points.emplace_back(r->t, q.long_t ? std::round(1000.0 * static_cast<double>(y)) * 0.001 : static_cast<double>(y));
    }
    Outcome o;
    o.out = textio::ListLine().text("Fin de lecture pour ").text(q.type_courbe).str() + "\r\n";
    o.table = "* Pk = " + textio::fmt_f(net->xl[static_cast<std::size_t>(q.js)], 10, 3) + "\r\n";
    if (q.type_courbe[0] == 'Q') {
        double vol = 0.0;
        for (std::size_t k = 1; k < points.size(); ++k)
            vol += 0.5 * (points[k - 1].second + points[k].second) * (points[k].first - points[k - 1].first);
        o.table += "* Volume hydrogramme : " + textio::fmt_f(vol, 15, 0) + "\r\n";
        o.table += "*  Date      Debits   \r\n";
    }
    for (const auto& [t, y] : points) {
        const double hours = t / 3600.0;
        o.table += (q.long_t ? textio::fmt_f(hours, 10, 3) + textio::fmt_f(y, 10, 3)
                             : textio::ListLine().real8(hours).real8(y).str()) +
                   "\r\n";
    }
    return o;
}

Outcome expected_profile(const Scan& scan, const Request& q) {
    const auto letter = static_cast<std::uint8_t>(q.type_courbe[0]);
    Cursor c(scan);
    Outcome end;
    // The next record of the letter; `end` says how the run ends when there is none.
    auto next_of_letter = [&]() -> const Record* {
        for (;;) {
            const Record* r = c.next(end);
            if (r == nullptr) {
                if (end.kind == Outcome::done) {
                    end.kind = Outcome::plain;
                    end.code = 1;
                    end.out = "Pas de donnees suffisantes" + q.type_courbe + "\r\n";
                }
                return nullptr;
            }
            if (r->a == letter) return r;
            if (r->values_fail) {
                end = io(r->values_fail);
                return nullptr;
            }
        }
    };
    // Whether the reach's values of a record of the letter can be taken.
    auto reach_ok = [&](const Record& r) {
        if (q.isa <= q.isb && r.npts < q.isb) {
            end = numeric(textio::stop_record_too_short);
            return false;
        }
        if (r.values_fail) {
            end = io(r.values_fail);
            return false;
        }
        return true;
    };
    auto at = [](const Record& r, std::int32_t s) { return r.y[static_cast<std::size_t>(s - 1)]; };

    std::vector<float> value(sections + 1, 0.0f);
    float tinf = -1.0e30f;
    float tsup = -1.0e30f;
    const Record* first = next_of_letter();
    if (first == nullptr || !reach_ok(*first)) return end;
    const bool exact = q.long_t ? std::fabs(first->t - static_cast<double>(q.temps)) < 0.5
                                : std::fabs(static_cast<float>(first->t) - q.temps) < 0.5f;
    if (exact) {
        for (std::int32_t s = q.isa; s <= q.isb; ++s) value[static_cast<std::size_t>(s)] = at(*first, s);
    } else {
        const Record* lower = first;
        const Record* upper = nullptr;
        tinf = static_cast<float>(first->t);
        for (;;) {
            const Record* r = next_of_letter();
            if (r == nullptr || !reach_ok(*r)) return end;
            if (r->t < static_cast<double>(q.temps)) {
                tinf = static_cast<float>(r->t);
                lower = r;
            } else {
                tsup = static_cast<float>(r->t);
                upper = r;
                break;
            }
        }
        for (std::int32_t s = q.isa; s <= q.isb; ++s) {
            if (tsup == tinf) {
                value[static_cast<std::size_t>(s)] = at(*upper, s);
            } else {
                const float w = (q.temps - tinf) / (tsup - tinf);
                const float diff = at(*upper, s) - at(*lower, s);
                const float step = w * diff;
                value[static_cast<std::size_t>(s)] = at(*lower, s) + step;
            }
        }
    }
    Outcome o;
    if (tsup - q.temps > 1.0f) o.table += "!interpolation\r\n";
    const bool reversed = net->xl[static_cast<std::size_t>(q.isa)] > net->xl[static_cast<std::size_t>(q.isb)];
    for (std::int32_t k = 1; k <= q.isb - q.isa + 1; ++k) {
        const std::int32_t s = reversed ? q.isb - k + 1 : q.isa + k - 1;
        o.table += textio::ListLine().real4(net->xl[static_cast<std::size_t>(s)]).real4(value[static_cast<std::size_t>(s)]).str() + "\r\n";
    }
    return o;
}

// ------------------------------------------------------------ the invariants

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) violated("output ends without a line end: [" + text.substr(at) + "]");
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

void check_profile_lines(const std::string& table, const Request& q) {
    std::vector<std::string> lines = lines_of(table);
    if (!lines.empty() && lines.front() == "!interpolation") lines.erase(lines.begin());
    const std::size_t want = static_cast<std::size_t>(std::max(q.isb - q.isa + 1, 0));
    FUZZ_CHECK(lines.size() == want, "profile of sections " + std::to_string(q.isa) + ".." + std::to_string(q.isb) +
                                    " has " + std::to_string(lines.size()) + " data lines");
    for (const std::string& l : lines) FUZZ_CHECK(l.size() == 34, "profile data line of the wrong width: [" + l + "]");
}

void check_series_dates(const std::string& table, const Scan& scan, const Request& q) {
    std::set<std::string> read_dates;
    for (const Record& r : scan.records) {
        const double hours = r.t / 3600.0;
        read_dates.insert(q.long_t ? textio::fmt_f(hours, 10, 3) : textio::fmt_list_real8(hours));
    }
    for (const std::string& l : lines_of(table)) {
        if (l.starts_with("*")) continue;
        const std::string date = q.long_t ? l.substr(0, 10) : l.substr(1, 25);
        FUZZ_CHECK(l.size() == (q.long_t ? 20u : 52u), "time series data line of the wrong width: [" + l + "]");
        FUZZ_CHECK(read_dates.count(date) == 1, "time series writes a date that no record has: [" + l + "]");
        if (!q.long_t) {
            const double back = std::strtod(date.c_str(), nullptr);
            bool found = std::isnan(back);
            for (const Record& r : scan.records) found = found || back == r.t / 3600.0;
            FUZZ_CHECK(found, "time series date does not read back as the date of a record: [" + l + "]");
        }
    }
}

const char* allowed_reasons[] = {kit::reason_corrupt, kit::reason_past_end, kit::reason_structure};

void check_defined(const Ending& e, bool profile) {
    switch (e.kind) {
        case Ending::Kind::io_failure:
            FUZZ_CHECK(std::find_if(std::begin(allowed_reasons), std::end(allowed_reasons),
                               [&](const char* r) { return e.reason == r; }) != std::end(allowed_reasons),
                  "undefined failure reason: " + fuzz::describe(e));
            FUZZ_CHECK(e.unit == unit && e.file == scratch->path(), "failure names the wrong unit or file: " + fuzz::describe(e));
            return;
        case Ending::Kind::numeric:
            FUZZ_CHECK(e.code == textio::stop_record_too_long || e.code == textio::stop_record_too_short,
                  "undefined numeric stop: " + fuzz::describe(e));
            return;
        case Ending::Kind::plain:
            FUZZ_CHECK(profile && e.code == 1, "undefined plain stop: " + fuzz::describe(e));
            return;
        case Ending::Kind::text: violated("undefined text stop: " + fuzz::describe(e));
    }
}

std::string show(const Outcome& o) {
    switch (o.kind) {
        case Outcome::done: return "the table written";
        case Outcome::io: return "failure [" + o.reason + "]";
        case Outcome::numeric: return "numeric stop " + std::to_string(o.code);
        case Outcome::plain: return "plain stop, status " + std::to_string(o.code);
    }
    return "?";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    console = new fuzz::Console;
    console->capture();
    scratch = new fuzz::ScratchFile("extract");
    net = new results::data_rododori;
    std::atexit([] { delete scratch; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < request_size) return -1;
    static const kit::Bytes headers[2] = {kit::header(network(false)), kit::header(network(true))};
    static const kit::Network shape = network(false);

    Request q;
    const bool profile = data[0] & 1;
    q.long_t = (data[0] & 2) != 0;
    q.type_courbe = std::string(1, letters[data[1] & 7]) + "D" + (profile ? "X" : "T");
    if (profile) {
        const std::int32_t ib = 1 + data[2] % reaches;
        const auto [a, b] = shape.bounds[static_cast<std::size_t>(shape.ibu[static_cast<std::size_t>(ib - 1)] - 1)];
        q.isa = a;
        q.isb = b;
        q.temps = date_param(data + 3);
    } else {
        q.js = 1 + data[2] % sections;
        q.tmin = date_param(data + 3);
        q.tmax = date_param(data + 7);
    }

    const kit::Bytes& head = headers[q.long_t ? 1 : 0];
    kit::Bytes file = head;
    if (data[0] & 4) {
        describe_records(data + request_size, size - request_size, q.long_t, file);
    } else {
        file.insert(file.end(), data + request_size, data + size);
    }
    scratch->write(file.data(), file.size());
    console->take_out();
    console->take_err();
    std::optional<results::ResultsFile> lu;
    try {
        lu.emplace(driver::with_legacy_endings(unit, [&] { return driver::lececr(unit, scratch->path()); }));
        *net = lu->model();
    } catch (const Ending& e) {
        violated("a valid header is refused: " + fuzz::describe(e));
    }
    console->take_out();  // the header report lines
    FUZZ_CHECK(net->long_t == q.long_t && net->ismax == sections && net->ibmax == reaches, "header read wrongly");
    const Scan scan = scan_records(file, head.size(), q.long_t);
    const Outcome want = profile ? expected_profile(scan, q) : expected_series(scan, q);

    std::string table;
    Outcome got;
    {
        textio::OutUnit lout(11, "fuzz.res", platform::invalid_handle, false);
        lout.capture(&table);
        try {
            if (profile) {
                driver::with_legacy_endings(unit, [&] { driver::lecfdx(*lu, lout, q.type_courbe, q.isa, q.isb, q.temps); });
            } else {
                driver::with_legacy_endings(unit, [&] { driver::lecfdt(*lu, lout, q.type_courbe, q.js, q.tmin, q.tmax); });
            }
        } catch (const Ending& e) {
            check_defined(e, profile);
            lout.flush_quietly();
            FUZZ_CHECK(table.empty(), "an extraction that ends early has written to the table: " + fuzz::describe(e));
            got.kind = e.kind == Ending::Kind::io_failure ? Outcome::io
                       : e.kind == Ending::Kind::numeric  ? Outcome::numeric
                                                          : Outcome::plain;
            got.reason = e.reason;
            got.code = e.code;
            FUZZ_CHECK(got.kind == want.kind && got.code == want.code && got.reason == want.reason,
                  "the run ends as " + show(got) + ", expected " + show(want));
        } catch (const std::exception& e) {
            violated(std::string("exception ") + e.what());
        }
        lout.flush_quietly();
    }
    const std::string out = console->take_out();
    const std::string err = console->take_err();
    if (got.kind == Outcome::done) {
        FUZZ_CHECK(want.kind == Outcome::done, "the table is written, expected " + show(want));
        if (profile) check_profile_lines(table, q);
        else check_series_dates(table, scan, q);
        FUZZ_CHECK(table == want.table, "table differs:\n--- got\n" + table + "--- expected\n" + want.table);
    }
    FUZZ_CHECK(out == want.out, "standard output differs: got [" + out + "] expected [" + want.out + "]");
    FUZZ_CHECK(err.empty() == (got.kind != Outcome::numeric), "standard error: [" + err + "]");
    return 0;
}

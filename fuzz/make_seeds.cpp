// Writes the seed corpus of the fuzz targets: make_seeds DIR writes
// DIR/fuzz_records, DIR/fuzz_extract and DIR/fuzz_fields. The committed corpus
// under fuzz/corpus was made with it.
#include <climits>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "fuzz_common.hpp"

namespace {

namespace fs = std::filesystem;
using kit::Bytes;

void save(const fs::path& dir, const std::string& name, const Bytes& b) {
    fs::create_directories(dir);
    std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

void save_text(const fs::path& dir, const std::string& name, const std::string& s) { save(dir, name, Bytes(s.begin(), s.end())); }

kit::Network small(std::int32_t kbl) {
    kit::Network n;
    n.kbl = kbl;
    n.ibu = {2, 1};
    n.bounds = {{1, 3}, {4, 5}};
    n.xl = {0.0f, 500.0f, 1000.0f, 1249.5f, 1300.0f};
    return n;
}

void append(Bytes& to, const Bytes& b) { to.insert(to.end(), b.begin(), b.end()); }

// ------------------------------------------------------------ fuzz_extract

// A date parameter as a whole number of quarters of a second.
std::int32_t date(double seconds) { return static_cast<std::int32_t>(seconds * 4.0) * 2; }

Bytes request(bool profile, bool long_t, bool described, int letter, int place, double a, double b) {
    return kit::Payload()
        .byte(static_cast<std::uint8_t>((profile ? 1 : 0) | (long_t ? 2 : 0) | (described ? 4 : 0)))
        .byte(static_cast<std::uint8_t>(letter))  // index in "ZQVCUWMz"
        .byte(static_cast<std::uint8_t>(place))
        .i32(date(a))
        .i32(date(b))
        .bytes();
}

// One described record: letter index, pieces, extra bytes, date, fraction, values.
void described(Bytes& b, int letter, double seconds, int values, int pieces = 1, int extra = 0, int fraction = 0,
               int count = -1, bool short_payload = false) {
    const Bytes d = kit::Payload()
                        .byte(static_cast<std::uint8_t>(letter | (pieces - 1) << 3 | extra << 5 | (count >= 0 ? 0x80 : 0)))
                        .byte(static_cast<std::uint8_t>((count >= 0 ? count : 0) | (short_payload ? 0x10 : 0)))
                        .i32(date(seconds))
                        .byte(static_cast<std::uint8_t>(fraction))
                        .byte(static_cast<std::uint8_t>(values))
                        .bytes();
    append(b, d);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_seeds DIR\n";
        return 2;
    }
    const fs::path root = argv[1];

    // fuzz_records: whole results files.
    {
        const fs::path dir = root / "fuzz_records";
        kit::ResultsImage a(small(3));
        a.record(0.0, 'Q', {1, 2, 3, 4, 10}).record(0.0, 'Z', {5, 6, 7, 8, 9}, {.pieces = 2});
        a.record(3600.0, 'Q', {1, 2, 3, 4, 20});
        save(dir, "single_dates", a.bytes());

        kit::ResultsImage b(small(-2));
        b.record(20000000.6, 'Z', {1, 2, 3, 4, 5}, {.pieces = 3}).record(20000060.0, 'Z', {2, 3, 4, 5, 6});
        b.record(20000060.0, 'V', {});
        save(dir, "double_dates_pieces", b.bytes());

        kit::Network none;
        none.kbl = 5;
        save(dir, "no_section", kit::header(none));

        kit::ResultsImage c(small(5));
        c.record(0.0, 'Q', {1, 2, 3}, {.npts = 5});  // fewer values than its count
        save(dir, "short_record", c.bytes());

        kit::ResultsImage d(small(1));
        d.record(60.0, 'Z', {1, 2, 3, 4, 5}).cut(6);  // cut inside the last record
        save(dir, "cut_record", d.bytes());
    }

    // fuzz_extract: a request, then the time records.
    {
        const fs::path dir = root / "fuzz_extract";
        // Discharge series at section 4, records Q and Z at 0, 1, 2, 3 hours.
        Bytes a = request(false, false, true, 1, 3, 0.0, 7200.0);
        for (int h = 0; h < 4; ++h) {
            described(a, 1, h * 3600.0, 10 + h);
            described(a, 0, h * 3600.0, 50 + h, 2);
        }
        save(dir, "series_q", a);

        Bytes b = request(false, true, true, 0, 7, 1800.0, 5400.0);
        for (int h = 0; h < 4; ++h) described(b, 0, h * 1800.0, 20 - h, 1 + h % 3, h % 2, 3);
        save(dir, "series_z_double", b);

        // Profile of reach 2 (falling Pk), interpolated between two records.
        Bytes c = request(true, false, true, 0, 3, 5000.0, 0.0);
        described(c, 2, 0.0, 1);
        described(c, 0, 3600.0, 30);
        described(c, 0, 7200.0, 40, 2, 1);
        described(c, 0, 10800.0, 50);
        save(dir, "profile_interpolated", c);

        // Profile with an exact hit within half a second, 8-byte dates.
        Bytes d = request(true, true, true, 0, 3, 86400.0, 0.0);
        described(d, 0, 86400.0, 12, 1, 0, 4);
        described(d, 0, 90000.0, 13);
        save(dir, "profile_exact", d);

        // The records as raw bytes: a valid record, then one cut short.
        Bytes e = request(true, false, false, 0, 5, 100.0, 0.0);
        kit::ResultsImage raw;  // 4-byte dates, no header
        raw.record(0.0, 'Z', {1, 2, 3, 4, 5, 6, 7, 8, 9}).record(200.0, 'Z', {9, 8, 7, 6, 5, 4, 3, 2, 1}, {.pieces = 2});
        raw.record(300.0, 'Z', {1, 2});
        append(e, raw.bytes());
        save(dir, "profile_raw", e);

        // Counts other than the number of sections.
        Bytes f = request(false, false, true, 1, 8, 0.0, 1e6);
        described(f, 1, 0.0, 1, 1, 0, 0, 10);  // 10 values
        described(f, 1, 10.0, 2, 1, 0, 0, 15);  // 100 values
        described(f, 1, 20.0, 3, 1, 0, 0, 6);   // 3 values: no value at section 9
        save(dir, "series_counts", f);
    }

    // fuzz_fields: text lines, also taken as bit patterns by the writers.
    {
        const fs::path dir = root / "fuzz_fields";
        save_text(dir, "integers", "12345\n5\n1 2\n 1 2\n\n1,5\nab\n-\n");
        save_text(dir, "reals", "12\n1.5\n1e3\n          \n1.5+3\n-Inf\nnan\n2.5d-2,9\r\n");
        save_text(dir, "lists", "0 24\r\n0,24\r0\n24\n2*6\n0 /\n0;24\n,24\n");
        save_text(dir, "list_errors", "12.5x\n0*1\n3*\n99999999999*2\n*5\n");
        kit::Payload bits;
        for (double v : {0.0625, -0.0, 1.0e17, 1.0e-5, 123456789.0, 0.1}) bits.f64(v);
        for (float v : {0.1f, 1.0e9f, -2.5f, 12.345f}) bits.f32(v).i32(1000);
        save(dir, "bit_patterns", bits.bytes());
    }
    return 0;
}

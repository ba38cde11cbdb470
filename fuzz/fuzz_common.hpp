// Helpers shared by the fuzz targets: a results file on disk for the bytes of
// one run, a plain in-memory reading of framed records to compare the record
// reader with, the writer of a valid header, the console captured in memory,
// and the check that ends a run loudly when an invariant does not hold.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "textio/endings.hpp"
#include "textio/units.hpp"

namespace fuzz {

using Bytes = std::vector<std::uint8_t>;

// Ends the run with a message on the real standard error: libFuzzer keeps the input.
[[noreturn]] inline void violated(const std::string& what) {
    std::fprintf(stderr, "\n*** fuzz invariant violated: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// The message is built only when the invariant does not hold.
#define FUZZ_CHECK(ok, what)                 \
    do {                                     \
        if (!(ok)) ::fuzz::violated(what);   \
    } while (false)

inline std::string describe(const textio::Ending& e) {
    switch (e.kind) {
        case textio::Ending::Kind::plain: return "plain stop, status " + std::to_string(e.code);
        case textio::Ending::Kind::numeric: return "numeric stop " + std::to_string(e.code);
        case textio::Ending::Kind::text: return "text stop [" + e.text + "]";
        case textio::Ending::Kind::io_failure:
            return "failure [" + e.reason + "] unit " + std::to_string(e.unit) + " file " + e.file.value_or("(none)");
    }
    return "?";
}

// Standard output and standard error of the process go to memory, so that a
// fuzzing run prints nothing of the tool's own.
struct Console {
    std::string out;
    std::string err;
    void capture() {
        textio::console_out().capture(&out);
        textio::console_err().capture(&err);
    }
    // Whatever the units still buffer goes to the strings, which are then taken.
    std::string take_out() {
        textio::console_out().flush_quietly();
        std::string s = std::move(out);
        out.clear();
        return s;
    }
    std::string take_err() {
        textio::console_err().flush_quietly();
        std::string s = std::move(err);
        err.clear();
        return s;
    }
};

// The file that holds the bytes of the current run, in memory-backed storage when there is one.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& tag) {
        std::filesystem::path dir = "/dev/shm";
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec) || access(dir.c_str(), W_OK) != 0)
            dir = std::filesystem::temp_directory_path();
        path_ = (dir / ("rododori-fuzz-" + tag + "-" + std::to_string(getpid()) + ".bin")).string();
    }
    ~ScratchFile() { unlink(path_.c_str()); }
    const std::string& path() const { return path_; }

    void write(const std::uint8_t* data, std::size_t size) const { put(data, size, O_TRUNC); }
    // Adds bytes at the end of the file (a file that grows while it is read).
    void append(const std::uint8_t* data, std::size_t size) const { put(data, size, O_APPEND); }

private:
    void put(const std::uint8_t* data, std::size_t size, int mode) const {
        const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | mode, 0600);
        if (fd < 0) violated("cannot create " + path_);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t k = ::write(fd, data + done, size - done);
            if (k <= 0) violated("cannot write " + path_);
            done += static_cast<std::size_t>(k);
        }
        ::close(fd);
    }

    std::string path_;
};

// ------------------------------------------------------------- record writer

inline void put32(Bytes& b, std::uint32_t u) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
inline void put_i32(Bytes& b, std::int32_t v) { put32(b, static_cast<std::uint32_t>(v)); }
inline void put_f32(Bytes& b, float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    put32(b, u);
}
inline void put_f64(Bytes& b, double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// A record framed by its markers, its payload cut into `pieces` pieces.
inline void put_record(Bytes& out, const Bytes& payload, int pieces = 1) {
    if (pieces < 1) pieces = 1;
    std::size_t start = 0;
    for (int i = 1; i <= pieces; ++i) {
        const std::size_t end = i == pieces ? payload.size() : payload.size() * static_cast<std::size_t>(i) / static_cast<std::size_t>(pieces);
        const auto len = static_cast<std::int32_t>(end - start);
        const std::int32_t marker = i == pieces ? len : -len;
        put_i32(out, marker);
        out.insert(out.end(), payload.begin() + static_cast<std::ptrdiff_t>(start), payload.begin() + static_cast<std::ptrdiff_t>(end));
        put_i32(out, marker);
        start = end;
    }
}

// A network described by its reaches: ibu(ib), the bounds at each position, the Pk of each section.
struct Network {
    std::int32_t kbl = 4;
    std::vector<std::int32_t> ibu;
    std::vector<std::pair<std::int32_t, std::int32_t>> bounds;
    std::vector<float> xl;
};

inline Bytes header(const Network& n) {
    Bytes out;
    const auto ismax = static_cast<std::int32_t>(n.xl.size());
    const std::int64_t block = n.kbl < 0 ? -static_cast<std::int64_t>(n.kbl) : n.kbl;
    Bytes p;
    put_i32(p, static_cast<std::int32_t>(n.ibu.size()));
    put_i32(p, ismax);
    put_i32(p, n.kbl);
    put_record(out, p);
    p.clear();
    for (auto v : n.ibu) put_i32(p, v);
    put_record(out, p);
    p.clear();
    for (auto [a, b] : n.bounds) {
        put_i32(p, a);
        put_i32(p, b);
    }
    put_record(out, p);
    for (std::int64_t ks = 1; ks <= ismax; ks += block) {
        p.clear();
        for (std::int64_t s = ks; s <= std::min<std::int64_t>(ks + block - 1, ismax); ++s) put_f32(p, n.xl[static_cast<std::size_t>(s - 1)]);
        put_record(out, p);
    }
    p.clear();
    put_f32(p, -2.5f);  // zmin
    put_record(out, p);
    for (std::int64_t ks = 1; ks <= ismax; ks += block) {
        p.clear();
        for (std::int64_t s = ks; s <= std::min<std::int64_t>(ks + block - 1, ismax); ++s) {
            put_f32(p, static_cast<float>(s));
            put_f32(p, 3.0f);
            put_f32(p, 0.25f);
        }
        put_record(out, p);
    }
    for (std::int64_t ks = 1; ks <= ismax; ks += block) {
        p.clear();
        for (std::int64_t s = ks; s <= std::min<std::int64_t>(ks + block - 1, ismax); ++s) put_i32(p, static_cast<std::int32_t>(s % 5));
        put_record(out, p);
    }
    return out;
}

// ------------------------------------------------------- plain record reading

inline const char* const reason_eof = "End of file";
inline const char* const reason_corrupt = "Corrupt unformatted sequential file";
inline const char* const reason_past_end = "I/O past end of record on unformatted file";
inline const char* const reason_structure = "Unformatted file structure has been corrupted";

// The framing of records read straight from the bytes, one field at a time,
// as the file layout describes it. Outcomes are reason texts; nullptr is success.
class PlainReader {
public:
    PlainReader(const std::uint8_t* data, std::size_t size, std::int64_t pos = 0)
        : d_(data), size_(static_cast<std::int64_t>(size)), pos_(pos) {}

    // Starts the next record (ending the current one first). `eof` is set when
    // the file ends where a record would begin.
    const char* start(bool& eof) {
        eof = false;
        if (in_) {
            if (const char* r = end()) return r;
        }
        const std::int64_t avail = size_ - pos_;
        if (avail <= 0) {
            eof = true;
            return nullptr;
        }
        if (avail < 4) return reason_corrupt;
        piece(marker_at(pos_));
        in_ = true;
        return nullptr;
    }

    // n bytes of the record into dst (or nowhere when dst is null).
    const char* take(void* dst, std::int64_t n) {
        auto* out = static_cast<std::uint8_t*>(dst);
        while (n > 0) {
            if (left_ == 0) {
                if (last_) {
                    (void)end();
                    return reason_past_end;
                }
                pos_ += 4;
                const std::int64_t avail = size_ - pos_;
                if (avail <= 0) return reason_structure;
                if (avail < 4) return reason_corrupt;
                piece(marker_at(pos_));
                continue;
            }
            const std::int64_t k = n < left_ ? n : left_;
            if (pos_ + k > size_) return reason_structure;
            if (out != nullptr) {
                std::memcpy(out, d_ + pos_, static_cast<std::size_t>(k));
                out += k;
            }
            pos_ += k;
            left_ -= k;
            n -= k;
        }
        return nullptr;
    }

    // File offset of the next byte to read.
    std::int64_t pos() const { return pos_; }

    // Steps over the rest of the record.
    const char* end() {
        if (!in_) return nullptr;
        in_ = false;
        pos_ += left_ + 4;
        left_ = 0;
        while (!last_) {
            const std::int64_t avail = size_ - pos_;
            if (avail <= 0) break;
            if (avail < 4) return reason_corrupt;
            piece(marker_at(pos_));
            pos_ += left_ + 4;
            left_ = 0;
        }
        last_ = true;
        return nullptr;
    }

private:
    std::int32_t marker_at(std::int64_t at) const {
        std::uint32_t u = 0;
        for (int i = 3; i >= 0; --i) u = u << 8 | d_[at + i];
        return static_cast<std::int32_t>(u);
    }
    void piece(std::int32_t marker) {
        pos_ += 4;
        last_ = marker >= 0;
        left_ = marker >= 0 ? static_cast<std::int64_t>(marker) : -static_cast<std::int64_t>(marker);
    }

    const std::uint8_t* d_;
    std::int64_t size_;
    std::int64_t pos_;
    std::int64_t left_ = 0;
    bool last_ = true;
    bool in_ = false;
};

template <class T>
T load(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace fuzz

// Helpers shared by the fuzz targets: a results file on disk for the bytes of
// one run, the console captured in memory, and the check that ends a run
// loudly when an invariant does not hold. Results files are written, and read
// plainly to compare the record reader with, by the tests' results-file kit.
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

#include "results_kit/plain_reader.hpp"
#include "results_kit/writer.hpp"
#include "textio/endings.hpp"
#include "textio/units.hpp"

namespace fuzz {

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

template <class T>
T load(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace fuzz

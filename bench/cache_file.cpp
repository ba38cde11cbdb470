// cache_file: puts a file's pages in or out of the system's page cache, so
// that a benchmark can start every run from the same cache. No privilege is
// needed: the file's own pages are dropped with posix_fadvise.
//
// Usage: cache_file MODE FILE...
//   drop    the file's pages written back, then dropped from the cache (a
//           cold file, as after a reboot or on another machine)
//   pages   dropped, then read back a page at a time, the system announced
//           each stretch without reading ahead: the cache then holds the
//           file page by page rather than in large blocks
//   count   prints how many of the file's pages are in the cache
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool drop(int fd) {
    if (fdatasync(fd) != 0) return false;
    return posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
}

// Pages of a stretch announced with WILLNEED are read one by one into the
// cache; reads with read-ahead would bring them in large blocks.
bool pages(int fd, off_t size) {
    if (!drop(fd)) return false;
    constexpr off_t stretch = off_t{1} << 21;
    for (off_t at = 0; at < size; at += stretch) {
        if (posix_fadvise(fd, at, stretch, POSIX_FADV_WILLNEED) != 0) return false;
    }
    // Wait until they are there: one byte of every stretch read.
    char c;
    for (off_t at = 0; at < size; at += stretch) {
        if (pread(fd, &c, 1, at) < 0) return false;
    }
    return true;
}

long count(int fd, off_t size) {
    if (size == 0) return 0;
    void* p = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) return -1;
    const long page = sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> in((static_cast<size_t>(size) + static_cast<size_t>(page) - 1) / static_cast<size_t>(page));
    long n = -1;
    if (mincore(p, static_cast<size_t>(size), in.data()) == 0) {
        n = 0;
        for (unsigned char b : in) n += b & 1;
    }
    munmap(p, static_cast<size_t>(size));
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Usage: cache_file drop|pages|count FILE...\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode != "drop" && mode != "pages" && mode != "count") {
        std::fprintf(stderr, "cache_file: unknown mode %s\n", argv[1]);
        return 2;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const int fd = open(argv[i], O_RDONLY);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0) {
            std::fprintf(stderr, "cache_file: %s: %s\n", argv[i], std::strerror(errno));
            status = 1;
            continue;
        }
        bool ok = true;
        if (mode == "drop") ok = drop(fd);
        if (mode == "pages") ok = pages(fd, st.st_size);
        if (mode == "count") {
            const long n = count(fd, st.st_size);
            ok = n >= 0;
            if (ok) std::printf("%ld %ld\n", n, static_cast<long>((st.st_size + 4095) / 4096));
        }
        if (!ok) {
            std::fprintf(stderr, "cache_file %s %s: %s\n", argv[1], argv[i], std::strerror(errno));
            status = 1;
        }
        close(fd);
    }
    return status;
}

#include "platform/platform.hpp"

#include <cerrno>
#include <cfenv>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace platform {

namespace {
int fd_of(Handle h) { return static_cast<int>(h); }
std::string text_of(int err) { return std::strerror(err); }
}  // namespace

Handle std_in() { return 0; }
Handle std_out() { return 1; }
Handle std_err() { return 2; }

Handle open_read(const std::string& name, std::string& error) {
    int fd;
    do {
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = text_of(errno);
        return invalid_handle;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = text_of(EISDIR);
        return invalid_handle;
    }
    return fd;
}

Handle open_update(const std::string& name, std::string& error) {
    int fd;
    do {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = text_of(errno);
        return invalid_handle;
    }
    return fd;
}

std::int64_t file_size(Handle h) {
    struct stat st {};
    if (::fstat(fd_of(h), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::int64_t read_at(Handle h, void* buf, std::size_t n, std::int64_t offset, std::string& error) {
    auto* p = static_cast<char*>(buf);
    std::size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(fd_of(h), p + got, n - got, static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
        if (r < 0) {
            if (errno == EINTR) continue;
            error = text_of(errno);
            return -1;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<std::int64_t>(got);
}

std::int64_t read_next(Handle h, void* buf, std::size_t n, std::string& error) {
    for (;;) {
        ssize_t r = ::read(fd_of(h), buf, n);
        if (r >= 0) return r;
        if (errno == EINTR) continue;
        error = text_of(errno);
        return -1;
    }
}

bool write_all(Handle h, const void* data, std::size_t n, std::string& error) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t r = ::write(fd_of(h), p, n);
        if (r < 0) {
            if (errno == EINTR) continue;
            error = text_of(errno);
            return false;
        }
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

void truncate_empty(Handle h) {
    struct stat st {};
    if (::fstat(fd_of(h), &st) == 0 && S_ISREG(st.st_mode)) {
        (void)!::ftruncate(fd_of(h), 0);
    }
}

void advise_sequential(Handle h) {
#ifdef POSIX_FADV_SEQUENTIAL
    (void)::posix_fadvise(fd_of(h), 0, 0, POSIX_FADV_SEQUENTIAL);
#else
    (void)h;
#endif
}

bool close(Handle h, std::string& error) {
    if (::close(fd_of(h)) != 0 && errno != EINTR) {
        error = text_of(errno);
        return false;
    }
    return true;
}

FpFlags fp_raised() {
    FpFlags f;
    int e = std::fetestexcept(FE_ALL_EXCEPT);
    f.invalid = (e & FE_INVALID) != 0;
    f.divide_by_zero = (e & FE_DIVBYZERO) != 0;
    f.overflow = (e & FE_OVERFLOW) != 0;
    f.underflow = (e & FE_UNDERFLOW) != 0;
#if defined(__x86_64__) || defined(__i386__)
    f.denormal = (_mm_getcsr() & 0x0002u) != 0;  // DE bit of the SSE status register
#endif
    return f;
}

void fp_clear() {
    std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__x86_64__) || defined(__i386__)
    _mm_setcsr(_mm_getcsr() & ~0x003Fu);
#endif
}

void exit_process(int status) { std::_Exit(status); }

}  // namespace platform

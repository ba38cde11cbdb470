/*
 * Implements the platform layer over POSIX file descriptors, and each handle is the descriptor
 * number itself. System calls interrupted by a signal are made again, and errno is turned into an
 * Error with its kind. Truncating, writing, flushing, closing, replacing and removing first check
 * for a failure injected by a test. Views are mapped with mmap and must be read through
 * copy_from_view or copy_many_from_view. A per-thread guard turns a SIGBUS during those copies
 * into a false result.
 */
#include "platform/platform.hpp"
#include "platform/injected_failures.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <cstring>

#include <csetjmp>
#include <csignal>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif
#include <unistd.h>


namespace platform {

namespace {
int fd_of(Handle h) { return static_cast<int>(h); }
std::string text_of(int err) { return std::strerror(err); }

// Codes that are not listed keep the kind other with the system's text; for example, EIO gives
// other with strerror's text.
Error error_of(int err) {
    Error e;
    e.text = text_of(err);
    switch (err) {
        case ENOENT: e.kind = ErrorKind::absent; break;
        case EACCES:
        case EPERM: e.kind = ErrorKind::denied; break;
        case ENOSPC: e.kind = ErrorKind::disk_full; break;
        case EISDIR: e.kind = ErrorKind::is_directory; break;
        case ENOTDIR: e.kind = ErrorKind::not_directory; break;
        default: break;
    }
    return e;
}

// The failure a test asked of a call, as the system would give it.
bool injected_failure(injected::Call call, Error& error) {
    // Each asked kind is turned into one errno of that kind, so the text matches what the system
    // would print; other becomes EIO.
    const std::optional<ErrorKind> kind = injected::failure_of(call);
    if (!kind) return false;
    switch (*kind) {
        case ErrorKind::absent: error = error_of(ENOENT); break;
        case ErrorKind::denied: error = error_of(EACCES); break;
        case ErrorKind::disk_full: error = error_of(ENOSPC); break;
        case ErrorKind::is_directory: error = error_of(EISDIR); break;
        case ErrorKind::not_directory: error = error_of(ENOTDIR); break;
        case ErrorKind::other: error = error_of(EIO); break;
    }
    return true;
}

bool is_regular(int fd) {
    // A failed fstat also counts as not regular, so truncate_empty and flush_to_disk then return
    // true without doing anything.
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Makes a system call again while a signal interrupts it before it does anything.
template <class Call>
auto retried(Call call) {
    // Keeps the call's own result type (int or ssize_t). Only a negative result with EINTR is
    // retried; any other failure returns with errno left for the caller.
    decltype(call()) r;
    do {
        r = call();
    } while (r < 0 && errno == EINTR);
    return r;
}

int open_fd(const std::string& name, int flags) {
    // O_CLOEXEC keeps the descriptor out of programs started by exec. Mode 0666, reduced by the
    // umask, applies only when O_CREAT creates the file.
    return retried([&] { return ::open(name.c_str(), flags | O_CLOEXEC, 0666); });
}
}  // namespace

Handle std_in() { return 0; }
Handle std_out() { return 1; }
Handle std_err() { return 2; }

Handle open_read(const std::string& name, Error& error) {
    const int fd = open_fd(name, O_RDONLY);
    if (fd < 0) {
        error = error_of(errno);
        return invalid_handle;
    }
    // A directory opens fine with O_RDONLY on POSIX, so it is refused here with EISDIR. If fstat
    // itself fails, the descriptor is still returned.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = error_of(EISDIR);
        return invalid_handle;
    }
    return fd;
}

Handle open_update(const std::string& name, Error& error) {
    // There is no O_TRUNC, so an existing file keeps its content until truncate_empty is called.
    const int fd = open_fd(name, O_WRONLY | O_CREAT);
    if (fd < 0) {
        error = error_of(errno);
        return invalid_handle;
    }
    return fd;
}

Handle create_new(const std::string& name, Error& error, bool& taken) {
    // O_EXCL with O_CREAT fails with EEXIST whenever the name exists, a symbolic link included.
    // `taken` reads errno at once, before anything else can change it.
    const int fd = open_fd(name, O_WRONLY | O_CREAT | O_EXCL);
    taken = fd < 0 && errno == EEXIST;
    if (fd < 0) {
        error = error_of(errno);
        return invalid_handle;
    }
    return fd;
}

NameKind kind_of(const std::string& name) {
    struct stat st {};
    // A failure other than ENOENT, such as EACCES on a directory in the path, is reported as
    // regular rather than none. stat follows links, so a link to a file is regular.
    if (::stat(name.c_str(), &st) != 0) return errno == ENOENT ? NameKind::none : NameKind::regular;
    return S_ISREG(st.st_mode) ? NameKind::regular : NameKind::other;
}

std::optional<FileId> file_id(const std::string& name) {
    struct stat st {};
    // stat follows symbolic links, so a link and its target give the same device and inode.
    if (::stat(name.c_str(), &st) != 0) return std::nullopt;
    return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool replace_file(const std::string& from, const std::string& to, Error& error) {
    if (injected_failure(injected::Call::replace, error)) return false;
    // The injected failure is checked first, so nothing is renamed when a test asks for a failure.
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = error_of(errno);
    return false;
}

bool remove_file(const std::string& name, Error& error) {
    if (injected_failure(injected::Call::remove, error)) return false;
    if (::unlink(name.c_str()) == 0) return true;
    error = error_of(errno);
    return false;
}

std::int64_t file_size(Handle h) {
    struct stat st {};
    // Returns -1 both when fstat fails and for anything that is not a regular file.
    if (::fstat(fd_of(h), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::int64_t read_at(Handle h, void* buf, std::size_t n, std::int64_t offset, std::string& error) {
    auto* p = static_cast<char*>(buf);
    std::size_t got = 0;
    // pread may return fewer bytes than asked, so the loop goes on from offset + got. For example,
    // n = 100 with a first read of 60 asks 40 more at offset + 60. A zero return ends the loop
    // with a short count at the end of the file.
    while (got < n) {
        const ssize_t r = retried([&] {
            return ::pread(fd_of(h), p + got, n - got, static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
        });
        if (r < 0) {
            error = text_of(errno);
            return -1;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<std::int64_t>(got);
}

std::int64_t read_next(Handle h, void* buf, std::size_t n, std::string& error) {
    // This is a single read, which may return fewer bytes than asked; 0 means the end, and -1 sets
    // `error`.
    const ssize_t r = retried([&] { return ::read(fd_of(h), buf, n); });
    if (r < 0) error = text_of(errno);
    return r;
}

WriteOutcome write_stream(Handle h, const void* data, std::size_t n, Error& error) {
    // Only non-empty writes can be made to fail. EPIPE is seen only after report_closed_pipes;
    // before that the signal ends the process. Partial writes move p forward until n reaches 0.
    if (n > 0 && injected_failure(injected::Call::write, error)) return WriteOutcome::failed;
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t r = retried([&] { return ::write(fd_of(h), p, n); });
        if (r < 0) {
            const int err = errno;
            error = error_of(err);
            return err == EPIPE ? WriteOutcome::reader_gone : WriteOutcome::failed;
        }
        if (r == 0) {
            // A write that moves nothing and reports nothing would loop for ever.
            error = error_of(EIO);
            return WriteOutcome::failed;
        }
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return WriteOutcome::written;
}

bool write_all(Handle h, const void* data, std::size_t n, Error& error) {
    return write_stream(h, data, n, error) == WriteOutcome::written;
}

// With SIGPIPE ignored, a write to a pipe with no reader fails with EPIPE.
void report_closed_pipes() { std::signal(SIGPIPE, SIG_IGN); }

bool truncate_empty(Handle h, Error& error) {
    // Non-regular handles return true before the injected failure is checked, so a test cannot
    // make a pipe's truncate fail. ftruncate leaves the write offset where it was.
    if (!is_regular(fd_of(h))) return true;
    if (injected_failure(injected::Call::truncate, error)) return false;
    if (retried([&] { return ::ftruncate(fd_of(h), 0); }) == 0) return true;
    error = error_of(errno);
    return false;
}

bool flush_to_disk(Handle h, Error& error) {
    if (!is_regular(fd_of(h))) return true;
    if (injected_failure(injected::Call::flush, error)) return false;
    if (retried([&] { return ::fsync(fd_of(h)); }) == 0) return true;
    error = error_of(errno);
    return false;
}

void advise(Handle h, Advice advice) {
#ifdef POSIX_FADV_SEQUENTIAL
    // Offset 0 with length 0 covers the whole file; the result is ignored because the advice is
    // only a hint.
    const int how = advice == Advice::sequential ? POSIX_FADV_SEQUENTIAL
                    : advice == Advice::random   ? POSIX_FADV_RANDOM
                                                 : POSIX_FADV_NORMAL;
    (void)::posix_fadvise(fd_of(h), 0, 0, how);
#else
    (void)h, (void)advice;
#endif
}

void prefetch(Handle h, std::int64_t offset, std::int64_t length) {
#ifdef POSIX_FADV_WILLNEED
    // A non-positive length asks for nothing.
    if (length > 0) (void)::posix_fadvise(fd_of(h), static_cast<off_t>(offset), static_cast<off_t>(length), POSIX_FADV_WILLNEED);
#else
    (void)h, (void)offset, (void)length;
#endif
}

bool takes_prefetch() {
#ifdef POSIX_FADV_WILLNEED
    return true;
#else
    return false;
#endif
}

bool tells_cached(Handle h) {
    struct stat st {};
    if (::fstat(fd_of(h), &st) != 0) return false;
    // Root or the file's owner is told. Otherwise, on Linux, write access is tested with the
    // effective ids through the /proc/self/fd link for this descriptor. Other systems are assumed
    // to tell.
    if (::geteuid() == 0 || st.st_uid == ::geteuid()) return true;
#ifdef __linux__
    const std::string self = "/proc/self/fd/" + std::to_string(fd_of(h));
    return ::faccessat(AT_FDCWD, self.c_str(), W_OK, AT_EACCESS) == 0;
#else
    return true;
#endif
}

std::int64_t read_ahead_bytes(Handle h) {
#ifdef __linux__
    struct stat st {};
    if (::fstat(fd_of(h), &st) != 0) return -1;
    // The device's queue, or for a partition the queue of its disk.
    const std::string dev = "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
    for (const char* queue : {"/queue/read_ahead_kb", "/../queue/read_ahead_kb"}) {
        const int fd = open_fd(dev + queue, O_RDONLY);
        if (fd < 0) continue;
        char text[32] = {};
        const ssize_t n = retried([&] { return ::read(fd, text, sizeof text - 1); });
        ::close(fd);
        // read_ahead_kb is in KiB: "128" gives 131072 bytes, and strtoll stops at the line end. An
        // entry that cannot be opened or reads nothing tries the next one.
        if (n > 0) return std::strtoll(text, nullptr, 10) * 1024;
    }
#else
    (void)h;
#endif
    return -1;
}

std::int64_t page_faults() {
    struct rusage usage {};
#ifdef RUSAGE_THREAD
    if (::getrusage(RUSAGE_THREAD, &usage) != 0) return -1;
#else
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return -1;
#endif
    // Both minor faults and major faults count. RUSAGE_THREAD is used where the system defines it.
    return static_cast<std::int64_t>(usage.ru_minflt) + static_cast<std::int64_t>(usage.ru_majflt);
}

namespace {

// Views are placed on 2 MiB boundaries, so that a file whose cached pages are
// held in large blocks can be mapped a block at a time.
constexpr std::int64_t granularity = std::int64_t{1} << 21;

// A copy out of a view touches pages that vanish if another process cuts the
// file meanwhile; the system then raises SIGBUS. The copy is guarded: the
// handler jumps back to it, and the copy reports the bytes as missing. Two
// runs compared are read in two threads at once, and the signal goes to the
// thread whose copy faulted: each thread has its own guard, so that a fault
// never jumps to another thread's copy nor finds the guard cleared by it.
thread_local sigjmp_buf* volatile guarded_copy = nullptr;
// Filled by install_bus_guard with the action that was in place before, for faults that no guarded
// copy raised.
struct sigaction previous_bus_action {};

void on_bus_error(int sig, siginfo_t* info, void* context) {
    // The guard is cleared before the jump, so a later fault is never sent back to a stale buffer.
    // Jumping with 1 makes the copy's sigsetjmp return nonzero, and the copy returns false.
    if (sigjmp_buf* jump = guarded_copy) {
        guarded_copy = nullptr;
        siglongjmp(*jump, 1);
    }
    // Not raised by a guarded copy: whatever was there before handles it.
    if (previous_bus_action.sa_flags & SA_SIGINFO) {
        // A previous handler is called in the form it was installed with. With none, or with
        // SIG_DFL or SIG_IGN, the default action is restored and the signal raised again, so the
        // process ends by SIGBUS as it would with no guard.
        if (previous_bus_action.sa_sigaction != nullptr) {
            previous_bus_action.sa_sigaction(sig, info, context);
            return;
        }
    } else if (previous_bus_action.sa_handler != SIG_DFL && previous_bus_action.sa_handler != SIG_IGN &&
               previous_bus_action.sa_handler != nullptr) {
        previous_bus_action.sa_handler(sig);
        return;
    }
    ::signal(SIGBUS, SIG_DFL);
    ::raise(SIGBUS);
}

bool install_bus_guard() {
    struct sigaction action {};
    action.sa_sigaction = on_bus_error;
    // SA_NODEFER: the jump out of the handler leaves SIGBUS unblocked.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    // The previous action is saved by the same call that installs the new one.
    return ::sigaction(SIGBUS, &action, &previous_bus_action) == 0;
}

}  // namespace

std::int64_t view_granularity() { return granularity; }

bool map_view(Handle h, std::int64_t offset, std::int64_t length, View& view) {
    // The static local installs the guard once, on the first call; without it no view is ever
    // made.
    static const bool guarded = install_bus_guard();
    view = View{};
    // The view is reset first, so a refusal leaves it empty. With 2 MiB granularity, an offset of
    // 4 MiB is accepted and 3 MiB is refused.
    if (!guarded || length <= 0 || offset < 0 || offset % granularity != 0) return false;
    void* p = ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_SHARED, fd_of(h),
                     static_cast<off_t>(offset));
    if (p == MAP_FAILED) return false;
    view.data = static_cast<const unsigned char*>(p);
    view.offset = offset;
    view.length = length;
    return true;
}

void unmap_view(View& view) {
    // A view of length 0 was never mapped, so nothing is unmapped.
    if (view.length > 0) ::munmap(const_cast<unsigned char*>(view.data), static_cast<std::size_t>(view.length));
    view = View{};
}

int resident(const View& view, std::int64_t offset, std::int64_t length) {
    static const std::int64_t page = ::sysconf(_SC_PAGESIZE);
    if (view.length <= 0 || page <= 0) return -1;
    // The range is first cut to the mapped part of the view.
    const std::int64_t from = std::max(offset, view.offset);
    const std::int64_t to = std::min(offset + length, view.offset + view.length);
    if (from >= to) return 0;  // outside what was mapped: not known to be there
    // Page bounds are taken relative to the view's start. With 4096-byte pages, view.offset 0,
    // offset 5000 and length 10000: from is 5000 and to is 15000, first is 4096 and last is 16384,
    // so pages 1 to 3 are asked (n = 3).
    const std::int64_t first = (from - view.offset) / page * page;
    const std::int64_t last = (to - view.offset + page - 1) / page * page;
    unsigned char pages[64];
    for (std::int64_t at = first; at < last;) {
        // mincore is asked for at most 64 pages at a time, matching the size of `pages`.
        const std::int64_t n = std::min<std::int64_t>((last - at) / page, sizeof pages);
        if (::mincore(const_cast<unsigned char*>(view.data) + at, static_cast<std::size_t>(n * page), pages) != 0) return -1;
        for (std::int64_t i = 0; i < n; ++i) {
            // The low bit of each entry is set when that page is in memory.
            if ((pages[i] & 1) == 0) return 0;
        }
        at += n * page;
    }
    // Returns 1 only when the whole asked range lay inside the view; a range partly outside gives
    // 0 even if every mapped page is cached.
    return to - from == length ? 1 : 0;
}

bool copy_from_view(void* dst, const unsigned char* src, std::size_t n) {
    sigjmp_buf jump;
    // savemask 0 leaves the signal mask alone; SA_NODEFER has already kept SIGBUS unblocked. A
    // nonzero return means the handler jumped back here.
    if (sigsetjmp(jump, 0) != 0) return false;
    guarded_copy = &jump;
    // The fences stop the compiler from moving the copy outside the time the guard is set.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(dst, src, n);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    guarded_copy = nullptr;
    return true;
}

bool copy_many_from_view(const ViewCopy* copies, std::size_t count) {
    sigjmp_buf jump;
    // One guard covers every copy: a fault in any of them returns false, and copies already done
    // stay in their destinations.
    if (sigsetjmp(jump, 0) != 0) return false;
    guarded_copy = &jump;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    for (std::size_t i = 0; i < count; ++i) std::memcpy(copies[i].dst, copies[i].src, copies[i].n);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    guarded_copy = nullptr;
    return true;
}

bool close(Handle h, Error& error) {
    // Not made again on EINTR: the descriptor is released whatever close says,
    // and another thread may already have been given its number.
    if (::close(fd_of(h)) != 0 && errno != EINTR) {
        error = error_of(errno);
        return false;
    }
    // The injected failure is checked after the real close, so the descriptor is released as a
    // failed close would release it.
    return !injected_failure(injected::Call::close, error);
}

// _Exit runs no atexit handlers and flushes no stdio streams.
void exit_process(int status) { std::_Exit(status); }

// argv is taken as given, without the program's name; argc 1 gives an empty list.
std::vector<std::string> arguments(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }

}  // namespace platform

// The platform layer on Windows: files and standard streams through the Win32
// handles (ReadFile and WriteFile move bytes unchanged, so no line end is ever
// translated), error texts from the system, and the process end with the whole
// exit status.
#include "platform/platform.hpp"
#include "platform/injected_failures.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

// The command line is taken as typed: no wildcard expansion of the arguments
// by the start-up code of the C run-time library.
extern "C" {
int _dowildcard = 0;
}

namespace platform {

namespace {

// ReadFile and WriteFile take 32-bit counts; larger requests go in slices.
constexpr std::size_t max_slice = 1u << 30;

HANDLE handle_of(Handle h) { return reinterpret_cast<HANDLE>(h); }
Handle from_handle(HANDLE h) { return reinterpret_cast<Handle>(h); }

// The system's text for an error code, without the line end that ends it.
std::string text_of(DWORD code) {
    char* text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&text), 0,
                                   nullptr);
    std::string s;
    if (n != 0 && text != nullptr) s.assign(text, n);
    if (text != nullptr) LocalFree(text);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    if (s.empty()) s = "Error " + std::to_string(code);
    return s;
}

Error error_of(DWORD code) {
    Error e;
    e.text = text_of(code);
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: e.kind = ErrorKind::absent; break;
        case ERROR_ACCESS_DENIED: e.kind = ErrorKind::denied; break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: e.kind = ErrorKind::disk_full; break;
        case ERROR_DIRECTORY: e.kind = ErrorKind::not_directory; break;
        default: break;
    }
    return e;
}

// Why a name could not be opened. Windows refuses to open a directory as a
// file with "access denied": it is told as a directory.
Error open_error_of(const std::string& name, DWORD code) {
    Error e = error_of(code);
    if (code == ERROR_ACCESS_DENIED) {
        const DWORD attributes = GetFileAttributesA(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            e.kind = ErrorKind::is_directory;
    }
    return e;
}

// The failure a test asked of a call, as the system would give it.
bool injected_failure(injected::Call call, Error& error) {
    const std::optional<ErrorKind> kind = injected::failure_of(call);
    if (!kind) return false;
    switch (*kind) {
        case ErrorKind::absent: error = error_of(ERROR_FILE_NOT_FOUND); break;
        case ErrorKind::denied: error = error_of(ERROR_ACCESS_DENIED); break;
        case ErrorKind::disk_full: error = error_of(ERROR_DISK_FULL); break;
        case ErrorKind::is_directory:
            error = error_of(ERROR_ACCESS_DENIED);
            error.kind = ErrorKind::is_directory;
            break;
        case ErrorKind::not_directory: error = error_of(ERROR_DIRECTORY); break;
        case ErrorKind::other: error = error_of(ERROR_GEN_FAILURE); break;
    }
    return true;
}

bool is_disk_file(HANDLE h) { return GetFileType(h) == FILE_TYPE_DISK; }

// The end of the data rather than a failure: a file read past its end, or a
// pipe whose writer has closed it.
bool is_end(DWORD code) { return code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE; }

}  // namespace

Handle std_in() { return from_handle(GetStdHandle(STD_INPUT_HANDLE)); }
Handle std_out() { return from_handle(GetStdHandle(STD_OUTPUT_HANDLE)); }
Handle std_err() { return from_handle(GetStdHandle(STD_ERROR_HANDLE)); }

Handle open_read(const std::string& name, Error& error) {
    // A directory cannot be opened without FILE_FLAG_BACKUP_SEMANTICS, so it
    // is refused here as on POSIX.
    HANDLE h = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = open_error_of(name, GetLastError());
        return invalid_handle;
    }
    return from_handle(h);
}

Handle open_update(const std::string& name, Error& error) {
    // OPEN_ALWAYS creates a missing file and keeps the content of an existing one.
    HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = open_error_of(name, GetLastError());
        return invalid_handle;
    }
    return from_handle(h);
}

Handle create_new(const std::string& name, Error& error, bool& taken) {
    HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        taken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
        error = open_error_of(name, code);
        return invalid_handle;
    }
    taken = false;
    return from_handle(h);
}

NameKind kind_of(const std::string& name) {
    // Opened without access, which reaches devices (NUL, CON) and directories too.
    HANDLE h = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? NameKind::none : NameKind::regular;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool regular = is_disk_file(h) && GetFileInformationByHandle(h, &info) &&
                         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    CloseHandle(h);
    return regular ? NameKind::regular : NameKind::other;
}

std::optional<FileId> file_id(const std::string& name) {
    // Opened without access, following links, which reaches any file.
    HANDLE h = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!known) return std::nullopt;
    return FileId{info.dwVolumeSerialNumber,
                  (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

bool replace_file(const std::string& from, const std::string& to, Error& error) {
    if (injected_failure(injected::Call::replace, error)) return false;
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    error = open_error_of(to, GetLastError());
    return false;
}

bool remove_file(const std::string& name, Error& error) {
    if (injected_failure(injected::Call::remove, error)) return false;
    if (DeleteFileA(name.c_str())) return true;
    error = error_of(GetLastError());
    return false;
}

std::int64_t file_size(Handle h) {
    if (!is_disk_file(handle_of(h))) return -1;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_of(h), &size)) return -1;
    return static_cast<std::int64_t>(size.QuadPart);
}

std::int64_t read_at(Handle h, void* buf, std::size_t n, std::int64_t offset, std::string& error) {
    auto* p = static_cast<char*>(buf);
    std::size_t got = 0;
    while (got < n) {
        const std::uint64_t at = static_cast<std::uint64_t>(offset) + got;
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        const DWORD want = static_cast<DWORD>(n - got < max_slice ? n - got : max_slice);
        DWORD r = 0;
        if (!ReadFile(handle_of(h), p + got, want, &r, &where)) {
            const DWORD code = GetLastError();
            if (is_end(code)) break;
            error = text_of(code);
            return -1;
        }
        if (r == 0) break;
        got += r;
    }
    return static_cast<std::int64_t>(got);
}

std::int64_t read_next(Handle h, void* buf, std::size_t n, std::string& error) {
    const DWORD want = static_cast<DWORD>(n < max_slice ? n : max_slice);
    DWORD r = 0;
    if (!ReadFile(handle_of(h), buf, want, &r, nullptr)) {
        const DWORD code = GetLastError();
        if (is_end(code)) return 0;
        error = text_of(code);
        return -1;
    }
    return static_cast<std::int64_t>(r);
}

WriteOutcome write_stream(Handle h, const void* data, std::size_t n, Error& error) {
    if (n > 0 && injected_failure(injected::Call::write, error)) return WriteOutcome::failed;
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const DWORD want = static_cast<DWORD>(n < max_slice ? n : max_slice);
        DWORD r = 0;
        if (!WriteFile(handle_of(h), p, want, &r, nullptr)) {
            const DWORD code = GetLastError();
            error = error_of(code);
            // A pipe whose reader has closed it: "The pipe is being closed" on
            // Windows, "Pipe not connected" under wine.
            const bool gone = code == ERROR_NO_DATA || code == ERROR_BROKEN_PIPE || code == ERROR_PIPE_NOT_CONNECTED;
            return gone ? WriteOutcome::reader_gone : WriteOutcome::failed;
        }
        if (r == 0) {
            // A write that moves nothing and reports no error would loop for ever.
            error = error_of(ERROR_WRITE_FAULT);
            return WriteOutcome::failed;
        }
        p += r;
        n -= r;
    }
    return WriteOutcome::written;
}

bool write_all(Handle h, const void* data, std::size_t n, Error& error) {
    return write_stream(h, data, n, error) == WriteOutcome::written;
}

// Windows has no signal for a closed pipe: the write fails, and is reported so.
void report_closed_pipes() {}

bool truncate_empty(Handle h, Error& error) {
    HANDLE file = handle_of(h);
    if (!is_disk_file(file)) return true;
    if (injected_failure(injected::Call::truncate, error)) return false;
    // Like ftruncate: the file becomes empty and the write position stays where it was.
    LARGE_INTEGER zero{};
    LARGE_INTEGER here{};
    if (!SetFilePointerEx(file, zero, &here, FILE_CURRENT)) {
        error = error_of(GetLastError());
        return false;
    }
    bool cut = SetFilePointerEx(file, zero, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    if (!cut) error = error_of(GetLastError());
    if (!SetFilePointerEx(file, here, nullptr, FILE_BEGIN) && cut) {
        error = error_of(GetLastError());
        cut = false;
    }
    return cut;
}

bool flush_to_disk(Handle h, Error& error) {
    HANDLE file = handle_of(h);
    if (!is_disk_file(file)) return true;
    if (injected_failure(injected::Call::flush, error)) return false;
    if (FlushFileBuffers(file)) return true;
    error = error_of(GetLastError());
    return false;
}

void advise(Handle, Advice) {
    // Files are opened for reading with FILE_FLAG_SEQUENTIAL_SCAN; the advice
    // cannot be changed on an open handle.
}

// The cache manager reads ahead of sequential reads on its own; positioned
// reads of pages far apart are not announced.
void prefetch(Handle, std::int64_t, std::int64_t) {}
bool takes_prefetch() { return false; }

std::int64_t read_ahead_bytes(Handle) { return -1; }
std::int64_t page_faults() { return -1; }

// Files are read, not mapped: a mapped view of a file cut by another process
// would fault in a way this build cannot recover from.
std::int64_t view_granularity() { return std::int64_t{1} << 21; }
bool map_view(Handle, std::int64_t, std::int64_t, View& view) {
    view = View{};
    return false;
}
void unmap_view(View& view) { view = View{}; }
int resident(const View&, std::int64_t, std::int64_t) { return -1; }
bool tells_cached(Handle) { return false; }
bool copy_from_view(void*, const unsigned char*, std::size_t) { return false; }
bool copy_many_from_view(const ViewCopy*, std::size_t) { return false; }

bool close(Handle h, Error& error) {
    if (!CloseHandle(handle_of(h))) {
        error = error_of(GetLastError());
        return false;
    }
    return !injected_failure(injected::Call::close, error);
}

void exit_process(int status) {
    // ExitProcess keeps all 32 bits of the status: 998 stays 998.
    ExitProcess(static_cast<UINT>(status));
}

namespace {

// A UTF-16 text of the system in UTF-8 (a lone surrogate becomes U+FFFD).
std::string utf8_of(const wchar_t* wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string text(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(n - 1));
    return text;
}

}  // namespace

std::vector<std::string> arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(utf8_of(wide[i]));
    LocalFree(wide);
    return args;
}

}  // namespace platform

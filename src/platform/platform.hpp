// The thin layer between the tool and the operating system: files, standard
// streams, the floating-point status and the end of the process. Nothing else
// in the tool includes an operating-system header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

using Handle = std::intptr_t;
inline constexpr Handle invalid_handle = -1;

// A failed call of the system: the system's own text, and what kind of
// failure it is where the tool's messages tell the common ones apart.
enum class ErrorKind { other, absent, denied, disk_full, is_directory, not_directory };
struct Error {
    ErrorKind kind = ErrorKind::other;
    std::string text;
};

Handle std_in();
Handle std_out();
Handle std_err();

// Opens an existing file for reading. On failure returns invalid_handle with
// `error` set.
Handle open_read(const std::string& name, Error& error);
// The same where only the system's text is told.
inline Handle open_read(const std::string& name, std::string& error) {
    Error e;
    const Handle h = open_read(name, e);
    if (h == invalid_handle) error = std::move(e.text);
    return h;
}

// Opens a file for writing from its start, creating it when missing; an
// existing file is not emptied (see truncate_empty).
Handle open_update(const std::string& name, Error& error);

// Creates a file that does not exist yet, for writing. On failure returns
// invalid_handle with `error` set, and `taken` tells whether the name was
// already taken.
Handle create_new(const std::string& name, Error& error, bool& taken);

// What a name stands for: nothing, a regular file, or something else (a
// directory, a device, a pipe).
enum class NameKind { none, regular, other };
NameKind kind_of(const std::string& name);

// Which file a name stands for, whatever the name it is reached by (a
// symbolic link, a hard link, a path through other directories): the device
// and the file's number on it. None when the name reaches no file.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    bool operator==(const FileId&) const = default;
};
std::optional<FileId> file_id(const std::string& name);
// Whether two names reach the same file (false when either reaches none).
inline bool same_file(const std::string& a, const std::string& b) {
    const std::optional<FileId> x = file_id(a);
    return x && x == file_id(b);
}

// Puts the file `from` in the place of `to` in one step, replacing the file
// that `to` names; both in the same directory. False with `error` set.
bool replace_file(const std::string& from, const std::string& to, Error& error);

// Removes a file; false with `error` set when it cannot.
bool remove_file(const std::string& name, Error& error);

// Size in bytes of an open file, or -1 when it has none (a pipe, a device).
std::int64_t file_size(Handle h);

// Reads up to n bytes at the given offset without moving any shared position.
// Returns the number of bytes read (0 at the end of the file), or -1 with `error` set.
std::int64_t read_at(Handle h, void* buf, std::size_t n, std::int64_t offset, std::string& error);

// Reads up to n bytes from the current position (standard input, text files).
std::int64_t read_next(Handle h, void* buf, std::size_t n, std::string& error);

// Writes all n bytes; false with `error` set on failure.
bool write_all(Handle h, const void* data, std::size_t n, Error& error);

// Writes all n bytes to a stream that may be a pipe, telling a reader that has
// gone (the pipe closed at its other end) from other failures.
enum class WriteOutcome { written, reader_gone, failed };
WriteOutcome write_stream(Handle h, const void* data, std::size_t n, Error& error);

// From now on a write to a pipe whose reader has gone fails (reader_gone)
// instead of ending the process with a signal.
void report_closed_pipes();

// Cuts a file to zero length; false with `error` set when the system refuses.
// Devices and pipes, which cannot be cut, are left as they are.
bool truncate_empty(Handle h, Error& error);

// Hands what was written to a regular file to the device, so that a failure
// the system would only meet later (a full disk under delayed allocation, a
// device error) is known now; false with `error` set. Devices and pipes have
// nothing to hand over.
bool flush_to_disk(Handle h, Error& error);

// How the file will be read, so that the system reads ahead (sequential),
// reads only the pages asked for (random), or does as it sees fit (normal).
enum class Advice { normal, sequential, random };
void advise(Handle h, Advice advice);
inline void advise_sequential(Handle h) { advise(h, Advice::sequential); }

// Asks the system to bring `length` bytes of the file from `offset` into its
// cache now, without waiting for them. A hint: nothing is reported. Whether
// the system takes such hints at all:
void prefetch(Handle h, std::int64_t offset, std::int64_t length);
bool takes_prefetch();

// How far the system reads ahead of sequential reads of the file (the
// read-ahead of the device under it), -1 when it does not tell.
std::int64_t read_ahead_bytes(Handle h);

// Page faults of the calling thread so far (of the process where the system
// does not count them by thread), -1 where the system does not count them:
// what a reading makes fault is not mixed with what another thread reading
// another file does meanwhile.
std::int64_t page_faults();

// A read-only view of part of a file, mapped into memory.
struct View {
    const unsigned char* data = nullptr;
    std::int64_t offset = 0;  // file offset of data[0]
    std::int64_t length = 0;  // 0: no view
};

// Offsets of views are multiples of this many bytes.
std::int64_t view_granularity();

// Maps `length` bytes of the file from `offset` (a multiple of
// view_granularity()). False when the file cannot be mapped: the caller reads
// it instead.
bool map_view(Handle h, std::int64_t offset, std::int64_t length, View& view);
void unmap_view(View& view);

// Whether the file's bytes under [offset, offset + length) of a view are in
// the system's cache: 1 every page, 0 some page missing, -1 when the system
// cannot tell. The pages are not touched.
int resident(const View& view, std::int64_t offset, std::int64_t length);
// Whether the system tells this process which pages of the file it caches.
// Linux tells it only for files the process owns or may write: for others it
// shows no page cached.
bool tells_cached(Handle h);

// Copies n bytes out of a view. False when they are no longer there: the file
// was cut shorter after the view was made (the process is not harmed).
bool copy_from_view(void* dst, const unsigned char* src, std::size_t n);

// Several copies out of a view under one guard; false as above.
struct ViewCopy {
    void* dst;
    const unsigned char* src;
    std::size_t n;
};
bool copy_many_from_view(const ViewCopy* copies, std::size_t count);

// Closes the file; false with `error` set when the close reports a failure.
bool close(Handle h, Error& error);
inline bool close(Handle h, std::string& error) {
    Error e;
    if (close(h, e)) return true;
    error = std::move(e.text);
    return false;
}

// The sticky floating-point flags raised so far in the run.
struct FpFlags {
    bool invalid = false;
    bool divide_by_zero = false;
    bool overflow = false;
    bool underflow = false;
    bool denormal = false;  // denormal operand, where the processor records it
};
FpFlags fp_raised();
void fp_clear();
// The raised flags as one set of bits, and the clearing of every flag raised
// since such a set was taken: code that must leave the status as it found it
// takes the set on entry and puts it back on exit.
std::uint32_t fp_status();
void fp_restore(std::uint32_t status);

// Ends the process with the whole exit status.
[[noreturn]] void exit_process(int status);

// The arguments after the program's name, in UTF-8. Windows hands argv over
// in the console's code page, which cannot hold every name (Pont-de-Ce with
// its accent may arrive as a question mark): there they are taken from the
// command line as the system keeps it, in UTF-16. Elsewhere argv as given.
std::vector<std::string> arguments(int argc, char** argv);

}  // namespace platform

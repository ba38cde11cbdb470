/*
 * Sends a command's text to standard output or to a file. A path with nothing on it, or with a
 * regular file, is written through a new temporary file beside it, which is flushed to disk,
 * closed and then put in the path's place. An existing path that is neither (kind `other`) is
 * opened and written in place. Every file failure goes through `discard`, which closes the handle
 * and removes the temporary file, and the message says so when that removal fails. The order is:
 * construct, `write`, `close`; the destructor cleans up when `close` was not reached.
 */
#include "cli/output.hpp"

#include <filesystem>
#include <random>
#include <system_error>

#include "cli/failure.hpp"
#include "cli/run_files.hpp"
#include "cli/system_error_text.hpp"
#include "platform/platform.hpp"

namespace cli {

namespace {

// A name beside `path` that no file has yet: the path with a random suffix.
std::string temporary_name(const std::string& path, unsigned attempt) {
    // Mixing in the attempt number gives each retry a different suffix even if the device repeats
    // itself.
    static std::random_device device;
    static const char* const digits = "0123456789abcdef";
    std::uint32_t r = device() ^ (attempt * 2654435761u);
    std::string name = path + ".rododori-";
    // Eight hex digits, lowest nibble first: r = 0x1234abcd gives "dcba4321".
    for (int i = 0; i < 8; ++i, r >>= 4) name += digits[r & 15u];
    return name + ".tmp";
}

// Creates a new file of a name beside `path`, for writing; `name` is its
// name, or "" with `error` set when none could be created.
platform::Handle create_beside(const std::string& path, std::string& name, platform::Error& error) {
    platform::Handle handle = platform::invalid_handle;
    // Only a name already taken leads to another try, up to 100; any other error stops at once
    // with `error` set.
    for (unsigned attempt = 0; attempt < 100 && handle == platform::invalid_handle; ++attempt) {
        bool taken = false;
        name = temporary_name(path, attempt);
        handle = platform::create_new(name, error, taken);
        if (!taken) break;
    }
    if (handle == platform::invalid_handle) name.clear();
    return handle;
}

}  // namespace

std::optional<std::string> output_file(const std::optional<std::string>& option) {
    // Both "-" and no option mean standard output.
    if (option && *option == "-") return std::nullopt;
    return option;
}

namespace {

// The path a name stands for, its links resolved as far as they exist: a run
// file not there yet (a Rivo_fin.ini still to come) is known by it.
std::optional<std::filesystem::path> resolved(const std::string& name) {
    std::error_code failed;
    // A name that cannot be resolved gives nullopt, which then never compares equal.
    std::filesystem::path p = std::filesystem::weakly_canonical(name, failed);
    if (failed) return std::nullopt;
    return p;
}

}  // namespace

void refuse_run_files_as_output(const std::optional<std::string>& path, const std::string& base) {
    if (!path) return;
    // The file by its identity on the disk, whatever name reaches it; a
    // file not there yet by the path it would have.
    const std::optional<platform::FileId> output = platform::file_id(*path);
    const std::optional<std::filesystem::path> output_path = resolved(*path);
    for (const std::string& file : files_of_run(base)) {
        // An existing output is compared by disk identity, which catches links and other paths to
        // it. Otherwise the resolved paths are compared, and that match fails when the output path
        // could not be resolved.
        const bool same = output ? platform::file_id(file) == output : output_path && resolved(file) == output_path;
        if (same) throw Failure(status_usage, "le fichier de sortie " + *path + " est le fichier " + file + " du calcul");
    }
}

Output::Output(const std::optional<std::string>& path) : path_(path), handle_(platform::std_out()) {
    if (!path_) return;
    platform::Error error;
    // Written directly: `temporary_` stays empty, so nothing is replaced or removed later.
    if (platform::kind_of(*path_) == platform::NameKind::other) {
        handle_ = platform::open_update(*path_, error);
    } else {
        handle_ = create_beside(*path_, temporary_, error);
    }
    if (handle_ == platform::invalid_handle) file_failure("impossible de creer le fichier " + *path_ + " : " + french_text(error));
    // `open_` is set only once a handle exists, so `discard` never closes an invalid one.
    open_ = true;
}

std::string create_temporary_beside(const std::string& path) {
    std::string name;
    platform::Error error;
    const platform::Handle handle = create_beside(path, name, error);
    if (handle == platform::invalid_handle) file_failure("impossible de creer le fichier " + path + " : " + french_text(error));
    // When the close fails, removal is tried and its own error ignored, so the failure reported is
    // the close's.
    if (!platform::close(handle, error)) {
        platform::Error ignored;
        (void)platform::remove_file(name, ignored);
        file_failure("impossible de creer le fichier " + path + " : " + french_text(error));
    }
    return name;
}

Output::~Output() { (void)discard(); }

std::string Output::discard() {
    if (open_) {
        open_ = false;
        platform::Error ignored;
        platform::close(handle_, ignored);
    }
    if (temporary_.empty()) return "";
    // Clearing after the move leaves it surely empty, so a second `discard` (from the destructor)
    // does nothing.
    const std::string temporary = std::move(temporary_);
    temporary_.clear();
    platform::Error error;
    if (platform::remove_file(temporary, error)) return "";
    return " (le fichier temporaire " + temporary + " reste : " + french_text(error) + ")";
}

void Output::fail(const std::string& what, const std::string& reason) {
    const std::string left = discard();
    file_failure(what + " : " + reason + left);
}

void Output::write(std::string_view text) {
    platform::Error error;
    if (!path_) {
        switch (platform::write_stream(handle_, text.data(), text.size(), error)) {
            case platform::WriteOutcome::written: return;
            // A vanished reader is its own exception, not a Failure.
            case platform::WriteOutcome::reader_gone: throw ReaderGone{};
            case platform::WriteOutcome::failed:
                file_failure("ecriture impossible sur la sortie standard : " + french_text(error));
        }
        return;
    }
    if (!platform::write_all(handle_, text.data(), text.size(), error))
        fail("ecriture impossible dans le fichier " + *path_, french_text(error));
}

void Output::close() {
    // Standard output and an already closed output have nothing to end.
    if (!open_ || !path_) return;
    platform::Error error;
    // The text reaches the device before the rename, so a late write error is told while the older
    // file is still there.
    if (!platform::flush_to_disk(handle_, error)) fail("ecriture impossible dans le fichier " + *path_, french_text(error));
    // Cleared before closing, so that a failure of the close leads `discard` to skip closing the
    // handle again.
    open_ = false;
    if (!platform::close(handle_, error)) fail("ecriture impossible dans le fichier " + *path_, french_text(error));
    if (temporary_.empty()) return;
    if (!platform::replace_file(temporary_, *path_, error))
        fail("impossible de remplacer le fichier " + *path_, french_text(error));
    // Cleared so that the destructor does not remove the file that now bears the path's name.
    temporary_.clear();
}

void write_output(const std::optional<std::string>& path, std::string_view text) {
    Output out(path);
    out.write(text);
    out.close();
}

void write_error_line(std::string_view line, bool crlf) {
    std::string text(line);
    text += crlf ? "\r\n" : "\n";
    platform::Error ignored;
    (void)platform::write_all(platform::std_err(), text.data(), text.size(), ignored);
}

}  // namespace cli

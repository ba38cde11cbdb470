/*
 * Reads a file or standard input whole into a string, 64 KiB at a time, and turns any failure into
 * a Failure with the files status. A failed open is told in French through french_text; a failed
 * read keeps the text read_next gives.
 */
#include "cli/whole_text.hpp"

#include <cstdint>

#include "cli/failure.hpp"
#include "cli/system_error_text.hpp"
#include "platform/platform.hpp"

namespace cli {

namespace {

bool read_all(platform::Handle h, std::string& text, std::string& error) {
    char buf[65536];
    for (;;) {
        const std::int64_t n = platform::read_next(h, buf, sizeof buf, error);
        if (n < 0) return false;
        if (n == 0) return true;
        text.append(buf, static_cast<std::size_t>(n));
    }
}

}  // namespace

std::string read_whole_text(const std::string& path, const std::string& on_input, const std::string& file_words) {
    std::string error;
    std::string text;
    if (path == "-") {
        if (!read_all(platform::std_in(), text, error))
            throw Failure(status_files, "impossible de lire " + on_input + " sur l'entree standard : " + error);
        return text;
    }
    platform::Error failed;
    const platform::Handle h = platform::open_read(path, failed);
    if (h == platform::invalid_handle) error = french_text(failed);
    const bool read = h != platform::invalid_handle && read_all(h, text, error);
    // The handle is closed whether or not the read worked, and a close error is dropped: the text
    // is already read, or the read failure is what gets told.
    if (h != platform::invalid_handle) {
        std::string ignored;
        platform::close(h, ignored);
    }
    if (!read) throw Failure(status_files, "impossible de lire " + file_words + " " + path + " : " + error);
    return text;
}

}  // namespace cli

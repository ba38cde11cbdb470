// A requests file read whole, then split into its requests: such files hold
// hundreds of short lines, and a byte order mark can only be told at the start
// of the whole text.
#include "cli/failure.hpp"
#include "cli/system_error_text.hpp"
#include "cli/values.hpp"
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

std::vector<RequestText> read_requests(const std::string& path) {
    std::string error;
    std::string text;
    if (path == "-") {
        if (!read_all(platform::std_in(), text, error))
            throw Failure(status_files, "impossible de lire les demandes sur l'entree standard : " + error);
        return split_requests(text, "l'entree standard");
    }
    platform::Error failed;
    const platform::Handle h = platform::open_read(path, failed);
    if (h == platform::invalid_handle) error = french_text(failed);
    const bool read = h != platform::invalid_handle && read_all(h, text, error);
    if (h != platform::invalid_handle) {
        std::string ignored;
        platform::close(h, ignored);
    }
    if (!read) throw Failure(status_files, "impossible de lire le fichier de demandes " + path + " : " + error);
    return split_requests(text, path);
}

}  // namespace cli

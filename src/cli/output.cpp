#include "cli/output.hpp"

#include <filesystem>
#include <system_error>

#include "cli/failure.hpp"
#include "platform/platform.hpp"

namespace cli {

void check_output_path(const std::optional<std::string>& path, const std::string& read_file) {
    if (!path) return;
    std::error_code ignored;
    if (std::filesystem::equivalent(*path, read_file, ignored)) {
        throw Failure(status_usage, "le fichier de sortie " + *path + " est le fichier lu " + read_file);
    }
}

void write_output(const std::optional<std::string>& path, std::string_view text) {
    std::string error;
    if (!path) {
        switch (platform::write_stream(platform::std_out(), text.data(), text.size(), error)) {
            case platform::WriteOutcome::written: return;
            case platform::WriteOutcome::reader_gone: throw ReaderGone{};
            case platform::WriteOutcome::failed: file_failure("ecriture impossible sur la sortie standard : " + error);
        }
        return;
    }
    const platform::Handle h = platform::open_update(*path, error);
    if (h == platform::invalid_handle) file_failure("impossible de creer le fichier " + *path + " : " + error);
    platform::truncate_empty(h);
    const bool written = platform::write_all(h, text.data(), text.size(), error);
    std::string close_error;
    const bool closed = platform::close(h, close_error);
    if (!written) file_failure("ecriture impossible dans le fichier " + *path + " : " + error);
    if (!closed) file_failure("ecriture impossible dans le fichier " + *path + " : " + close_error);
}

void write_error_line(std::string_view line, bool crlf) {
    std::string text(line);
    text += crlf ? "\r\n" : "\n";
    std::string ignored;
    (void)platform::write_all(platform::std_err(), text.data(), text.size(), ignored);
}

}  // namespace cli

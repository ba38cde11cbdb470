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

Output::Output(const std::optional<std::string>& path) : path_(path), handle_(platform::std_out()) {
    if (!path_) return;
    std::string error;
    handle_ = platform::open_update(*path_, error);
    if (handle_ == platform::invalid_handle) file_failure("impossible de creer le fichier " + *path_ + " : " + error);
    open_ = true;
    platform::truncate_empty(handle_);
}

Output::~Output() {
    if (open_) {
        std::string ignored;
        platform::close(handle_, ignored);
    }
}

void Output::write(std::string_view text) {
    std::string error;
    if (!path_) {
        switch (platform::write_stream(handle_, text.data(), text.size(), error)) {
            case platform::WriteOutcome::written: return;
            case platform::WriteOutcome::reader_gone: throw ReaderGone{};
            case platform::WriteOutcome::failed: file_failure("ecriture impossible sur la sortie standard : " + error);
        }
        return;
    }
    if (!platform::write_all(handle_, text.data(), text.size(), error))
        file_failure("ecriture impossible dans le fichier " + *path_ + " : " + error);
}

void Output::close() {
    if (!open_) return;
    open_ = false;
    std::string error;
    if (!platform::close(handle_, error)) file_failure("ecriture impossible dans le fichier " + *path_ + " : " + error);
}

void write_output(const std::optional<std::string>& path, std::string_view text) {
    Output out(path);
    out.write(text);
    out.close();
}

void write_error_line(std::string_view line, bool crlf) {
    std::string text(line);
    text += crlf ? "\r\n" : "\n";
    std::string ignored;
    (void)platform::write_all(platform::std_err(), text.data(), text.size(), ignored);
}

}  // namespace cli

#include "cli/output.hpp"

#include <filesystem>
#include <random>
#include <system_error>

#include "cli/failure.hpp"
#include "platform/platform.hpp"

namespace cli {

namespace {

// A name beside `path` that no file has yet: the path with a random suffix.
std::string temporary_name(const std::string& path, unsigned attempt) {
    static std::random_device device;
    static const char* const digits = "0123456789abcdef";
    std::uint32_t r = device() ^ (attempt * 2654435761u);
    std::string name = path + ".rododori-";
    for (int i = 0; i < 8; ++i, r >>= 4) name += digits[r & 15u];
    return name + ".tmp";
}

}  // namespace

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
    if (platform::kind_of(*path_) == platform::NameKind::other) {
        handle_ = platform::open_update(*path_, error);
    } else {
        handle_ = platform::invalid_handle;
        for (unsigned attempt = 0; attempt < 100 && handle_ == platform::invalid_handle; ++attempt) {
            bool taken = false;
            temporary_ = temporary_name(*path_, attempt);
            handle_ = platform::create_new(temporary_, error, taken);
            if (!taken) break;
        }
    }
    if (handle_ == platform::invalid_handle) file_failure("impossible de creer le fichier " + *path_ + " : " + error);
    open_ = true;
}

Output::~Output() { discard(); }

void Output::discard() {
    if (open_) {
        open_ = false;
        std::string ignored;
        platform::close(handle_, ignored);
    }
    if (!temporary_.empty()) {
        (void)platform::remove_file(temporary_);
        temporary_.clear();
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
    if (!platform::write_all(handle_, text.data(), text.size(), error)) {
        discard();
        file_failure("ecriture impossible dans le fichier " + *path_ + " : " + error);
    }
}

void Output::close() {
    if (!open_) return;
    open_ = false;
    std::string error;
    if (!platform::close(handle_, error)) {
        discard();
        file_failure("ecriture impossible dans le fichier " + *path_ + " : " + error);
    }
    if (temporary_.empty()) return;
    if (!platform::replace_file(temporary_, *path_, error)) {
        discard();
        file_failure("impossible de remplacer le fichier " + *path_ + " : " + error);
    }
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
    std::string ignored;
    (void)platform::write_all(platform::std_err(), text.data(), text.size(), ignored);
}

}  // namespace cli

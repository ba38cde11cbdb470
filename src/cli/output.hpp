// Where a command writes its table or document: standard output, or the
// file of -o. The file is opened only when the text is ready, so a command
// that fails leaves an existing file as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// Refuses an output file that is one of the run's files being read.
void check_output_path(const std::optional<std::string>& path, const std::string& read_file);

// The file (created or emptied when opened) or standard output. A reader of
// standard output that has gone ends the tool quietly (ReaderGone); other
// failures are a Failure with status 3.
class Output {
public:
    explicit Output(const std::optional<std::string>& path);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    void write(std::string_view text);
    void close();

private:
    std::optional<std::string> path_;
    std::intptr_t handle_;
    bool open_ = false;
};

// Writes `text` whole through an Output.
void write_output(const std::optional<std::string>& path, std::string_view text);

// Writes a message line on standard error.
void write_error_line(std::string_view line, bool crlf = false);

}  // namespace cli

// Where a command writes its table or document: standard output, or the
// file of -o. The file is opened only when the text is ready, and written
// safely: the text goes to a temporary file beside it, which takes its place
// only once whole, so that a failure never leaves half a table nor destroys
// an older one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// The file of -o: none for standard output, which "-" names too.
std::optional<std::string> output_file(const std::optional<std::string>& option);

// Refuses (status 2) an output file that is one of the run's files, read by
// this command or not, by whatever name it is reached (a link, another path):
// writing it would destroy the run.
void refuse_run_files_as_output(const std::optional<std::string>& path, const std::string& base);

// The file or standard output. A file that exists and is not a regular one
// (a device such as /dev/null, a pipe) is written directly. A reader of
// standard output that has gone ends the tool quietly (ReaderGone); other
// failures are a Failure with status 3. The temporary file is handed to the
// device before it takes the place of the file, so that a failure the system
// meets only then is told and leaves the older file.
class Output {
public:
    explicit Output(const std::optional<std::string>& path);
    // An output not closed (a failure on the way) removes its temporary file.
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    void write(std::string_view text);
    // Ends the text: the temporary file takes the place of the file.
    void close();

private:
    // Closes and removes the temporary file; the text to add to a failure
    // when the temporary file stays.
    std::string discard();
    // Ends with a failure (status 3): `what` and the system's reason.
    [[noreturn]] void fail(const std::string& what, const std::string& reason);
    std::optional<std::string> path_;
    std::string temporary_;  // "" when written directly
    std::intptr_t handle_;
    bool open_ = false;
};

// Creates an empty file of a name beside `path` that no file has yet, for a
// writer that puts a file together itself before it takes the place of
// `path`; its name. A failure is a Failure with status 3, told as Output tells it.
std::string create_temporary_beside(const std::string& path);

// Writes `text` whole through an Output.
void write_output(const std::optional<std::string>& path, std::string_view text);

// Writes a message line on standard error.
void write_error_line(std::string_view line, bool crlf = false);

}  // namespace cli

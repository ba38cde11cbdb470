// Where a command writes its table or document: standard output, or the
// file of -o. The file is opened only when the text is ready, so a command
// that fails leaves an existing file as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cli {

// Refuses an output file that is one of the run's files being read.
void check_output_path(const std::optional<std::string>& path, const std::string& read_file);

// Writes `text` whole to the file (created or emptied) or to standard output.
// A reader of standard output that has gone ends the tool quietly (ReaderGone);
// other failures are a Failure with status 3.
void write_output(const std::optional<std::string>& path, std::string_view text);

// Writes a message line on standard error.
void write_error_line(std::string_view line, bool crlf = false);

}  // namespace cli

// The lines of a run's text files, whichever system wrote them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace run {

// The lines of a text, ended by LF, CR or CR LF (a last line may have no end).
std::vector<std::string_view> line_views(std::string_view text);
std::vector<std::string> split_lines(std::string_view text);

// The lines of a text file; none with `error` set when it cannot be opened or read.
std::optional<std::vector<std::string>> read_lines(const std::string& path, platform::Error& error);
// The same from an open stream (standard input), read to its end.
std::optional<std::vector<std::string>> read_lines(platform::Handle handle, platform::Error& error);

}  // namespace run

// A short text file that the command line reads whole before looking at it
// (a requests file, a table of observations): such files are small, and a
// byte order mark can only be told at the start of the whole text.
#pragma once

#include <string>

namespace cli {

// The text of `path` (`-`: standard input). A file that cannot be opened or
// read is a failure with status 3, told as "impossible de lire <on_input> sur
// l'entree standard : ..." or "impossible de lire <file_words> PATH : ...".
std::string read_whole_text(const std::string& path, const std::string& on_input, const std::string& file_words);

}  // namespace cli

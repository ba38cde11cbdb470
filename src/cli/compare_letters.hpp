// The letters a results file holds, found before its pass: a file's header
// lists none, only its time records tell. The records of the first date are
// enough when every letter is written at each date; a letter not among them
// has the file's record heads skimmed for it (each record's count, date and
// letter; the values stepped over, not read), on an opening of the file of
// its own, so that the pass that follows starts from the beginning.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cli {

enum class LetterHeld { yes, no, unknown };

struct Skimmed {
    // For each letter asked, whether the file has a record of it: unknown
    // when the file cannot be read to its end (the pass will tell why).
    std::vector<LetterHeld> held;
    // Every letter of the file in the order they first appear, when the skim
    // went to its end (a letter asked is missing).
    std::optional<std::vector<char>> all;
};
Skimmed skim_for_letters(const std::string& path, const std::vector<char>& letters);

// Every letter of the file in the order they first appear; none when the
// file cannot be read to its end.
std::optional<std::vector<char>> letters_of_file(const std::string& path);

}  // namespace cli

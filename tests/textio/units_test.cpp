// Input units read their file in chunks: a line end split between two chunks
// is still one line end.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "textio/units.hpp"

namespace {

// The lines of a file read through an input unit.
std::vector<std::string> lines_of(const std::string& content) {
    const auto path = std::filesystem::temp_directory_path() / ("rododori_units_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                                  ".txt");
    {
        std::ofstream out(path, std::ios::binary);
        out << content;
    }
    std::string error;
    const platform::Handle h = platform::open_read(path.string(), error);
    EXPECT_NE(h, platform::invalid_handle) << error;
    std::vector<std::string> lines;
    {
        textio::InUnit unit(12, path.string(), h, true);
        std::string line;
        while (unit.next_line(line)) lines.push_back(line);
    }
    std::filesystem::remove(path);
    return lines;
}

TEST(InUnit, LineEndSplitBetweenTwoChunksIsOneLineEnd) {
    constexpr std::size_t chunk = 1 << 16;  // what the unit reads at a time
    const std::string first(chunk - 1, 'a');
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"CR last of a chunk, LF first of the next", first + "\r\nsecond\n", {first, "second"}},
        {"CR last of a chunk, text next", first + "\rsecond\r", {first, "second"}},
        {"CR last of the file", first + "\r", {first}},
        {"LF first of a chunk", first + "b\nsecond", {first + "b", "second"}},
        {"CR LF inside a chunk", "one\r\ntwo\r\n", {"one", "two"}},
        {"CR CR LF: an empty line between", "one\r\r\ntwo", {"one", "", "two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lines_of(c.content), c.lines);
    }
}

}  // namespace

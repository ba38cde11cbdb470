// The run's text files as both front ends read them: lines whatever ended
// them, the index lines that name results files, and which file a letter is in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/index.hpp"
#include "run/run_files.hpp"
#include "run/text_lines.hpp"

namespace {

TEST(RunTextLines, AnyLineEndEndsALine) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        // LF CR is two ends, an empty line between them.
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r", {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run::split_lines(c.text), c.lines);
    }
}

TEST(RunIndex, LinesThatNameAResultsFile) {
    struct Case {
        const char* line;
        bool named;
        bool concentrations;
        const char* name;
    };
    const Case cases[] = {
        {"BIN crue.bin  ", true, false, "crue.bin"},
        {"bin crue.bin", true, false, "crue.bin"},
        {"CCT crue.cct", true, true, "crue.cct"},
        {"cct x", true, true, "x"},
        {"BIN", true, false, ""},
        {"BIN    ", true, false, ""},
        // A name starts in column 5, whatever is in column 4.
        {"BINXab", true, false, "ab"},
        {"Bin crue.bin", false, false, ""},
        {" BIN crue.bin", false, false, ""},
        {"REP crue", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto named = run::index_line(c.line);
        ASSERT_EQ(named.has_value(), c.named);
        if (!named) continue;
        EXPECT_EQ(named->concentrations, c.concentrations);
        EXPECT_EQ(named->name, c.name);
    }
}

TEST(RunResultsPath, ConcentrationsAloneAreReadFromTheCctFile) {
    run::RunFiles files;
    files.folder = "runs/";
    files.bin_name = "crue.bin";
    files.cct_name = "/abs/crue.cct";
    EXPECT_EQ(run::results_path(files, 'Q'), "runs/crue.bin");
    EXPECT_EQ(run::results_path(files, 'c'), "runs/crue.bin");
    EXPECT_EQ(run::results_path(files, 'C'), "/abs/crue.cct");
    files.cct_name.reset();
    EXPECT_EQ(run::results_path(files, 'C'), std::nullopt);
    files.bin_name.reset();
    EXPECT_EQ(run::results_path(files, 'Z'), std::nullopt);
    EXPECT_THROW(run::described_files(files), run::NoResultsFile);
}

}  // namespace

// A file written through an output unit, such as the dialogue's table: every
// failure of the calls that change it (emptying an older file, writing,
// closing) ends the run with the failure report naming the unit and its file,
// and an older file is never left with the tail of its longer past.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/endings_assertions.hpp"
#include "platform/injected_failures.hpp"
#include "platform/platform.hpp"
#include "textio/units.hpp"

namespace {

using platform::ErrorKind;
using platform::injected::Call;

constexpr int table_unit = 11;

std::filesystem::path table_path() {
    return std::filesystem::temp_directory_path() /
           ("rododori_table_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".res");
}

std::string content_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes one line over an older, longer table, as the dialogue does.
void write_table(const std::string& name) {
    platform::Error error;
    const platform::Handle h = platform::open_update(name, error);
    ASSERT_NE(h, platform::invalid_handle) << error.text;
    textio::OutUnit table(table_unit, name, h, true, true);
    table.line("new");
    table.close();
}

const std::string older = "an older table, longer than the new one\r\n";

TEST(Table, ReplacesAnOlderLongerOneWhole) {
    const std::filesystem::path path = table_path();
    std::ofstream(path, std::ios::binary) << older;
    write_table(path.string());
    EXPECT_EQ(content_of(path), "new\r\n");
    std::filesystem::remove(path);
}

TEST(Table, EveryFailedChangeEndsWithTheFailureReport) {
    struct Case {
        Call call;
        ErrorKind kind;
        const char* reason;  // the system's text, as every failure report gives it
        bool older_kept;
    };
    const Case cases[] = {
        {Call::truncate, ErrorKind::denied, std::strerror(EACCES), true},
        {Call::write, ErrorKind::disk_full, std::strerror(ENOSPC), false},
        {Call::close, ErrorKind::other, std::strerror(EIO), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.call));
        const std::filesystem::path path = table_path();
        std::ofstream(path, std::ios::binary) << older;
        const textio::Ending ending = endings::ending_of([&] {
            platform::injected::Failing failing(c.call, c.kind);
            write_table(path.string());
        });
        EXPECT_TRUE(endings::is_failure_report(ending, table_unit, path.string(), c.reason));
        if (c.older_kept) {
            EXPECT_EQ(content_of(path), older);
        }
        std::filesystem::remove(path);
    }
}

}  // namespace

// A table formatted by blocks of rows in two threads comes out as one thread
// writes it: every row once, in order, whatever the blocks; a block that
// fails to format ends the table with its failure.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "cli/output.hpp"
#include "cli/row_blocks.hpp"
#include "support/fixtures.hpp"

namespace {

std::string written(std::size_t rows, std::size_t rows_per_block, const cli::FormatRows& format) {
    fixture::TempDir dir;
    const std::string path = (dir / "table.csv").string();
    cli::Output out(path);
    cli::write_rows_in_blocks(out, ',', rows, rows_per_block, format);
    out.close();
    return fixture::read_file(path);
}

TEST(RowBlocks, RowsComeOutInOrderWhateverTheBlocks) {
    const cli::FormatRows rows = [](std::size_t first, std::size_t end, cli::CsvTable& block) {
        for (std::size_t r = first; r < end; ++r) {
            block.field(std::to_string(r));
            block.number(static_cast<double>(r) / 8.0);
            block.end_row();
        }
    };
    struct Case {
        std::size_t rows, rows_per_block;
    };
    // No row; one block; blocks that end with the rows or leave a short
    // last one, odd or even in number; a row a block.
    for (const Case c : {Case{0, 4}, Case{3, 4}, Case{8, 4}, Case{9, 4}, Case{13, 4}, Case{17, 1}, Case{5, 0}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows by " + std::to_string(c.rows_per_block));
        std::string expected;
        for (std::size_t r = 0; r < c.rows; ++r) expected += std::to_string(r) + "," + cli::double_text(static_cast<double>(r) / 8.0) + "\n";
        EXPECT_EQ(written(c.rows, c.rows_per_block, rows), expected);
    }
}

TEST(RowBlocks, AFailureInEitherThreadEndsTheTable) {
    for (const std::size_t failing : {std::size_t{0}, std::size_t{5}}) {  // an even block, an odd one
        SCOPED_TRACE(failing);
        const cli::FormatRows rows = [&](std::size_t first, std::size_t end, cli::CsvTable& block) {
            if (first == failing) throw std::runtime_error("no room");
            for (std::size_t r = first; r < end; ++r) {
                block.field(std::to_string(r));
                block.end_row();
            }
        };
        EXPECT_THROW(written(20, 5, rows), std::runtime_error);
    }
}

}  // namespace

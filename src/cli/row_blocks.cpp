#include "cli/row_blocks.hpp"

#include <algorithm>
#include <future>
#include <array>

namespace cli {

namespace {

void format_block(const FormatRows& format, std::size_t first, std::size_t end, CsvTable* block) {
    block->clear();
    format(first, end, *block);
}

}  // namespace

void write_rows_in_blocks(Output& out, char separator, std::size_t rows, std::size_t rows_per_block,
                          const FormatRows& format) {
    rows_per_block = std::max<std::size_t>(rows_per_block, 1);
    const std::size_t blocks = (rows + rows_per_block - 1) / rows_per_block;
    const auto first_row = [&](std::size_t b) { return b * rows_per_block; };
    const auto end_row = [&](std::size_t b) { return std::min(rows, (b + 1) * rows_per_block); };
    // This thread formats the even blocks into `mine`, the other thread the
    // odd ones into `theirs`, two of them in turn so that one is formatted
    // while the other is written. Each keeps the room of the blocks before.
    CsvTable mine(separator);
    std::array<CsvTable, 2> theirs{CsvTable(separator), CsvTable(separator)};
    const auto launch = [&](std::size_t b) {
        return std::async(std::launch::async, format_block, std::cref(format), first_row(b), end_row(b),
                          &theirs[(b / 2) % 2]);
    };
    // A future left behind by a failure waits for its block in its destructor.
    std::future<void> odd;
    if (blocks > 1) odd = launch(1);
    for (std::size_t b = 0; b < blocks; b += 2) {
        format_block(format, first_row(b), end_row(b), &mine);
        out.write(mine.text());
        if (!odd.valid()) continue;
        odd.get();
        if (b + 3 < blocks) odd = launch(b + 3);
        out.write(theirs[(b / 2) % 2].text());
    }
}

std::size_t rows_per_block_of(std::size_t cells) {
    constexpr std::size_t block_bytes = std::size_t{256} << 10;
    constexpr std::size_t bytes_per_cell = 12;  // a number and its separator, about
    return std::max<std::size_t>(1, block_bytes / (bytes_per_cell * std::max<std::size_t>(cells, 1)));
}

}  // namespace cli

#include "cli/row_blocks.hpp"

#include <algorithm>
#include <future>
#include <memory>

namespace cli {

namespace {

std::unique_ptr<CsvTable> formatted(const FormatRows& format, char separator, std::size_t first, std::size_t end) {
    auto block = std::make_unique<CsvTable>(separator);
    format(first, end, *block);
    return block;
}

}  // namespace

void write_rows_in_blocks(Output& out, char separator, std::size_t rows, std::size_t rows_per_block,
                          const FormatRows& format) {
    rows_per_block = std::max<std::size_t>(rows_per_block, 1);
    const std::size_t blocks = (rows + rows_per_block - 1) / rows_per_block;
    const auto block_end = [&](std::size_t b) { return std::min(rows, (b + 1) * rows_per_block); };
    const auto launch = [&](std::size_t b) {
        return std::async(std::launch::async, formatted, std::cref(format), separator, b * rows_per_block,
                          block_end(b));
    };
    // The other thread takes the odd blocks, this one the even ones. A
    // future left behind by a failure waits for its block in its destructor.
    std::future<std::unique_ptr<CsvTable>> odd;
    if (blocks > 1) odd = launch(1);
    for (std::size_t b = 0; b < blocks; b += 2) {
        out.write(formatted(format, separator, b * rows_per_block, block_end(b))->text());
        if (!odd.valid()) continue;
        const std::unique_ptr<CsvTable> next = odd.get();
        if (b + 3 < blocks) odd = launch(b + 3);
        out.write(next->text());
    }
}

std::size_t rows_per_block_of(std::size_t cells) {
    constexpr std::size_t block_bytes = std::size_t{1} << 20;
    constexpr std::size_t bytes_per_cell = 12;  // a number and its separator, about
    return std::max<std::size_t>(1, block_bytes / (bytes_per_cell * std::max<std::size_t>(cells, 1)));
}

}  // namespace cli

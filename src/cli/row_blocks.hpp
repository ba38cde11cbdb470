// A long table made text by blocks of rows in two threads and written in
// order: one block is formatted while the one before it is formatted or
// written, so that the text streams out byte for byte as one thread would
// write it, in about half the time the numbers' texts take alone.
#pragma once

#include <cstddef>
#include <functional>

#include "cli/csv.hpp"
#include "cli/output.hpp"

namespace cli {

// Rows [first, end) of the table, written into `block` (a table of its own,
// kept whole, with the table's separator).
using FormatRows = std::function<void(std::size_t first, std::size_t end, CsvTable& block)>;

// Formats `rows` rows by blocks of `rows_per_block` and writes them to `out`
// in order. `format` is called from two threads at once, on different rows:
// it must only read what it shares.
void write_rows_in_blocks(Output& out, char separator, std::size_t rows, std::size_t rows_per_block,
                          const FormatRows& format);

// About 256 kB of text a block, for rows of `cells` numbers: the blocks in
// hand stay in the processors' caches.
std::size_t rows_per_block_of(std::size_t cells);

}  // namespace cli

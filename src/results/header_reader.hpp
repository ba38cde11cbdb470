// The reader of the results file header: the network model it describes.
#pragma once

#include <cstdint>

#include "results/network.hpp"
#include "results/record_reader.hpp"

namespace results {

// Told as the header is read, so that a front end can report progress in the
// order of the records, also when the header fails half-way.
class HeaderObserver {
public:
    virtual ~HeaderObserver() = default;
    // After the zmin record: the dimensions, with kbl made positive.
    virtual void dimensions_read(std::int32_t ibmax, std::int32_t ismax, std::int32_t kbl) { (void)ibmax, (void)ismax, (void)kbl; }
    // Before each geometry block: its first and last section.
    virtual void geometry_block(std::int64_t first, std::int64_t last) { (void)first, (void)last; }
    // At the end of the header.
    virtual void header_read() {}
};

// Reads the header records from `reader` into `net`, leaving the reader on the
// first time record. Throws ReadFailure or HeaderRefused.
void read_header(RecordReader& reader, data_rododori& net, HeaderObserver* observer = nullptr);

}  // namespace results

// The reader of the results file header, and the run's results file once open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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

// An open results file: its network model and a reader on its time records.
// Each one owns its own; several can be open at once.
class ResultsFile {
public:
    // Opens the file and reads its header. Throws OpenFailure, ReadFailure or HeaderRefused.
    static ResultsFile open(const std::string& path, HeaderObserver* observer = nullptr,
                            RecordReader::Access access = RecordReader::Access::chosen,
                            RecordReader::Framing framing = RecordReader::Framing::stepped_over);
    // Reads the header from a reader already open (tests give their own byte source).
    explicit ResultsFile(std::unique_ptr<RecordReader> reader, HeaderObserver* observer = nullptr);

    // The network in plain words, and the same as the legacy model.
    Network network() const { return Network(*network_); }
    const data_rododori& model() const { return *network_; }
    RecordReader& reader() { return *reader_; }
    const std::string& name() const { return reader_->name(); }
    void close() { reader_->close(); }

private:
    std::unique_ptr<RecordReader> reader_;
    std::unique_ptr<data_rododori> network_;
};

}  // namespace results

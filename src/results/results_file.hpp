// An open results file: its network model and a reader on its time records.
// Each one owns its own; several can be open at once.
#pragma once

#include <memory>
#include <string>

#include "results/access.hpp"
#include "results/header_reader.hpp"
#include "results/network.hpp"
#include "results/record_reader.hpp"

namespace results {

class ResultsFile {
public:
    // Opens the file and reads its header (open_results.cpp). Throws
    // OpenFailure, ReadFailure or HeaderRefused.
    static ResultsFile open(const std::string& path, HeaderObserver* observer = nullptr,
                            Access access = Access::chosen,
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

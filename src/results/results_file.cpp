/*
 * Takes the reader, makes an empty network model and fills it by reading the header at once.
 */
#include "results/results_file.hpp"

namespace results {

ResultsFile::ResultsFile(std::unique_ptr<RecordReader> reader, HeaderObserver* observer)
    : reader_(std::move(reader)), network_(std::make_unique<data_rododori>()) {
    read_header(*reader_, *network_, observer);
}

}  // namespace results

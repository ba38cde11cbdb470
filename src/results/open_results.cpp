/*
 * Turns a path into bytes: the platform opens the file, a FileSource reads it as the access says,
 * and ResultsFile::open wraps it in a record reader.
 */
#include "results/open_results.hpp"

#include "platform/platform.hpp"
#include "results/file_source.hpp"
#include "results/results_file.hpp"

namespace results {

std::unique_ptr<ByteSource> open_byte_source(const std::string& path, Access access) {
    platform::Error error;
    const platform::Handle h = platform::open_read(path, error);
    // A failed open throws, carrying the path and the platform's error kind and text.
    if (h == platform::invalid_handle) throw OpenFailure(path, error.kind, error.text);
    return std::make_unique<FileSource>(h, access);
}

ResultsFile ResultsFile::open(const std::string& path, HeaderObserver* observer, Access access,
                              RecordReader::Framing framing) {
    return ResultsFile(std::make_unique<RecordReader>(open_byte_source(path, access), path, framing), observer);
}

}  // namespace results

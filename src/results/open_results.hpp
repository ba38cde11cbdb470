// The one way into a results file on disk: a path and an access give the
// bytes (a ByteSource) or the open file with its header read (ResultsFile::open).
//
// A byte on its way from the disk to a cell of a CSV table goes through five
// files, each handing the next what it needs and nothing flowing back up:
//   1. results/reading_ways.cpp     fetches it: a read, a mapped view, a chunk;
//   2. results/file_source.cpp      the way chosen for the record, once per record;
//   3. results/record_reader.cpp    takes it out of its record's framing;
//   4. results/series_collector.cpp keeps it as a point of a series
//                                   (results/engine.cpp runs the pass);
//   5. cli/csv.cpp                  writes it as text.
// Only this file and its .cpp know the ways of reading; the headers that the
// front ends include (engine, results file, network, requests, errors) do not.
#pragma once

#include <memory>
#include <string>

#include "results/access.hpp"
#include "results/byte_source.hpp"

namespace results {

// The bytes of the file at `path`, read as `access` says. Throws OpenFailure.
std::unique_ptr<ByteSource> open_byte_source(const std::string& path, Access access = Access::chosen);

}  // namespace results

// The extraction engine: any number of requests served in one forward pass
// over the time records of a results file.
//
// Each request is a collector (collector.hpp) that says when it is served (a
// series after a record dated past its window, a profile at its upper
// bracket, an envelope after its window, the catalogue at the end of the
// file); reading stops once every request is served, and each result tells
// whether the pass reached the end of the file. Of each record only the
// values that some request needs are read; the others are stepped over,
// still checked against the record and the file.
//
// Failures are thrown: ReadFailure, RecordRefused; a request for sections
// outside the network is refused when added (SectionsOutside). The results
// gathered before a failure stay in the engine: everything up to the last
// whole record read (see last_whole_date()).
//
// On a file read with whole records checked (RecordReader::Framing::checked),
// a time record that cannot be read, its framing or its content, is not a
// failure: it ends the readable part of the file, the pass ends there as at
// the end of the file, and unreadable() tells where. Only a system read error
// is thrown then, and a whole record without a section a request needs.
//
// An engine holds only its own state: two engines on two files can run side
// by side, in two threads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "results/errors.hpp"
#include "results/requests.hpp"
#include "results/results_file.hpp"

namespace results {

class Collector;
struct TimeRecord;

class Engine {
public:
    explicit Engine(ResultsFile& file);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Requests, added before run(); each returns the index of its result.
    std::size_t add(const SeriesRequest& request);
    std::size_t add(const ProfileRequest& request);
    std::size_t add(const EnvelopeRequest& request);
    // The catalogue of the time records; see CatalogueScope.
    void add_catalogue(CatalogueScope scope = CatalogueScope::whole_file);
    // Any other collector; its result is read from it after the pass.
    template <class C>
    C& add(std::unique_ptr<C> collector) {
        C& added = *collector;
        adopt(std::move(collector));
        return added;
    }

    // The pass: reads time records until every request is served or the file ends.
    void run();
    // After a pass that stopped before the end of the file: reads on to its
    // end, each record's values stepped over, noting the records in the
    // catalogue. Nothing when the pass reached the end. Throws as run() does;
    // not to be called once run() or read_on() has thrown.
    void read_on();

    const SeriesResult& series(std::size_t i) const;
    const ProfileResult& profile(std::size_t i) const;
    const EnvelopeResult& envelope(std::size_t i) const;
    const CatalogueResult& catalogue() const;

    // Whether the pass reached the end of the file.
    bool reached_end() const { return reached_end_; }
    // The date of the last record read whole, if any.
    std::optional<double> last_whole_date() const { return last_whole_date_; }
    std::int64_t records_read() const { return records_read_; }
    // Where the readable part of the file ended (checked framing only).
    const std::optional<UnreadableRecord>& unreadable() const { return unreadable_; }
    // Whether the pass has nothing more to read: the end of the file, or of its readable part.
    bool finished() const { return reached_end_ || unreadable_.has_value(); }

private:
    struct Impl;

    // Refuses sections outside the network, then takes the collector in.
    void adopt(std::unique_ptr<Collector> collector);
    // Starts the next time record and reads its head; false at the end of the file.
    bool next_head(RecordReader& reader, TimeRecord& rec);
    // Ends the current record, checked when whole records are; it is whole then.
    void end_whole(RecordReader& reader);
    // Runs `pass`; with checked framing, a record that cannot be read ends it.
    template <class Pass>
    void guarded(RecordReader& reader, Pass&& pass);

    std::unique_ptr<Impl> impl_;
    bool reached_end_ = false;
    std::optional<double> last_whole_date_;
    std::int64_t records_read_ = 0;
    std::int64_t records_whole_ = 0;
    std::optional<UnreadableRecord> unreadable_;
};

}  // namespace results

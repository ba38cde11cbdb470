#include "results/engine.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "results/catalogue_collector.hpp"
#include "results/collector.hpp"
#include "results/envelope_collector.hpp"
#include "results/profile_collector.hpp"
#include "results/read_plan.hpp"
#include "results/series_collector.hpp"
#include "results/time_record.hpp"

namespace results {

namespace {

// The reader starts from this date: a window that ends before it is served
// before any record is read.
constexpr double earliest_date = static_cast<double>(-1.0e30f);

// How the values that a set of collectors want are read from a record of
// one letter, into one buffer that the next record of the letter overwrites.
struct LetterReads {
    std::vector<Collector*> collectors;  // those it serves, in the order they were added
    ReadPlan plan;
    std::vector<float> buffer;
    std::vector<RecordReader::ValueStretch> stretches;  // the plan as the reader takes it

    void make(const std::vector<Collector*>& wanting) {
        collectors = wanting;
        std::vector<SectionRange> ranges;
        ranges.reserve(wanting.size());
        for (const Collector* c : wanting) ranges.push_back(c->sections());
        plan = plan_reads(ranges);
        buffer.assign(plan.values, 0.0f);
        stretches.clear();
        for (const ReadPlan::Stretch& s : plan.stretches) {
            stretches.push_back({s.sections.first - 1, static_cast<std::int64_t>(s.sections.size()), buffer.data() + s.offset});
        }
    }
    std::span<const float> values_of(std::size_t i) const {
        return {buffer.data() + plan.offsets[i], collectors[i]->sections().size()};
    }
};

// The collectors of one letter, and those that want a record of it: the same
// for every date from `low` up to (not including) `high` until one is served.
struct LetterSchedule {
    std::vector<Collector*> collectors;
    std::vector<Collector*> wanting;
    double low = INFINITY;
    double high = -INFINITY;
    std::uint64_t served_count = 0;
};

}  // namespace

struct Engine::Impl {
    ResultsFile& file;
    const Network net;
    std::vector<std::unique_ptr<Collector>> collectors;
    std::vector<const SeriesCollector*> series;
    std::vector<const ProfileCollector*> profiles;
    std::vector<const EnvelopeCollector*> envelopes;
    std::optional<CatalogueCollector> catalogue;
    const CatalogueResult no_catalogue{};

    std::array<LetterSchedule, 256> schedules;
    std::array<LetterReads, 256> reads;       // the last plan of each letter
    std::vector<Collector*> windowed;         // not yet served, by end of window
    std::size_t active = 0;
    std::uint64_t served_count = 0;

    explicit Impl(ResultsFile& f) : file(f), net(f.network()) {}

    void check(SectionRange s) const {
        if (!s.empty() && !(net.has_section(s.first) && net.has_section(s.last))) {
            throw SectionsOutside(s.first, s.last, net.section_count());
        }
    }

    void account_served() {
        --active;
        ++served_count;
    }

    // Serves the windows that end before `date` (every one when it is NaN).
    void serve_windows_before(double date) {
        while (!windowed.empty() && !(date <= *windowed.back()->window_end())) {
            Collector* c = windowed.back();
            windowed.pop_back();
            if (c->served()) continue;
            c->close_window();
            account_served();
        }
    }

    // The collectors of `letter` that want a record dated `date`.
    const std::vector<Collector*>& wanting(std::uint8_t letter, double date) {
        LetterSchedule& l = schedules[letter];
        if (l.served_count == served_count && l.low <= date && date < l.high) return l.wanting;
        l.wanting.clear();
        l.low = -INFINITY;
        l.high = INFINITY;
        l.served_count = served_count;
        for (Collector* c : l.collectors) {
            if (c->served()) continue;
            if (c->wants(date)) l.wanting.push_back(c);
            for (const double turn : c->turning_dates()) {
                if (std::isnan(turn)) continue;
                if (date >= turn) {
                    l.low = std::max(l.low, turn);
                } else if (turn < l.high) {
                    l.high = turn;
                }
            }
        }
        if (std::isnan(date)) l.high = -INFINITY;  // nothing is known for other dates
        return l.wanting;
    }

    LetterReads& reads_for(std::uint8_t letter, const std::vector<Collector*>& wanted) {
        LetterReads& r = reads[letter];
        if (r.collectors != wanted) r.make(wanted);
        return r;
    }

    // The pass ended before these were served: at the end of the file, or
    // where it stopped being readable.
    void pass_ended(bool at_end) {
        for (auto& c : collectors) {
            if (c->served()) continue;
            c->pass_ended(at_end);
            if (c->served()) account_served();
        }
    }
};

Engine::Engine(ResultsFile& file) : impl_(std::make_unique<Impl>(file)) {}
Engine::~Engine() = default;

void Engine::adopt(std::unique_ptr<Collector> collector) {
    impl_->check(collector->sections());
    impl_->collectors.push_back(std::move(collector));
}

std::size_t Engine::add(const SeriesRequest& r) {
    impl_->series.push_back(&add(std::make_unique<SeriesCollector>(r)));
    return impl_->series.size() - 1;
}

std::size_t Engine::add(const ProfileRequest& r) {
    impl_->profiles.push_back(&add(std::make_unique<ProfileCollector>(r, impl_->net)));
    return impl_->profiles.size() - 1;
}

std::size_t Engine::add(const EnvelopeRequest& r) {
    // Checked before the collector lays out its sections.
    impl_->check({r.first_section, r.last_section});
    impl_->envelopes.push_back(&add(std::make_unique<EnvelopeCollector>(r, impl_->net)));
    return impl_->envelopes.size() - 1;
}

void Engine::add_catalogue(CatalogueScope scope) { impl_->catalogue.emplace(scope); }

const SeriesResult& Engine::series(std::size_t i) const { return impl_->series.at(i)->result(); }
const ProfileResult& Engine::profile(std::size_t i) const { return impl_->profiles.at(i)->result(); }
const EnvelopeResult& Engine::envelope(std::size_t i) const { return impl_->envelopes.at(i)->result(); }
const CatalogueResult& Engine::catalogue() const {
    return impl_->catalogue ? impl_->catalogue->result() : impl_->no_catalogue;
}

namespace {

// Thrown inside the pass for a record whose content a checked reading refuses.
struct ContentRefused {
    UnreadableRecord::Reason reason;
};

using Reason = UnreadableRecord::Reason;

Reason reason_of(const ReadFailure& e) {
    return e.kind == ReadFailure::Kind::past_end_of_record ? Reason::too_short : Reason::cut;
}

}  // namespace

// With whole records checked, what a time record must be to be read at all.
// Its count, date and letter are read first; a record that lacks one of them
// (an empty record, such as the 4-byte marker of 0 of a zeroed tail, or a
// shorter payload) is not a time record. A count that is negative or above
// the capacity of a record is no count of values; a date that is not a finite
// number cannot be placed in the run. Then every value the count claims must
// be in the record and the record whole in the file, closing markers
// included. Any byte names a variable (the catalogue shows the odd ones), and
// bytes of the payload past the values are allowed, as they always have been.
bool Engine::next_head(RecordReader& reader, TimeRecord& rec) {
    const bool long_dates = impl_->net.long_dates();
    if (reader.framing() != RecordReader::Framing::checked) return read_time_record_head(reader, long_dates, rec);
    if (!reader.next_record()) return false;
    if (reader.record_used_up()) throw ContentRefused{Reason::empty};
    rec.value_count = reader.int32();
    rec.date = long_dates ? reader.real8() : static_cast<double>(reader.real4());
    rec.letter = reader.letter();
    if (rec.value_count < 0 || rec.value_count > max_sections) throw ContentRefused{Reason::count_outside};
    if (!std::isfinite(rec.date)) throw ContentRefused{Reason::no_date};
    return true;
}

void Engine::end_whole(RecordReader& reader) {
    if (reader.framing() == RecordReader::Framing::checked) reader.end_record();
    ++records_whole_;
}

template <class Pass>
void Engine::guarded(RecordReader& reader, Pass&& pass) {
    const bool checked = reader.framing() == RecordReader::Framing::checked;
    try {
        pass();
        return;
    } catch (const ReadFailure& e) {
        if (!checked || e.kind == ReadFailure::Kind::system) {
            // What was read whole stays: the last record of a letter is the last whole one.
            impl_->pass_ended(false);
            throw;
        }
        unreadable_ = UnreadableRecord{reason_of(e), reader.record_offset(), records_whole_ + 1};
    } catch (const ContentRefused& e) {
        unreadable_ = UnreadableRecord{e.reason, reader.record_offset(), records_whole_ + 1};
    }
    // The readable part ends here: the pass ends as at the end of the file,
    // with what was read whole.
    impl_->pass_ended(false);
    if (impl_->catalogue) impl_->catalogue->readable_part_ended();
}

void Engine::run() {
    Impl& m = *impl_;
    RecordReader& reader = m.file.reader();
    const bool checked = reader.framing() == RecordReader::Framing::checked;

    const bool catalogue_holds = m.catalogue && m.catalogue->holds_the_pass();
    m.active = m.collectors.size() + (catalogue_holds ? 1 : 0);
    for (auto& c : m.collectors) {
        m.schedules[c->letter()].collectors.push_back(c.get());
        if (c->window_end()) m.windowed.push_back(c.get());
    }
    // Latest end of window first: the next to be served is at the back.
    std::stable_sort(m.windowed.begin(), m.windowed.end(), [](const Collector* a, const Collector* b) {
        const double ka = std::isnan(*a->window_end()) ? -INFINITY : *a->window_end();
        const double kb = std::isnan(*b->window_end()) ? -INFINITY : *b->window_end();
        return ka > kb;
    });
    m.serve_windows_before(earliest_date);

    TimeRecord rec;
    guarded(reader, [&] {
        while (m.active > 0) {
            if (!next_head(reader, rec)) {
                reached_end_ = true;
                break;
            }
            ++records_read_;
            const std::vector<Collector*>& wanting = m.wanting(rec.letter, rec.date);
            const std::int64_t count = std::max(rec.value_count, 0);
            for (const Collector* c : wanting) {
                const SectionRange s = c->sections();
                if (s.empty() || rec.value_count >= s.last) continue;
                // A record without a section a request needs is refused; read
                // with whole records checked, once it is known to be whole.
                if (checked) {
                    reader.skip(4 * count);
                    reader.end_record();
                }
                require_section(reader, rec, s.last);
            }
            LetterReads* letter_reads = nullptr;
            if (wanting.empty()) {
                reader.skip(4 * count);
            } else {
                letter_reads = &m.reads_for(rec.letter, wanting);
                reader.real4_stretches(letter_reads->stretches.data(), letter_reads->stretches.size(), count);
            }
            end_whole(reader);
            last_whole_date_ = rec.date;

            if (letter_reads != nullptr) {
                for (std::size_t i = 0; i < letter_reads->collectors.size(); ++i) {
                    Collector& c = *letter_reads->collectors[i];
                    c.take(rec, letter_reads->values_of(i), records_read_);
                    if (c.served()) m.account_served();
                }
            }
            if (m.catalogue) m.catalogue->note(rec);
            m.serve_windows_before(rec.date);
        }
    });
    if (unreadable_) return;

    if (reached_end_) m.pass_ended(true);
    if (m.catalogue) m.catalogue->pass_stopped(reached_end_);
}

void Engine::read_on() {
    Impl& m = *impl_;
    if (finished()) return;
    RecordReader& reader = m.file.reader();
    TimeRecord rec;
    guarded(reader, [&] {
        while (next_head(reader, rec)) {
            ++records_read_;
            reader.skip(4 * static_cast<std::int64_t>(std::max(rec.value_count, 0)));
            end_whole(reader);
            last_whole_date_ = rec.date;
            if (m.catalogue) m.catalogue->note(rec);
        }
        reached_end_ = true;
        if (m.catalogue) m.catalogue->pass_stopped(true);
    });
}

}  // namespace results

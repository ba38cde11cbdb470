#include "results/engine.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "results/time_record.hpp"

namespace results {

namespace {

// Two needed stretches of a record closer than this many values are read as
// one: copying a few unneeded values costs less than one more fetch.
constexpr std::int32_t merge_gap = 16;

// The reader starts from this date: a window that ends before it is served
// before any record is read.
constexpr double earliest_date = static_cast<double>(-1.0e30f);

// One request's part in the pass.
struct Task {
    enum class Kind { series, profile, envelope };
    Kind kind = Kind::series;
    std::size_t index = 0;     // of its result, among those of its kind
    std::uint8_t letter = 0;
    std::int32_t first = 0;    // sections it needs of a record: first..last (none when first > last)
    std::int32_t last = 0;
    double from = 0.0;         // window (series, envelope)
    double to = 0.0;
    bool served = false;

    bool needs_values() const { return first <= last; }
    // Whether it takes something from a record of its letter dated t.
    bool wants(double t) const {
        switch (kind) {
            case Kind::series: return !(t < from);
            case Kind::profile: return true;
            case Kind::envelope: return from <= t && t <= to;
        }
        return false;
    }
};

// How the values a set of tasks need are read from a record: stretches of
// sections in increasing order, each copied to its place in one buffer.
struct Plan {
    struct Stretch {
        std::int32_t first = 0;
        std::int32_t last = 0;
        std::size_t offset = 0;  // in the buffer
    };
    std::vector<Task*> tasks;            // the tasks it serves, in the order they were added
    std::vector<Stretch> stretches;
    // The values read of a record go to one buffer, those of the record before
    // stay in the other: a profile finds its lower bracket there when the
    // record after it is its upper one, without copying every record.
    std::array<std::vector<float>, 2> buffers;
    std::array<std::vector<RecordReader::ValueStretch>, 2> reads;  // the stretches as the reader takes them
    std::size_t current = 0;
    std::vector<std::size_t> offsets;    // of each task's first value in the buffer
    std::size_t values = 0;              // size of the buffer
};

Plan make_plan(const std::vector<Task*>& tasks) {
    Plan plan;
    plan.tasks = tasks;
    std::vector<Plan::Stretch> wanted;
    for (const Task* t : tasks) {
        if (t->needs_values()) wanted.push_back({t->first, t->last, 0});
    }
    std::sort(wanted.begin(), wanted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& w : wanted) {
        if (!plan.stretches.empty() && w.first <= plan.stretches.back().last + 1 + merge_gap) {
            plan.stretches.back().last = std::max(plan.stretches.back().last, w.last);
        } else {
            plan.stretches.push_back(w);
        }
    }
    for (auto& s : plan.stretches) {
        s.offset = plan.values;
        plan.values += static_cast<std::size_t>(s.last - s.first + 1);
    }
    for (std::size_t b = 0; b < 2; ++b) {
        plan.buffers[b].resize(plan.values);
        for (const auto& s : plan.stretches) {
            plan.reads[b].push_back({s.first - 1, s.last - s.first + 1, plan.buffers[b].data() + s.offset});
        }
    }
    plan.offsets.resize(tasks.size(), 0);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (!tasks[i]->needs_values()) continue;
        const auto it = std::find_if(plan.stretches.begin(), plan.stretches.end(), [&](const Plan::Stretch& s) {
            return s.first <= tasks[i]->first && tasks[i]->last <= s.last;
        });
        plan.offsets[i] = it->offset + static_cast<std::size_t>(tasks[i]->first - it->first);
    }
    return plan;
}

// The working values of a profile between its brackets.
struct ProfileWork {
    bool first_seen = false;
    // Values of the reach's sections first..last, as stored, in the lower
    // bracket: in a buffer of the plan, or in `kept` when the plan changes.
    const float* lower = nullptr;
    std::vector<float> kept;
};

// The order of a profile: from the reach's first section to its last, or the
// reverse when the first lies at a larger Pk; none when the last comes first.
template <class Each>
void in_profile_order(const Network& net, std::int32_t isa, std::int32_t isb, Each&& each) {
    const bool reversed = net.pk(isa) > net.pk(isb);
    const std::int32_t n = isb - isa + 1;
    for (std::int32_t k = 1; k <= n; ++k) each(reversed ? isb - k + 1 : isa + k - 1);
}

}  // namespace

double hydrograph_volume(std::span<const double> dates, std::span<const double> values) {
    double vol = 0.0;
    const std::size_t n = std::min(dates.size(), values.size());
    for (std::size_t k = 0; k + 1 < n; ++k) {
        vol += 0.5 * (values[k] + values[k + 1]) * (dates[k + 1] - dates[k]);
    }
    return vol;
}

struct Engine::Impl {
    ResultsFile& file;
    const Network net;
    std::vector<std::unique_ptr<Task>> tasks;
    std::vector<SeriesResult> series;
    std::vector<ProfileRequest> profile_requests;
    std::vector<ProfileResult> profiles;
    std::vector<ProfileWork> profile_work;
    std::vector<EnvelopeResult> envelopes;
    bool catalogue_asked = false;
    CatalogueScope catalogue_scope = CatalogueScope::whole_file;
    CatalogueResult catalogue;
    std::array<std::int32_t, 256> variable_of{};  // 1 + index in catalogue.variables, 0 when none

    // The tasks of each letter, and those that want a record of it: the same
    // for every date from `low` up to (not including) `high` until a task is served.
    struct Letter {
        std::vector<Task*> tasks;
        std::vector<Task*> wanting;
        double low = INFINITY;
        double high = -INFINITY;
        std::uint64_t served_count = 0;
    };
    std::array<Letter, 256> letters;
    std::array<Plan, 256> plans;              // the last plan of each letter
    std::vector<Task*> windowed;              // series and envelopes not yet served, by end of window
    std::size_t active = 0;
    std::uint64_t served_count = 0;

    Impl(ResultsFile& f) : file(f), net(f.network()) {}

    void check_sections(std::int32_t first, std::int32_t last, bool may_be_empty) const {
        const auto inside = [&](std::int32_t s) { return net.has_section(s); };
        if (may_be_empty && first > last) return;
        if (!inside(first) || !inside(last) || first > last)
            throw std::invalid_argument("sections outside the network");
    }

    Task& add_task(Task::Kind kind, std::size_t index, std::uint8_t letter, std::int32_t first, std::int32_t last) {
        auto t = std::make_unique<Task>();
        t->kind = kind;
        t->index = index;
        t->letter = letter;
        t->first = first;
        t->last = last;
        tasks.push_back(std::move(t));
        return *tasks.back();
    }

    void serve(Task& t) {
        t.served = true;
        --active;
        ++served_count;
        switch (t.kind) {
            case Task::Kind::series: series[t.index].served = true; break;
            case Task::Kind::profile: profiles[t.index].served = true; break;
            case Task::Kind::envelope: envelopes[t.index].served = true; break;
        }
    }

    // Serves the windows that end before `t` (every one when t is NaN).
    void serve_windows_before(double t) {
        while (!windowed.empty() && !(t <= windowed.back()->to)) {
            Task* w = windowed.back();
            windowed.pop_back();
            if (!w->served) serve(*w);
        }
    }

    // The tasks of `letter` that want a record dated t.
    const std::vector<Task*>& wanting(std::uint8_t letter, double t) {
        Letter& l = letters[letter];
        if (l.served_count == served_count && l.low <= t && t < l.high) return l.wanting;
        l.wanting.clear();
        l.low = -INFINITY;
        l.high = INFINITY;
        l.served_count = served_count;
        // Where a task's answer changes: from its window's start, and past its end.
        const auto bound = [&](double b) {
            if (t >= b) {
                l.low = std::max(l.low, b);
            } else if (b < l.high) {
                l.high = b;
            }
        };
        for (Task* task : l.tasks) {
            if (task->served) continue;
            if (task->wants(t)) l.wanting.push_back(task);
            if (task->kind == Task::Kind::profile) continue;
            if (!std::isnan(task->from)) bound(task->from);
            if (task->kind == Task::Kind::envelope && !std::isnan(task->to)) bound(std::nextafter(task->to, INFINITY));
        }
        if (std::isnan(t)) l.high = -INFINITY;  // nothing is known for other dates
        return l.wanting;
    }

    Plan& plan_for(std::uint8_t letter, const std::vector<Task*>& wanted) {
        Plan& plan = plans[letter];
        if (plan.tasks != wanted) {
            // Lower brackets held in the plan's buffers are kept before it goes.
            for (Task* t : plan.tasks) {
                if (t->kind != Task::Kind::profile || t->served) continue;
                ProfileWork& work = profile_work[t->index];
                if (work.lower != nullptr && work.lower != work.kept.data()) {
                    const std::size_t n = t->needs_values() ? static_cast<std::size_t>(t->last - t->first + 1) : 0;
                    work.kept.assign(work.lower, work.lower + n);
                    work.lower = work.kept.data();
                }
            }
            plan = make_plan(wanted);
        }
        return plan;
    }

    void take_series(Task& t, const TimeRecord& rec, const float* values, std::int64_t record) {
        series[t.index].points.push_back({rec.t, values[0], static_cast<std::uint32_t>(record)});
    }

    void take_profile(Task& t, const TimeRecord& rec, const float* values) {
        const ProfileRequest& req = profile_requests[t.index];
        ProfileResult& res = profiles[t.index];
        ProfileWork& work = profile_work[t.index];
        const std::size_t n = t.needs_values() ? static_cast<std::size_t>(t.last - t.first + 1) : 0;
        if (req.at != ProfileRequest::At::date) {
            // The record as it is: the first one ends the request, the last is
            // known only at the end of the file.
            work.first_seen = true;
            res.taken_stored = rec.t;
            if (req.at == ProfileRequest::At::first_record) {
                finish_profile(t, ProfileMethod::exact, std::vector<float>(values, values + n));
            } else {
                work.lower = values;  // held as a lower bracket is
            }
            return;
        }
        if (!work.first_seen) {
            work.first_seen = true;
            // The first record of the letter is taken as it is within half a
            // second of the date, measured on the date as stored.
            if (on_date(rec.t, req.date)) {
                res.taken_stored = rec.t;
                finish_profile(t, ProfileMethod::exact, std::vector<float>(values, values + n));
                return;
            }
            res.lower = static_cast<float>(rec.t);
            res.lower_stored = rec.t;
            work.lower = values;
            return;
        }
        if (req.any_record_on_date && on_date(rec.t, req.date)) {
            res.taken_stored = rec.t;
            finish_profile(t, ProfileMethod::exact, std::vector<float>(values, values + n));
            return;
        }
        if (rec.t < static_cast<double>(req.date)) {
            res.lower = static_cast<float>(rec.t);
            res.lower_stored = rec.t;
            work.lower = values;
            return;
        }
        res.upper = static_cast<float>(rec.t);
        res.upper_stored = rec.t;
        const float* lower = work.lower;
        const float* upper = values;
        // Interpolation in time, one single-precision rounding per operation.
        // Brackets at the same date give the upper one's values.
        std::vector<float> interpolated(upper, upper + n);
        if (res.upper != res.lower) {
            const float w = (req.date - res.lower) / (res.upper - res.lower);
            for (std::size_t i = 0; i < n; ++i) {
                const float diff = upper[i] - lower[i];
                const float step = w * diff;
                interpolated[i] = lower[i] + step;
            }
        }
        const bool before_first = res.lower_stored > static_cast<double>(req.date);
        finish_profile(t, before_first ? ProfileMethod::extrapolated : ProfileMethod::interpolated, interpolated);
    }

    // Whether a record dated t lies within half a second of a profile's date:
    // on the single-precision date when dates take 4 bytes.
    bool on_date(double t, float date) const {
        return net.long_dates() ? std::fabs(t - static_cast<double>(date)) < 0.5
                          : std::fabs(static_cast<float>(t) - date) < 0.5f;
    }

    void finish_profile(Task& t, ProfileMethod method, const std::vector<float>& values) {
        const ProfileRequest& req = profile_requests[t.index];
        ProfileResult& res = profiles[t.index];
        res.method = method;
        in_profile_order(net, req.first_section, req.last_section, [&](std::int32_t s) {
            res.values.push_back({s, net.pk(s),
                                  values[static_cast<std::size_t>(s - req.first_section)]});
        });
        profile_work[t.index] = ProfileWork{};
        serve(t);
    }

    // Profiles at the last record of their letter, from the last whole record
    // held: at the end of the file, or where the pass failed.
    void finish_last_records(bool at_end) {
        for (auto& t : tasks) {
            if (t->served || t->kind != Task::Kind::profile) continue;
            if (profile_requests[t->index].at != ProfileRequest::At::last_record) continue;
            if (!profile_work[t->index].first_seen) continue;
            const float* last = profile_work[t->index].lower;
            const std::size_t n = t->needs_values() ? static_cast<std::size_t>(t->last - t->first + 1) : 0;
            profiles[t->index].reached_end = at_end;
            finish_profile(*t, ProfileMethod::exact, std::vector<float>(last, last + n));
        }
    }

    void take_envelope(Task& t, const TimeRecord& rec, const float* values) {
        EnvelopeResult& res = envelopes[t.index];
        ++res.records;
        for (EnvelopeSection& s : res.sections) {
            const float v = values[s.section - t.first];
            if (std::isnan(v)) continue;
            if (!s.highest || v > s.highest->value) s.highest = Extreme{v, rec.t};
            if (!s.lowest || v < s.lowest->value) s.lowest = Extreme{v, rec.t};
        }
    }

    // The catalogue is served at the end of the file, or where the pass
    // stopped when it covers the records read only.
    void close_catalogue(bool at_end) {
        if (!catalogue_asked || !(at_end || catalogue_scope == CatalogueScope::records_read)) return;
        catalogue.served = true;
        catalogue.reached_end = at_end;
    }

    void note_in_catalogue(const TimeRecord& rec) {
        ++catalogue.records;
        std::int32_t& at = variable_of[rec.a];
        if (at == 0) {
            catalogue.variables.push_back({rec.a, 0, rec.t, rec.t, rec.npts, rec.npts, false, {}, {}});
            at = static_cast<std::int32_t>(catalogue.variables.size());
        }
        VariableSummary& v = catalogue.variables[static_cast<std::size_t>(at - 1)];
        if (v.records > 0) {
            const double step = rec.t - v.last;
            if (rec.t < v.last) v.decreasing = true;
            if (!v.min_step || step < *v.min_step) v.min_step = step;
            if (!v.max_step || step > *v.max_step) v.max_step = step;
        }
        ++v.records;
        v.last = rec.t;
        v.min_values = std::min(v.min_values, rec.npts);
        v.max_values = std::max(v.max_values, rec.npts);
    }
};

Engine::Engine(ResultsFile& file) : impl_(std::make_unique<Impl>(file)) {}
Engine::~Engine() = default;

std::size_t Engine::add(const SeriesRequest& r) {
    impl_->check_sections(r.section, r.section, false);
    const std::size_t i = impl_->series.size();
    impl_->series.emplace_back();
    Task& t = impl_->add_task(Task::Kind::series, i, r.letter, r.section, r.section);
    t.from = r.from;
    t.to = r.to;
    return i;
}

std::size_t Engine::add(const ProfileRequest& r) {
    impl_->check_sections(r.first_section, r.last_section, true);
    const std::size_t i = impl_->profiles.size();
    impl_->profile_requests.push_back(r);
    impl_->profiles.emplace_back();
    impl_->profile_work.emplace_back();
    impl_->add_task(Task::Kind::profile, i, r.letter, r.first_section, r.last_section);
    return i;
}

std::size_t Engine::add(const EnvelopeRequest& r) {
    impl_->check_sections(r.first_section, r.last_section, true);
    const std::size_t i = impl_->envelopes.size();
    EnvelopeResult res;
    if (r.first_section <= r.last_section) {
        in_profile_order(impl_->net, r.first_section, r.last_section, [&](std::int32_t s) {
            res.sections.push_back({s, impl_->net.pk(s), {}, {}});
        });
    }
    impl_->envelopes.push_back(std::move(res));
    Task& t = impl_->add_task(Task::Kind::envelope, i, r.letter, r.first_section, r.last_section);
    t.from = r.from;
    t.to = r.to;
    return i;
}

void Engine::add_catalogue(CatalogueScope scope) {
    impl_->catalogue_asked = true;
    impl_->catalogue_scope = scope;
}

const SeriesResult& Engine::series(std::size_t i) const { return impl_->series.at(i); }
const ProfileResult& Engine::profile(std::size_t i) const { return impl_->profiles.at(i); }
const EnvelopeResult& Engine::envelope(std::size_t i) const { return impl_->envelopes.at(i); }
const CatalogueResult& Engine::catalogue() const { return impl_->catalogue; }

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
    rec.npts = reader.int32();
    rec.t = long_dates ? reader.real8() : static_cast<double>(reader.real4());
    rec.a = reader.letter();
    if (rec.npts < 0 || rec.npts > max_sections) throw ContentRefused{Reason::count_outside};
    if (!std::isfinite(rec.t)) throw ContentRefused{Reason::no_date};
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
            impl_->finish_last_records(false);
            throw;
        }
        unreadable_ = UnreadableRecord{reason_of(e), reader.record_offset(), records_whole_ + 1};
    } catch (const ContentRefused& e) {
        unreadable_ = UnreadableRecord{e.reason, reader.record_offset(), records_whole_ + 1};
    }
    // The readable part ends here: the pass ends as at the end of the file,
    // with what was read whole.
    impl_->finish_last_records(false);
    if (impl_->catalogue_asked) impl_->catalogue.served = true;
}

void Engine::run() {
    Impl& m = *impl_;
    RecordReader& reader = m.file.reader();
    const bool checked = reader.framing() == RecordReader::Framing::checked;

    const bool catalogue_holds = m.catalogue_asked && m.catalogue_scope == CatalogueScope::whole_file;
    m.active = m.tasks.size() + (catalogue_holds ? 1 : 0);
    for (auto& t : m.tasks) {
        m.letters[t->letter].tasks.push_back(t.get());
        if (t->kind != Task::Kind::profile) m.windowed.push_back(t.get());
    }
    // Latest end of window first: the next to be served is at the back.
    std::stable_sort(m.windowed.begin(), m.windowed.end(), [](const Task* a, const Task* b) {
        const double ka = std::isnan(a->to) ? -INFINITY : a->to;
        const double kb = std::isnan(b->to) ? -INFINITY : b->to;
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
            const std::vector<Task*>& wanting = m.wanting(rec.a, rec.t);
            const std::int64_t count = std::max(rec.npts, 0);
            for (const Task* t : wanting) {
                if (!t->needs_values() || rec.npts >= t->last) continue;
                // A record without a section a request needs is refused; read
                // with whole records checked, once it is known to be whole.
                if (checked) {
                    reader.skip(4 * count);
                    reader.end_record();
                }
                require_section(reader, rec, t->last);
            }
            Plan* plan = nullptr;
            if (wanting.empty()) {
                reader.skip(4 * count);
            } else {
                plan = &m.plan_for(rec.a, wanting);
                plan->current ^= 1;
                const auto& reads = plan->reads[plan->current];
                reader.real4_stretches(reads.data(), reads.size(), count);
            }
            end_whole(reader);
            last_whole_date_ = rec.t;

            if (plan != nullptr) {
                for (std::size_t i = 0; i < plan->tasks.size(); ++i) {
                    Task& t = *plan->tasks[i];
                    const float* values = plan->buffers[plan->current].data() + plan->offsets[i];
                    switch (t.kind) {
                        case Task::Kind::series: m.take_series(t, rec, values, records_read_); break;
                        case Task::Kind::profile: m.take_profile(t, rec, values); break;
                        case Task::Kind::envelope: m.take_envelope(t, rec, values); break;
                    }
                }
            }
            if (m.catalogue_asked) m.note_in_catalogue(rec);
            m.serve_windows_before(rec.t);
        }
    });
    if (unreadable_) return;

    if (reached_end_) {
        m.finish_last_records(true);
        for (auto& t : m.tasks) {
            if (t->served) continue;
            switch (t->kind) {
                case Task::Kind::series: m.series[t->index].reached_end = true; break;
                case Task::Kind::profile: m.profiles[t->index].reached_end = true; break;
                case Task::Kind::envelope: m.envelopes[t->index].reached_end = true; break;
            }
        }
    }
    m.close_catalogue(reached_end_);
}

void Engine::read_on() {
    Impl& m = *impl_;
    if (finished()) return;
    RecordReader& reader = m.file.reader();
    TimeRecord rec;
    guarded(reader, [&] {
        while (next_head(reader, rec)) {
            ++records_read_;
            reader.skip(4 * static_cast<std::int64_t>(std::max(rec.npts, 0)));
            end_whole(reader);
            last_whole_date_ = rec.t;
            if (m.catalogue_asked) m.note_in_catalogue(rec);
        }
        reached_end_ = true;
        m.close_catalogue(true);
    });
}

}  // namespace results

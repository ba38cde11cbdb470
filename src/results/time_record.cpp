#include "results/time_record.hpp"

#include "results/network.hpp"

namespace results {

namespace {

RecordRefused refused(const RecordReader& lu, const TimeRecord& rec, RecordRefused::Problem problem) {
    RecordRefused e(lu.name(), problem);
    e.date = rec.t;
    e.letter = rec.a;
    e.values = rec.npts;
    return e;
}

}  // namespace

bool read_time_record_head(RecordReader& lu, bool long_t, TimeRecord& rec) {
    if (!lu.next_record()) return false;
    rec.npts = lu.int32();
    rec.t = long_t ? lu.real8() : static_cast<double>(lu.real4());
    rec.a = lu.letter();
    if (rec.npts > max_sections) {
        auto e = refused(lu, rec, RecordRefused::Problem::too_many_values);
        e.limit = max_sections;
        throw e;
    }
    return true;
}

void require_section(const RecordReader& lu, const TimeRecord& rec, std::int32_t needed) {
    if (rec.npts < needed) {
        auto e = refused(lu, rec, RecordRefused::Problem::missing_section);
        e.needed = needed;
        throw e;
    }
}

}  // namespace results

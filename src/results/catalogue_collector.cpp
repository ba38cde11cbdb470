/*
 * Builds the catalogue as records pass: each letter gets one summary, made on first sight, that
 * counts its records, tracks the date steps between its consecutive records and the range of value
 * counts.
 */
#include "results/catalogue_collector.hpp"

#include <algorithm>

namespace results {

void CatalogueCollector::note(const TimeRecord& record) {
    ++result_.records;
    std::int32_t& at = variable_of_[record.letter];
    // Zero means the letter is unseen; the stored number is one past its summary's index.
    if (at == 0) {
        result_.variables.push_back(
            {record.letter, 0, record.date, record.date, record.value_count, record.value_count, false, {}, {}});
        at = static_cast<std::int32_t>(result_.variables.size());
    }
    VariableSummary& v = result_.variables[static_cast<std::size_t>(at - 1)];
    // Steps start from the letter's second record; dates 10 then 7 give step -3 and mark it
    // decreasing.
    if (v.records > 0) {
        const double step = record.date - v.last;
        if (record.date < v.last) v.decreasing = true;
        if (!v.min_step || step < *v.min_step) v.min_step = step;
        if (!v.max_step || step > *v.max_step) v.max_step = step;
    }
    ++v.records;
    v.last = record.date;
    v.min_values = std::min(v.min_values, record.value_count);
    v.max_values = std::max(v.max_values, record.value_count);
}

void CatalogueCollector::pass_stopped(bool at_end) {
    // A stop short of the end serves only the records_read scope.
    if (!(at_end || scope_ == CatalogueScope::records_read)) return;
    result_.served = true;
    result_.reached_end = at_end;
}

}  // namespace results

// What can be asked of a results file, and what each request gives back.
// Sections are numbered from 1 over the whole network; dates are in seconds;
// values are the single reals stored in the file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace results {

// ----------------------------------------------------------------- series

// The values of one variable at one section over a window of dates.
struct SeriesRequest {
    std::uint8_t letter = 0;
    std::int32_t section = 0;
    double from = 0.0;  // dates from `from` to `to`, both included
    double to = 0.0;
};

struct SeriesPoint {
    double t = 0.0;             // date of the record, seconds, as stored
    float value = 0.0f;         // the stored value
    std::uint32_t record = 0;   // place of the record among the time records, from 1 (modulo 2^32)
};
static_assert(sizeof(SeriesPoint) == 16, "a kept point costs 16 bytes");

// The point of the record that ended the window, dated after `to`.
inline bool past_window(const SeriesPoint& p, const SeriesRequest& r) { return !(p.t <= r.to); }

// Served after the first record (of any letter) dated after `to`. The record
// that serves it gives one more point when it is of the letter and not before
// `from`: the legacy table keeps that point, other front ends may drop it.
struct SeriesResult {
    std::vector<SeriesPoint> points;  // in file order
    bool served = false;
    bool reached_end = false;  // the pass reached the end of the file before serving it
};

// The volume that passed a section: the trapezoidal integral of the values
// over the dates (seconds); 0 with fewer than two points.
double hydrograph_volume(std::span<const double> dates, std::span<const double> values);

// ---------------------------------------------------------------- profile

// The values of one variable along one reach at one date, or as the first or
// the last record of the letter holds them.
struct ProfileRequest {
    enum class At {
        date,          // at `date`
        first_record,  // the first record of the letter, as it is (`date` unused)
        last_record,   // the last record of the letter in the file, as it is (`date` unused);
                       // when the pass fails in a record, the last whole one
    };
    std::uint8_t letter = 0;
    std::int32_t first_section = 0;  // the reach's first and last section as stored:
    std::int32_t last_section = 0;   // the last may come before the first (no section then)
    float date = 0.0f;
    At at = At::date;
    // Whether any record of the letter within half a second of the date is
    // taken as it is. Without it, as the tool has always done, only the first
    // record of the letter is; a later one is reached as a bracket of an
    // interpolation, whose single-precision arithmetic need not give back the
    // stored values.
    bool any_record_on_date = false;
};

enum class ProfileMethod {
    exact,            // the first record of the letter (any record with any_record_on_date) lies
                      // within half a second of the date, or the record asked for by first_record
                      // or last_record
    interpolated,     // between the last record before the date and the first at or after it
    extrapolated,     // from the first two records of the letter, both after the date
    not_enough_data,  // the file ended before a record of the letter at or after the date
};

struct SectionValue {
    std::int32_t section = 0;
    float pk = 0.0f;
    float value = 0.0f;
};

// Served at its upper bracket, or at the first record of the letter when
// that one is an exact hit or is asked for; at the last record, at the end of
// the file (the reach's values of each record of the letter are kept until
// then), or where the pass fails, from the last whole record of the letter.
struct ProfileResult {
    ProfileMethod method = ProfileMethod::not_enough_data;
    // The bracketing records' dates, rounded to single reals as the weights
    // use them; -1e30 when not used (no upper bracket after an exact hit).
    float lower = -1.0e30f;
    float upper = -1.0e30f;
    double lower_stored = 0.0;  // the same dates as stored
    double upper_stored = 0.0;
    double taken_stored = 0.0;  // exact: the date of the record taken, as stored
    std::vector<SectionValue> values;  // along the reach, in the order of its end sections' Pk
    bool served = false;
    // The pass reached the end of the file before serving it; a profile at the
    // last record is served there.
    bool reached_end = false;
};

// --------------------------------------------------------------- envelope

// For each section of a reach, the highest and lowest value over a window.
struct EnvelopeRequest {
    std::uint8_t letter = 0;
    std::int32_t first_section = 0;
    std::int32_t last_section = 0;
    double from = 0.0;
    double to = 0.0;
};

struct Extreme {
    float value = 0.0f;
    double t = 0.0;  // date of the record that holds it, the earliest on a tie
};

struct EnvelopeSection {
    std::int32_t section = 0;
    float pk = 0.0f;
    std::optional<Extreme> highest;  // none when the section had no value but NaN
    std::optional<Extreme> lowest;
};

// Served after the first record (of any letter) dated after `to`.
struct EnvelopeResult {
    std::vector<EnvelopeSection> sections;  // in the order of a profile of the reach
    std::int64_t records = 0;               // records of the letter in the window
    bool served = false;
    bool reached_end = false;
};

// -------------------------------------------------------------- catalogue

struct VariableSummary {
    std::uint8_t letter = 0;
    std::int64_t records = 0;
    double first = 0.0;  // dates in seconds, in file order
    double last = 0.0;
    std::int32_t min_values = 0;
    std::int32_t max_values = 0;
    bool decreasing = false;  // a date before the one of the previous record of the letter
    // Shortest and longest step between two successive records of the letter
    // (none with a single record).
    std::optional<double> min_step;
    std::optional<double> max_step;
};

// How far the catalogue takes the pass: to the end of the file, or only over
// the records that the other requests have it read (Engine::read_on() takes
// the rest when a caller needs it).
enum class CatalogueScope { whole_file, records_read };

// What the time records hold; served at the end of the file, or with the
// scope records_read at the end of the pass, complete once it reached the end.
struct CatalogueResult {
    std::vector<VariableSummary> variables;  // in the order they first appear
    std::int64_t records = 0;
    bool served = false;
    bool reached_end = false;
};

}  // namespace results

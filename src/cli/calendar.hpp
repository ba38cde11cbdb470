// Calendar time: the date of a run's time 0 (--t0) and the dates of its
// points. Leap years, month ends and offsets are <chrono>'s arithmetic; the
// ISO texts are read and written with date.h.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// A date's text held in place: tables and documents write one per point, with
// no string of its own.
struct DateChars {
    char chars[48];
    std::size_t size = 0;  // 0: no date
    std::string_view view() const { return {chars, size}; }
};

// The date of the run's time 0, from --t0 (ISO 8601: 2024-01-15T06:00,
// 2024-01-15T06:00:00Z, 2024-01-15 06:00+01:00). A date without an offset is
// local to the run and is written without one.
struct TimeOrigin {
    std::chrono::sys_seconds start;              // the date and time as written, taken on the UTC calendar
    std::optional<std::chrono::minutes> offset;  // as given (Z is +00:00); none: local to the run
    // The date `seconds` after time 0 (seconds rounded to the nearest second), ISO 8601 to the
    // second with the offset as given: "2024-01-15T06:30:00", "2024-01-15T06:30:00+01:00", "...Z" when given as Z.
    // A number of seconds that is not finite or lies beyond the calendar gives "".
    std::string date_text(double seconds) const { return std::string(date_chars(seconds).view()); }
    // The same text, without a string: what tables and documents write for each point.
    DateChars date_chars(double seconds) const;
    // The same from hours, as the run counts its time.
    std::string date_text_hours(double hours) const { return date_text(hours * 3600.0); }
    // The seconds from time 0 to a date given in the same form (its offset, if any, must agree
    // with the origin's presence of an offset: see agrees_with). A date without an offset is
    // taken at the origin's.
    double seconds_to(const TimeOrigin& date) const;
    // Whether a date can be placed against this origin: a date with an offset needs an origin
    // with one, since a date local to the run is on no known clock.
    bool agrees_with(const TimeOrigin& date) const { return !date.offset || offset.has_value(); }
    // The CF units of time: "hours since 2024-01-15 06:00:00" (with " +01:00" or " UTC"...,
    // as CF and udunits read it).
    std::string cf_time_units() const;
    // The offset as written after a date: "", "Z" or "+01:00".
    std::string offset_text() const;
    bool with_z = false;  // given as Z
};

// Reads --t0 (or a date of --from/--to/--time); a malformed date is a Failure with status 2
// and an example of the form expected.
TimeOrigin parse_date(const std::string& option, const std::string& text);

// Whether the text of a --from/--to/--time value is meant as a date rather
// than a number of hours: a date has a '-' between digits after its year.
bool looks_like_date(const std::string& text);

}  // namespace cli

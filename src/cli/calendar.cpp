#include "cli/calendar.hpp"

#include <date/date.h>

#include <charconv>
#include <cmath>
#include <sstream>

#include "cli/failure.hpp"

namespace cli {

namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// Beyond this a date would leave the years date.h writes with four digits.
constexpr double max_seconds_from_origin = 2.0e11;

[[noreturn]] void refuse_date(const std::string& option, const std::string& text) {
    throw Failure(status_usage, option + " attend une date ISO 8601 comme 2024-01-15T06:00, 2024-01-15T06:00:00Z ou "
                                         "2024-01-15 06:00+01:00, pas \"" + text + "\"");
}

// Reads the whole text with one format; false when it does not fit or leaves
// something over.
bool read_whole(const std::string& text, const char* format, date::local_seconds& when,
                std::optional<minutes>& offset) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    minutes parsed_offset{0};
    const bool with_offset = std::string_view(format).find("%Ez") != std::string_view::npos;
    if (with_offset)
        date::from_stream(in, format, when, static_cast<std::string*>(nullptr), &parsed_offset);
    else
        date::from_stream(in, format, when);
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
    offset = with_offset ? std::optional<minutes>(parsed_offset) : std::nullopt;
    return true;
}

// date.h reads fields of fewer digits than they are written with ("6:0"):
// the shape is checked first, digit by digit.
bool shaped_as_iso(const std::string& t) {
    const auto digits = [&](std::size_t from, std::size_t count) {
        if (from + count > t.size()) return false;
        for (std::size_t i = from; i < from + count; ++i)
            if (t[i] < '0' || t[i] > '9') return false;
        return true;
    };
    // YYYY-MM-DD
    if (!digits(0, 4) || t.size() < 10 || t[4] != '-' || !digits(5, 2) || t[7] != '-' || !digits(8, 2)) return false;
    if (t.size() == 10) return true;
    // [T ]HH:MM[:SS]
    if ((t[10] != 'T' && t[10] != ' ') || !digits(11, 2) || t.size() < 16 || t[13] != ':' || !digits(14, 2))
        return false;
    std::size_t at = 16;
    if (at < t.size() && t[at] == ':') {
        if (!digits(at + 1, 2)) return false;
        at += 3;
    }
    // [Z|±HH:MM]
    if (at == t.size()) return true;
    if (t[at] == 'Z') return at + 1 == t.size();
    if (t[at] != '+' && t[at] != '-') return false;
    return t.size() == at + 6 && digits(at + 1, 2) && t[at + 3] == ':' && digits(at + 4, 2);
}

std::string offset_of(minutes offset) {
    // Offsets are read within +-18:00: two digits each.
    const int total = static_cast<int>(offset.count());
    const int magnitude = total < 0 ? -total : total;
    const auto two_digits = [](int n) { return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; };
    return std::string(1, total < 0 ? '-' : '+') + two_digits(magnitude / 60 % 100) + ":" + two_digits(magnitude % 60);
}

}  // namespace

TimeOrigin parse_date(const std::string& option, const std::string& text) {
    if (!shaped_as_iso(text)) refuse_date(option, text);
    std::string t = text;
    TimeOrigin origin;
    if (t.back() == 'Z') {
        origin.with_z = true;
        t.pop_back();
    }
    if (t.size() > 10) t[10] = 'T';
    date::local_seconds when;
    std::optional<minutes> offset;
    bool read = false;
    for (const char* format : {"%Y-%m-%dT%H:%M:%S%Ez", "%Y-%m-%dT%H:%M%Ez", "%Y-%m-%dT%H:%M:%S", "%Y-%m-%dT%H:%M",
                               "%Y-%m-%d"}) {
        if (read_whole(t, format, when, offset)) {
            read = true;
            break;
        }
    }
    if (!read) refuse_date(option, text);
    if (origin.with_z) {
        if (offset) refuse_date(option, text);
        offset = minutes{0};
    }
    if (offset && (*offset > std::chrono::hours{18} || *offset < -std::chrono::hours{18}))
        refuse_date(option, text);
    origin.start = std::chrono::sys_seconds{when.time_since_epoch()};
    origin.offset = offset;
    return origin;
}

bool looks_like_date(const std::string& text) {
    // A number of hours has a '-' only as a sign or after an exponent's 'e'.
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '-' && text[i - 1] >= '0' && text[i - 1] <= '9' && text[i + 1] >= '0' && text[i + 1] <= '9')
            return true;
    return false;
}

std::string TimeOrigin::offset_text() const {
    if (!offset) return "";
    if (with_z) return "Z";
    return offset_of(*offset);
}

DateChars TimeOrigin::date_chars(double seconds_after) const {
    DateChars out;
    if (!std::isfinite(seconds_after) || std::fabs(seconds_after) > max_seconds_from_origin) return out;
    // The calendar's fields from <chrono>; only their digits are put by hand,
    // as date.h's "%Y-%m-%dT%H:%M:%S" writes them (a year of at least four
    // digits, its sign before them), at a small part of its cost.
    const std::chrono::sys_seconds when = start + seconds{std::llround(seconds_after)};
    const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(when);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss<seconds> time{when - day};
    char* at = out.chars;
    const auto two_digits = [&](auto n) {
        *at++ = static_cast<char>('0' + n / 10);
        *at++ = static_cast<char>('0' + n % 10);
    };
    int year = static_cast<int>(date.year());
    if (year < 0) {
        *at++ = '-';
        year = -year;
    }
    for (int width = 1000; width > 1 && year < width; width /= 10) *at++ = '0';
    at = std::to_chars(at, out.chars + sizeof out.chars, year).ptr;
    *at++ = '-';
    two_digits(static_cast<unsigned>(date.month()));
    *at++ = '-';
    two_digits(static_cast<unsigned>(date.day()));
    *at++ = 'T';
    two_digits(time.hours().count());
    *at++ = ':';
    two_digits(time.minutes().count());
    *at++ = ':';
    two_digits(time.seconds().count());
    if (with_z) {
        *at++ = 'Z';
    } else if (offset) {
        const auto total = offset->count();
        const auto magnitude = total < 0 ? -total : total;
        *at++ = total < 0 ? '-' : '+';
        two_digits(magnitude / 60 % 100);
        *at++ = ':';
        two_digits(magnitude % 60);
    }
    out.size = static_cast<std::size_t>(at - out.chars);
    return out;
}

double TimeOrigin::seconds_to(const TimeOrigin& date) const {
    // Both dates are as written: with offsets, each is brought to UTC first.
    const seconds to_utc_here = offset ? std::chrono::duration_cast<seconds>(*offset) : seconds{0};
    const seconds to_utc_there = date.offset ? std::chrono::duration_cast<seconds>(*date.offset) : to_utc_here;
    const auto difference = (date.start - to_utc_there) - (start - to_utc_here);
    return static_cast<double>(difference.count());
}

std::string TimeOrigin::cf_time_units() const {
    std::string units = "hours since " + date::format("%Y-%m-%d %H:%M:%S", start);
    if (with_z) return units + " UTC";
    if (offset) return units + " " + offset_of(*offset);
    return units;
}

}  // namespace cli

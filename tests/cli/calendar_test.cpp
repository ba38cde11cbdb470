// Dates of the run's time 0 and of its points: read as people write them,
// written as pandas and CF read them, across leap days, month ends, offsets
// and years before 1970.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <date/date.h>

#include "cli/calendar.hpp"
#include "cli/failure.hpp"
#include "words/letters.hpp"

namespace {

TEST(Calendar, DatesAfterTheOrigin) {
    struct Case {
        const char* t0;
        double hours;
        const char* date;
        const char* cf_units;
    };
    for (const Case& c : {
             Case{"2024-01-15T06:00", 0.5, "2024-01-15T06:30:00", "hours since 2024-01-15 06:00:00"},
             Case{"2024-01-15 06:00", 0, "2024-01-15T06:00:00", "hours since 2024-01-15 06:00:00"},
             // A leap day, and the day after it.
             Case{"2024-02-28T12:00", 24, "2024-02-29T12:00:00", "hours since 2024-02-28 12:00:00"},
             Case{"2024-02-28T12:00", 48, "2024-03-01T12:00:00", "hours since 2024-02-28 12:00:00"},
             Case{"2023-02-28T12:00", 24, "2023-03-01T12:00:00", "hours since 2023-02-28 12:00:00"},
             // Month and year ends.
             Case{"2024-04-30T23:00", 1.5, "2024-05-01T00:30:00", "hours since 2024-04-30 23:00:00"},
             Case{"2023-12-31T23:59:30", 0.25, "2024-01-01T00:14:30", "hours since 2023-12-31 23:59:30"},
             // Offsets are kept as given, Z as Z.
             Case{"2024-01-15 06:00+01:00", 1, "2024-01-15T07:00:00+01:00", "hours since 2024-01-15 06:00:00 +01:00"},
             Case{"2024-01-15T06:00-03:30", 20, "2024-01-16T02:00:00-03:30", "hours since 2024-01-15 06:00:00 -03:30"},
             Case{"2024-01-15T06:00:00Z", -7, "2024-01-14T23:00:00Z", "hours since 2024-01-15 06:00:00 UTC"},
             Case{"2024-01-15T06:00+00:00", 0, "2024-01-15T06:00:00+00:00", "hours since 2024-01-15 06:00:00 +00:00"},
             // Before 1970, and a leap day of a century year divisible by 400.
             Case{"1955-01-31T18:00", 6, "1955-02-01T00:00:00", "hours since 1955-01-31 18:00:00"},
             Case{"1900-02-28T00:00", 24, "1900-03-01T00:00:00", "hours since 1900-02-28 00:00:00"},
             Case{"2000-02-28T00:00", 24, "2000-02-29T00:00:00", "hours since 2000-02-28 00:00:00"},
             // Rounded to the nearest second.
             Case{"2024-01-15T06:00", 0.6 / 3600.0, "2024-01-15T06:00:01", "hours since 2024-01-15 06:00:00"},
             Case{"2024-01-15", 0.1, "2024-01-15T00:06:00", "hours since 2024-01-15 00:00:00"},
         }) {
        SCOPED_TRACE(c.t0);
        const cli::TimeOrigin t0 = cli::parse_date("--t0", c.t0);
        EXPECT_EQ(t0.date_text_hours(c.hours), c.date);
        EXPECT_EQ(t0.cf_time_units(), c.cf_units);
        // The date written is read back at the same distance from the origin.
        const cli::TimeOrigin back = cli::parse_date("--from", c.date);
        EXPECT_EQ(t0.seconds_to(back), std::round(c.hours * 3600.0));
    }
}

TEST(Calendar, OffsetsMeetOnUtc) {
    const cli::TimeOrigin t0 = cli::parse_date("--t0", "2024-01-15T06:00+01:00");
    EXPECT_EQ(t0.seconds_to(cli::parse_date("--from", "2024-01-15T05:00Z")), 0.0);
    EXPECT_EQ(t0.seconds_to(cli::parse_date("--from", "2024-01-15T06:00-02:00")), 3.0 * 3600);
    // A date without an offset is on the origin's clock.
    EXPECT_EQ(t0.seconds_to(cli::parse_date("--from", "2024-01-15T08:00")), 2.0 * 3600);
    EXPECT_TRUE(t0.agrees_with(cli::parse_date("--from", "2024-01-15T05:00Z")));
    EXPECT_TRUE(t0.agrees_with(cli::parse_date("--from", "2024-01-15T05:00")));
    const cli::TimeOrigin local = cli::parse_date("--t0", "2024-01-15T06:00");
    EXPECT_FALSE(local.agrees_with(cli::parse_date("--from", "2024-01-15T05:00Z")));
    EXPECT_TRUE(local.agrees_with(cli::parse_date("--from", "2024-01-15T05:00")));
}

TEST(Calendar, NoDateForHoursBeyondTheCalendar) {
    const cli::TimeOrigin t0 = cli::parse_date("--t0", "2024-01-15T06:00");
    EXPECT_EQ(t0.date_text_hours(std::nan("")), "");
    EXPECT_EQ(t0.date_text_hours(1e30), "");
}

TEST(Calendar, MalformedDatesAreRefusedWithAnExample) {
    for (const char* text : {"", "2024", "2024-1-15T06:00", "2024-01-15T6:00", "2024-01-15T06", "2024-02-30T00:00",
                             "2023-02-29T00:00", "2024-13-01T00:00", "2024-01-15T24:00", "2024-01-15T06:60",
                             "2024-01-15T06:00+1", "2024-01-15T06:00+01:00Z", "2024-01-15T06:00 ", "2024-01-15Z",
                             "2024-01-15T06:00+19:00", "15/01/2024 06:00", "2024-01-15x06:00", "12.5"}) {
        SCOPED_TRACE(text);
        try {
            cli::parse_date("--t0", text);
            ADD_FAILURE() << "accepted";
        } catch (const cli::Failure& f) {
            EXPECT_EQ(f.status, cli::status_usage);
            EXPECT_NE(std::string(f.what()).find("--t0 attend une date ISO 8601 comme 2024-01-15T06:00"),
                      std::string::npos);
        }
    }
}

// The dates of tables and documents are put together field by field; they
// are the texts date.h writes, whatever the year, the offset or the rounding.
TEST(Calendar, DatesAreDateHsTexts) {
    for (const char* origin : {"2024-02-28T12:00", "2024-01-15T06:00:00Z", "1969-12-31T23:59:59-03:30",
                               "0001-01-01T00:00+14:00", "9999-12-31T23:59:59-00:30", "1900-02-28T00:00"}) {
        SCOPED_TRACE(origin);
        const cli::TimeOrigin t0 = cli::parse_date("--t0", origin);
        // Seconds on both sides of time 0, halves of a second among them,
        // out to the years of one digit and of five, and below year 0.
        for (const double seconds : {0.0, 0.5, -0.5, 1.5, -1.5, 0.49, 59.5, 86399.6, 3600.0 * 24 * 366, -1e9, 1e9,
                                     -6.4e10, 6.4e10, -1.9e11, 1.9e11, 2.0e11, -2.0e11}) {
            SCOPED_TRACE(seconds);
            const auto when = t0.start + std::chrono::seconds{std::llround(seconds)};
            EXPECT_EQ(t0.date_text(seconds), date::format("%Y-%m-%dT%H:%M:%S", when) + t0.offset_text());
        }
    }
}

TEST(Calendar, DatesAreToldFromHours) {
    for (const char* date : {"2024-01-15", "2024-01-15T06:00", "1955-01-31 18:00", "2024-1-1"})
        EXPECT_TRUE(cli::looks_like_date(date)) << date;
    for (const char* hours : {"12", "-12", "1e-3", "2.5E-1", "-.5", "first", "last", "1-"})
        EXPECT_FALSE(cli::looks_like_date(hours)) << hours;
}

TEST(Units, OnlyTheLettersWhoseUnitIsKnown) {
    EXPECT_EQ(words::unit_of('Z'), "m");
    EXPECT_EQ(words::unit_of('Q'), "m3/s");
    EXPECT_EQ(words::unit_of('V'), "m/s");
    EXPECT_EQ(words::cf_unit_of('Z'), "m");
    EXPECT_EQ(words::cf_unit_of('Q'), "m3 s-1");
    EXPECT_EQ(words::cf_unit_of('V'), "m s-1");
    for (char letter : {'C', 'U', 'W', 'M', 'X'}) {
        EXPECT_FALSE(words::unit_of(letter)) << letter;
        EXPECT_FALSE(words::cf_unit_of(letter)) << letter;
    }
}

}  // namespace

// The dates of longitudinal profiles: a number of hours, the first or the
// last stored record; the name of a profile's column, how its values were
// obtained, and the refusal of a date outside the stored ones.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/calendar.hpp"
#include "cli/open_files.hpp"
#include "results/requests.hpp"

namespace cli {

struct ProfileTime {
    enum class Kind { hours, first, last };
    Kind kind = Kind::hours;
    float hours = 0.0f;
    bool operator==(const ProfileTime&) const = default;
};

// "24", "1.5", "first", "last", or a date after --t0 (its hours, so that
// its column keeps the name of the hours); `source` names the text in a refusal.
ProfileTime parse_profile_time(const std::string& text, const std::string& source,
                               const std::optional<TimeOrigin>& t0);

// "24h", "1.5h", "first", "last": the column of a profile is <letter>_<label>.
std::string time_label(const ProfileTime& t);

// How a profile's values were obtained, and the dates (seconds, as stored) of
// the records they come from.
struct Obtained {
    const char* method = "not_enough_data";
    std::vector<double> records;
};
Obtained obtained(const ProfileTime& t, const results::ProfileResult& r);

// Whether the pass made the profile: a date between the first and the last
// stored one is served exactly or interpolated, the first or the last record
// when the file has one.
bool profile_made(const ProfileTime& t, const results::ProfileResult& r);

// Refuses (status 1) a profile the pass could not make, with the stored
// dates of the letter, which may take the rest of the file.
[[noreturn]] void refuse_profile_time(const ProfileTime& t, char letter, RunResultsFiles& files, RunResultsFile& file);

}  // namespace cli

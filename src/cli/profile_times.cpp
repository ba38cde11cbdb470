/*
 * Reads the dates asked of a profile, names their columns, says how the engine obtained each
 * profile and refuses one it could not make. A profile is tested with profile_made, described with
 * obtained, and refused by refuse_profile_time with the stored dates.
 */
#include "cli/profile_times.hpp"

#include "cli/extraction.hpp"
#include "cli/failure.hpp"
#include "cli/numbers.hpp"
#include "cli/values.hpp"

namespace cli {

ProfileTime parse_profile_time(const std::string& text, const std::string& source,
                               const std::optional<TimeOrigin>& t0) {
    if (text == "first") return {ProfileTime::Kind::first, 0.0f};
    if (text == "last") return {ProfileTime::Kind::last, 0.0f};
    // A date is turned into hours after the time origin, then narrowed to single precision like
    // the numbers.
    if (looks_like_date(text)) return {ProfileTime::Kind::hours, static_cast<float>(hours_of_date(source, text, t0))};
    return {ProfileTime::Kind::hours, parse_hours_float(source, text)};
}

std::string time_label(const ProfileTime& t) {
    switch (t.kind) {
        case ProfileTime::Kind::first: return "first";
        case ProfileTime::Kind::last: return "last";
        case ProfileTime::Kind::hours: break;
    }
    // For example 24 gives "24h", hence the column "Z_24h".
    return value_text(t.hours) + "h";
}

Obtained obtained(const ProfileTime& t, const results::ProfileResult& r) {
    if (t.kind == ProfileTime::Kind::first) return {"first_record", {r.taken_stored}};
    if (t.kind == ProfileTime::Kind::last) return {"last_record", {r.taken_stored}};
    switch (r.method) {
        case results::ProfileMethod::exact: return {"exact", {r.taken_stored}};
        case results::ProfileMethod::interpolated:
            return {"interpolated", {r.lower_stored, r.upper_stored}};
        // An extrapolated profile is still described, though profile_made counts it as not made.
        case results::ProfileMethod::extrapolated: return {"extrapolated", {r.lower_stored, r.upper_stored}};
        case results::ProfileMethod::not_enough_data: break;
    }
    // not_enough_data, the default method, with no records.
    return {};
}

bool profile_made(const ProfileTime& t, const results::ProfileResult& r) {
    // A date in hours needs an exact or interpolated profile; first and last rest only on whether
    // the engine served them.
    return t.kind == ProfileTime::Kind::hours
               ? r.method == results::ProfileMethod::exact || r.method == results::ProfileMethod::interpolated
               : r.served;
}

void refuse_profile_time(const ProfileTime& t, char letter, RunResultsFiles& files, RunResultsFile& file) {
    const results::VariableSummary& v = files.require_stored(file, letter);
    // The date is shown as asked, "24 h", or as "first" or "last".
    const std::string asked = t.kind == ProfileTime::Kind::hours ? value_text(t.hours) + " h" : time_label(t);
    refuse("la date " + asked + " est hors des dates stockees de " + letter + " dans " + file.path + " : " +
           stored_dates_text(v));
}

}  // namespace cli

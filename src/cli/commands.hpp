// The subcommands of the command line. Each checks its options and every
// request it can before any time record is read, reads what it needs in one
// pass per results file, then writes its table or document. Failures are
// thrown (Failure, ReaderGone); warnings are gathered in the call's Warnings,
// which tell its status (0, or 4 for a results file that ends inside a record).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/values.hpp"
#include "cli/warnings.hpp"
#include "words/version.hpp"

namespace cli {

using words::version;

enum class Format { csv, json, html };

struct SeriesOptions {
    std::string base;
    std::vector<char> letters;
    std::vector<Place> places;
    std::optional<double> from_hours;
    std::optional<double> to_hours;
    Format format = Format::csv;
    char separator = ',';  // of the CSV table: ',' or ';' (with decimal commas)
    std::optional<std::string> output;
};
void series(const SeriesOptions& options, Warnings& warnings);

struct ProfileTime {
    enum class Kind { hours, first, last };
    Kind kind = Kind::hours;
    float hours = 0.0f;
    bool operator==(const ProfileTime&) const = default;
};
// "24", "1.5", "first", "last"; `source` names the text in a refusal.
ProfileTime parse_profile_time(const std::string& text, const std::string& source = "--time");

struct ProfileOptions {
    std::string base;
    std::vector<char> letters;
    std::int32_t reach = 0;
    std::vector<ProfileTime> times;
    bool max = false;
    bool min = false;
    std::optional<double> from_hours;
    std::optional<double> to_hours;
    Format format = Format::csv;
    char separator = ',';
    std::optional<std::string> output;
};
void profile(const ProfileOptions& options, Warnings& warnings);

// info BASE [--json] [-o FILE]: the catalogue of the run.
void info(const std::string& base, bool json, const std::optional<std::string>& output, Warnings& warnings);

}  // namespace cli

/*
 * Builds the CF attributes that the NetCDF datasets share. The global ones name the results files
 * relative to the run's folder and give the call as typed. A letter's attributes come from fixed
 * tables for Z, Q and V and from the words library for other letters. The time variable holds
 * hours since time 0 in the standard calendar.
 */
#include "cli/cf_common.hpp"

#include "cli/call.hpp"
#include "words/letters.hpp"
#include "words/version.hpp"

namespace cli {

namespace {

// The conventions name a water level above a datum and a river's discharge;
// they have no name for a mean velocity in a river section.
const char* standard_name_of(char letter) {
    switch (letter) {
        case 'Z': return "water_surface_height_above_reference_datum";
        case 'Q': return "water_volume_transport_in_river_channel";
        default: return nullptr;
    }
}

std::string long_name_of(char letter) {
    switch (letter) {
        case 'Z': return "cote de la surface libre";
        case 'Q': return "debit";
        case 'V': return "vitesse moyenne";
        default: break;
    }
    // Other letters take the library's title; a letter whose title is empty is named by the letter
    // alone, such as "variable H".
    const std::string title = words::variable_title(static_cast<std::uint8_t>(letter));
    return title.empty() ? "variable " + std::string(1, letter) : title;
}

}  // namespace

std::vector<CfAttribute> cf_global_attributes(const std::string& title, const RunFiles& run,
                                              const RunResultsFiles& files) {
    std::string read;
    for (const FileRead& f : files.described()) {
        // The file's name as the index gives it, not where this call found it.
        std::string name = f.path;
        // rfind at position 0 tests for a prefix: with folder "runs/a/", the path
        // "runs/a/crue.res" is written "crue.res", and a path outside the folder keeps its full
        // text.
        if (!run.folder.empty() && name.rfind(run.folder, 0) == 0) name.erase(0, run.folder.size());
        // Names are joined with ", ", with no separator before the first.
        read += (read.empty() ? "" : ", ") + name;
    }
    return {
        {"Conventions", std::string("CF-1.8")},
        {"title", title},
        {"source", "rododori " + std::string(words::version)},
        {"history", call_text()},
        {"results_file", read},
    };
}

std::vector<CfAttribute> cf_letter_attributes(char letter) {
    std::vector<CfAttribute> attributes;
    // standard_name is added only for Z and Q, long_name always, and units only when the library
    // has one, so a letter gets one to three attributes.
    if (const char* standard = standard_name_of(letter)) attributes.push_back({"standard_name", std::string(standard)});
    attributes.push_back({"long_name", long_name_of(letter)});
    if (const std::optional<std::string> units = words::cf_unit_of(letter)) attributes.push_back({"units", *units});
    return attributes;
}

CfVariable cf_time_variable(const std::string& name, std::vector<std::string> dimensions,
                            const std::string& long_name, const std::string& time_units, std::vector<double> hours) {
    CfVariable v;
    v.name = name;
    v.dimensions = std::move(dimensions);
    v.attributes = {{"standard_name", std::string("time")},
                    {"long_name", long_name},
                    {"units", time_units},
                    {"calendar", std::string("standard")}};
    v.values = std::move(hours);
    return v;
}

}  // namespace cli

/*
 * Parses the path of --reach into distinct reach numbers, turns the Pk of its sections into
 * distances along it, and writes its reach or reaches into a document. The profile command uses
 * them in its run, its served step and its document, in that order.
 */
#include "cli/profile_path.hpp"

#include <algorithm>
#include <cmath>

#include "cli/failure.hpp"
#include "cli/values.hpp"

namespace cli {

std::vector<std::int32_t> parse_reaches(const std::vector<std::string>& items) {
    std::vector<std::int32_t> reaches;
    for (const std::string& item : items) {
        std::size_t from = 0;
        for (;;) {
            const std::size_t comma = item.find(',', from);
            const std::string one = item.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            // An empty piece comes from "1,,3", a leading or trailing comma, or an empty text.
            if (one.empty())
                throw Failure(status_usage, "--reach attend des numeros de bief separes par des virgules (1,3), pas \"" +
                                                item + "\"");
            const std::int32_t reach = parse_reach("--reach", one);
            if (std::find(reaches.begin(), reaches.end(), reach) != reaches.end())
                throw Failure(status_usage, "le bief " + std::to_string(reach) +
                                                " est donne deux fois a --reach : un chemin ne passe qu'une fois par un bief");
            reaches.push_back(reach);
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    return reaches;
}

std::vector<double> distances_along(const std::vector<std::vector<float>>& pks) {
    std::vector<double> distances;
    double along = 0.0;
    for (const std::vector<float>& reach : pks) {
        for (std::size_t i = 0; i < reach.size(); ++i) {
            // The index restarts at 0 with each reach, so no step joins two reaches. Example: Pk
            // 100, 80, 90 then 0, 50 give 0, 20, 30, 30, 80.
            if (i > 0) along += std::fabs(static_cast<double>(reach[i]) - static_cast<double>(reach[i - 1]));
            distances.push_back(along);
        }
    }
    return distances;
}

void write_reaches(JsonWriter& j, const std::vector<std::int32_t>& reaches) {
    if (reaches.size() > 1) {
        j.key("reaches").begin_array();
        for (const std::int32_t reach : reaches) j.integer(reach);
        j.end_array();
    } else {
        // The path is never empty here: run refuses it earlier.
        j.key("reach").integer(reaches.front());
    }
}

}  // namespace cli

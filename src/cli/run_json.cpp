#include "cli/run_json.hpp"

#include "cli/commands.hpp"
#include "results/variables.hpp"

namespace cli {

Json document_head(const char* command) {
    Json j;
    j["rododori"] = version;
    j["command"] = command;
    return j;
}

Json run_json(const RunFiles& run, const std::vector<FileRead>& files) {
    Json j;
    j["base"] = json_text(run.base);
    j["index"] = json_text(run.index);
    Json list = Json::array();
    for (const FileRead& f : files) {
        Json e;
        e["file"] = json_text(f.path);
        e["date_bytes"] = f.long_dates ? 8 : 4;
        Json letters = Json::array();
        for (char c : f.letters) letters.push_back(std::string(1, c));
        e["variables"] = std::move(letters);
        list.push_back(std::move(e));
    }
    j["results_files"] = std::move(list);
    return j;
}

const char* variable_title(std::uint8_t letter) {
    const results::Variable* v = results::variable_of(letter);
    return v != nullptr ? v->title : "";
}

std::string letter_text(std::uint8_t letter) {
    if (letter > 32 && letter < 127) return std::string(1, static_cast<char>(letter));
    return "#" + std::to_string(letter);
}

}  // namespace cli

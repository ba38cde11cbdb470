/*
 * Picks out index lines that name a results file, with their kind and name.
 */
#include "run/index.hpp"

namespace run {

std::optional<IndexLine> index_line(std::string_view line) {
    const std::string_view head = line.substr(0, 3);
    IndexLine named;
    if (head == "CCT" || head == "cct") {
        named.concentrations = true;
    } else if (head != "BIN" && head != "bin") {
        return std::nullopt;
    }
    const auto last = line.find_last_not_of(' ');
    // Length last - 3 keeps column 5 through the last non-blank; a shorter line keeps an empty
    // name.
    if (last != std::string_view::npos && last >= 4) named.name = line.substr(4, last - 3);
    return named;
}

}  // namespace run

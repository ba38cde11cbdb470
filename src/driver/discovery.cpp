#include "driver/discovery.hpp"

#include <cmath>

#include "textio/endings.hpp"
#include "textio/fields_in.hpp"
#include "textio/fields_out.hpp"
#include "textio/fixed_text.hpp"
#include "textio/unit_numbers.hpp"
#include "textio/units.hpp"

namespace driver {

namespace {

constexpr std::size_t line_width = 80;

// Opens a text file of the run on `unit`; a failure ends the run with stop 999.
platform::Handle open_text(const std::string& fichier) {
    std::string error;
    const platform::Handle h = platform::open_read(textio::trim_right(fichier), error);
    if (h == platform::invalid_handle) {
        textio::console_err().line(textio::ListLine().text("Erreur d'ouverture du fichier ").text(fichier).str());
        textio::stop_numeric(textio::stop_run_file_missing);
    }
    return h;
}

}  // namespace

void find_results_file(Request& req) {
    const std::string name = textio::trim_right(req.fichier);
    textio::InUnit index(textio::unit_index, name, open_text(req.fichier), true);
    const bool concentrations = req.letter() == 'C';
    std::string raw;
    while (index.next_line(raw)) {
        // The dialogue reads its lines as 80-character records and keeps 32
        // characters of a name.
        const std::string line = textio::fixed(raw, line_width);
        const auto named = index_line(line);
        if (named && named->concentrations == concentrations) req.ficres = textio::fixed(named->name, 32);
    }
    index.close();
}

std::optional<IndexLine> index_line(std::string_view line) {
    const std::string_view head = line.substr(0, 3);
    IndexLine named;
    if (head == "CCT" || head == "cct") {
        named.concentrations = true;
    } else if (head != "BIN" && head != "bin") {
        return std::nullopt;
    }
    const auto last = line.find_last_not_of(' ');
    if (last != std::string_view::npos && last >= 4) named.name = line.substr(4, last - 3);
    return named;
}

void bound_by_last_date(Request& req) {
    req.fichier = textio::fixed(final_state_file, 32);
    textio::InUnit state(textio::unit_final_state, textio::trim_right(req.fichier), open_text(req.fichier), true);
    (void)state.read_a(line_width);
    std::string line;
    do {
        line = state.read_a(line_width);
    } while (!is_last_date_line(line));
    state.close();

    float minutes = 0.0f;
    if (auto reason = read_last_date(line, minutes)) {
        textio::io_failure(*reason, textio::unit_none, std::nullopt);
    }
    const double last = static_cast<double>(minutes) * 60.0;
    if (req.temps > last || std::isnan(req.temps)) req.temps = static_cast<float>(last);
}

bool is_last_date_line(std::string_view line80) { return line80.substr(0, 19) == "$ date en minutes :"; }

textio::ReadReason read_last_date(std::string_view line80, float& minutes) {
    return textio::read_f10_field(line80.substr(20, 10), minutes);
}

}  // namespace driver

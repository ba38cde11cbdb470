#include "cli/values.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "cli/failure.hpp"
#include "cli/run_files.hpp"
#include "platform/platform.hpp"

namespace cli {

namespace {

[[noreturn]] void bad(const std::string& message, const std::string& command) {
    throw Failure(status_usage, message, command);
}

// A decimal number written the usual way (sign, digits, point, exponent); no
// "inf", "nan" or hexadecimal.
template <class T>
std::optional<T> read_number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view body = text;
    if (body.front() == '+') body.remove_prefix(1);
    const std::string_view digits = body.substr(body.front() == '-' ? 1 : 0);
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
        return std::nullopt;
    T v{};
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The hint for a number written with a decimal comma.
std::string comma_hint(const std::string& text) {
    if (text.find(',') == std::string::npos) return "";
    std::string fixed = text;
    std::replace(fixed.begin(), fixed.end(), ',', '.');
    return " (le separateur decimal est le point : ecrivez " + fixed +
           " ; une option repetee donne plusieurs valeurs)";
}

}  // namespace

std::vector<char> parse_letters(const std::vector<std::string>& items) {
    std::vector<char> letters;
    for (const std::string& item : items) {
        std::size_t from = 0;
        for (;;) {
            const std::size_t comma = item.find(',', from);
            const std::string one = item.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            const char c = one.size() == 1 ? one[0] : '\0';
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                bad("--var attend des lettres de variables separees par des virgules (Z,Q,V,C...), pas \"" + item +
                        "\"",
                    "");
            const char up = c >= 'a' ? static_cast<char>(c - 32) : c;
            if (std::find(letters.begin(), letters.end(), up) == letters.end()) letters.push_back(up);
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    return letters;
}

Place parse_place(const std::string& text, const std::string& source) {
    const std::size_t colon = text.find(':');
    const std::string usage = source + " attend BIEF:PK, par exemple 1:6000 ou 2:-150.5, pas \"" + text + "\"";
    if (colon == std::string::npos) bad(usage, "");
    const std::string reach = text.substr(0, colon);
    const std::string pk = text.substr(colon + 1);
    Place p;
    const auto [end, ec] = std::from_chars(reach.data(), reach.data() + reach.size(), p.reach);
    if (reach.empty() || ec != std::errc() || end != reach.data() + reach.size()) bad(usage, "");
    const std::optional<float> v = read_number<float>(pk);
    if (!v) bad(usage + comma_hint(pk), "");
    p.pk = *v;
    return p;
}

float parse_hours_float(const std::string& option, const std::string& text) {
    const std::optional<float> v = read_number<float>(text);
    if (!v) bad(option + " attend une date en heures, pas \"" + text + "\"" + comma_hint(text), "");
    return *v;
}

double parse_hours_double(const std::string& option, const std::string& text) {
    const std::optional<double> v = read_number<double>(text);
    if (!v) bad(option + " attend une date en heures, pas \"" + text + "\"" + comma_hint(text), "");
    return *v;
}

std::int32_t parse_reach(const std::string& option, const std::string& text) {
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        bad(option + " attend un numero de bief, pas \"" + text + "\"", "");
    return v;
}

std::vector<RequestText> read_requests(const std::string& path) {
    std::string error;
    const bool from_input = path == "-";
    const auto lines = from_input ? read_lines(platform::std_in(), error) : read_lines(path, error);
    if (!lines) {
        throw Failure(status_files, from_input ? "impossible de lire les demandes sur l'entree standard : " + error
                                               : "impossible de lire le fichier de demandes " + path + " : " + error);
    }
    const std::string name = from_input ? "l'entree standard" : path;
    std::vector<RequestText> requests;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        std::string_view line = (*lines)[i];
        line = line.substr(0, line.find('#'));
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        const std::size_t last = line.find_last_not_of(" \t");
        requests.push_back({std::string(line.substr(first, last - first + 1)),
                            name + " ligne " + std::to_string(i + 1)});
    }
    return requests;
}

std::optional<std::string> single(const std::string& option, const std::vector<std::string>& values,
                                  const std::string& command) {
    if (values.size() > 1) bad(option + " est donne " + std::to_string(values.size()) + " fois", command);
    if (values.empty()) return std::nullopt;
    return values.front();
}

}  // namespace cli

// The values of the command line. The input is one text given to every
// reader: hours (double and single precision), reach numbers, places, sections,
// the lines of a requests file. A text is accepted or refused with a Failure
// of status 2, nothing else; what is accepted is checked against a reading of
// the grammar of its own (a state machine) and against the C library: a
// number equals what strtod or strtof gives for its text, and a number of the
// grammar that the C library reads without range error is never refused.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "cli/failure.hpp"
#include "cli/values.hpp"
#include "fuzz_common.hpp"

namespace {

using fuzz::violated;

// [+-]? ( [0-9]+ .? [0-9]* | . [0-9]+ ) ( [eE] [+-]? [0-9]+ )?, as a state machine.
bool is_number(const std::string& t) {
    enum Class { sign, digit, point, exponent, other };
    constexpr int no = -1;
    // States: 0 start, 1 sign, 2 digits, 3 digits and point, 4 point alone,
    // 5 fraction, 6 e, 7 sign of the exponent, 8 digits of the exponent.
    constexpr int next[9][4] = {{1, 2, 4, no}, {no, 2, 4, no}, {no, 2, 3, 6}, {no, 5, no, 6}, {no, 5, no, no},
                                {no, 5, no, 6}, {7, 8, no, no}, {no, 8, no, no}, {no, 8, no, no}};
    int state = 0;
    for (const char c : t) {
        const Class k = (c == '+' || c == '-') ? sign
                        : (c >= '0' && c <= '9') ? digit
                        : c == '.'               ? point
                        : (c == 'e' || c == 'E') ? exponent
                                                 : other;
        if (k == other) return false;
        state = next[state][k];
        if (state == no) return false;
    }
    return state == 2 || state == 3 || state == 5 || state == 8;
}

bool all_digits(const std::string& t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
}

template <class T>
bool same_bits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Runs a reader: true when it accepts; a refusal must be a Failure of status 2.
template <class Read>
bool accepted(const char* what, Read read) {
    try {
        read();
        return true;
    } catch (const cli::Failure& f) {
        if (f.status != cli::status_usage) violated(std::string(what) + ": refusal with status " + std::to_string(cli::exit_code(f.status)));
        if (std::string(f.what()).empty()) violated(std::string(what) + ": refusal without a message");
        return false;
    } catch (const std::exception& e) {
        violated(std::string(what) + ": exception " + e.what());
    }
}

void check_double(const std::string& text) {
    double v = 0;
    const bool ok = accepted("hours", [&] { v = cli::parse_hours_double("--from", text); });
    errno = 0;
    char* end = nullptr;
    const double c = std::strtod(text.c_str(), &end);
    const bool c_reads = is_number(text) && errno == 0;
    if (ok && !is_number(text)) violated("hours accepted outside the grammar: [" + text + "]");
    if (ok && !same_bits(v, c)) violated("hours differ from strtod: [" + text + "]");
    if (!ok && c_reads) violated("hours refused though strtod reads them: [" + text + "]");
}

void check_float(const std::string& text) {
    float v = 0;
    const bool ok = accepted("date", [&] { v = cli::parse_hours_float("--time", text); });
    errno = 0;
    const float c = std::strtof(text.c_str(), nullptr);
    const bool c_reads = is_number(text) && errno == 0;
    if (ok && !is_number(text)) violated("date accepted outside the grammar: [" + text + "]");
    if (ok && !same_bits(v, c)) violated("date differs from strtof: [" + text + "]");
    if (!ok && c_reads) violated("date refused though strtof reads it: [" + text + "]");
}

void check_reach(const std::string& text) {
    std::int32_t v = 0;
    if (!accepted("reach", [&] { v = cli::parse_reach("--reach", text); })) return;
    if (!all_digits(text)) violated("reach accepted beyond digits: [" + text + "]");
    if (std::strtoll(text.c_str(), nullptr, 10) != v) violated("reach misread: [" + text + "]");
}

// A name accepted is free of the separators, quotes, blanks and control bytes.
void check_name(const std::string& label) {
    for (const char c : label) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F || std::strchr(",;:=#\"'", c) != nullptr)
            violated("name accepted with byte " + std::to_string(b) + ": [" + label + "]");
    }
}

// A place accepted: its reach is the digits before the separator, its Pk the
// number after it (a decimal comma in the spreadsheet form), its name the rest.
void check_place(const std::string& text, const cli::Place& p) {
    check_name(p.label);
    if (p.section) return;
    const std::size_t cut = text.find_first_of(":;");
    if (cut == std::string::npos) violated("place accepted without a separator: [" + text + "]");
    const std::string reach = text.substr(0, cut);
    if (!all_digits(reach) || std::strtoll(reach.c_str(), nullptr, 10) != p.reach)
        violated("place with its reach misread: [" + text + "]");
    const bool spreadsheet = text[cut] == ';';
    std::string pk = text.substr(cut + 1);
    pk = pk.substr(0, pk.find(spreadsheet ? ';' : '='));
    if (spreadsheet) {
        const std::size_t comma = pk.find(',');
        if (comma != std::string::npos) pk[comma] = '.';
    }
    if (!is_number(pk)) violated("place with a Pk outside the grammar: [" + text + "]");
    if (!same_bits(std::strtof(pk.c_str(), nullptr), p.pk)) violated("place with its Pk misread: [" + text + "]");
}

void check_places(const std::string& text) {
    cli::Place p;
    if (accepted("place", [&] { p = cli::parse_place(text); })) check_place(text, p);
    if (accepted("section", [&] { p = cli::parse_section(text); })) {
        check_name(p.label);
        if (!p.section) violated("section without its number: [" + text + "]");
    }
    if (accepted("request", [&] { p = cli::parse_place_request(text, "f ligne 1"); })) check_place(text, p);
}

void check_requests(const std::string& text) {
    std::vector<cli::RequestText> requests;
    if (!accepted("split", [&] { requests = cli::split_requests(text, "f"); })) return;
    for (const cli::RequestText& r : requests) {
        if (r.text.empty() || r.text.find_first_of("\r\n#") != std::string::npos)
            violated("request with a line end, a comment or nothing: [" + r.text + "]");
    }
    std::vector<cli::Place> places;
    accepted("requests", [&] {
        cli::take_each(requests,
                       [&](const cli::RequestText& r) { places.push_back(cli::parse_place_request(r.text, r.source)); });
    });
    accepted("names", [&] { cli::check_labels_unique(places); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A text with a NUL, where the C library stops, is outside the grammar:
    // the readers must refuse it.
    check_double(text);
    check_float(text);
    check_reach(text);
    check_places(text);
    check_requests(text);
    return 0;
}

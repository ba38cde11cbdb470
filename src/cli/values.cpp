/*
 * Reads option values and requests-file lines into numbers, letters and places, and refuses bad
 * text by throwing a usage Failure through bad(). A number first passes well_formed, which fixes
 * the accepted shape, then from_chars, which gives the correctly rounded value and detects what is
 * out of range; reach and section numbers go through read_count. Places are split by parse_place,
 * parse_section or parse_place_request, and each name they carry passes check_label. Its UTF-8
 * decoding also backs shown, the escaping used in every refusal message. take_each gathers the
 * refusals of a whole requests file into one message.
 */
#include "cli/values.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>

#include "cli/failure.hpp"
#include "run/text_lines.hpp"

namespace cli {

namespace {

// Every refusal here goes through this, so a bad value ends the parse with the usage status and
// nothing after the call runs.
[[noreturn]] void bad(const std::string& message) { throw Failure(status_usage, message); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether `t` is a number as written by hand; with `comma`, the decimal mark
// may be a comma instead of the point (as a French spreadsheet writes it).
bool well_formed(std::string_view t, bool comma) {
    // Scans a sign, then digits and at most one decimal mark, then an optional exponent, and the
    // whole text must be used. Traces: ".5" and "5." pass (one digit), "." fails (no digit),
    // "1.2.3" stops at the second point and fails, "1e" fails (exponent without digits), "inf"
    // fails.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    bool mark = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (is_digit(c)) {
            ++digits;
        } else if (!mark && (c == '.' || (comma && c == ','))) {
            mark = true;
        } else {
            break;
        }
    }
    // Digits are counted in the mantissa only, so a sign and a mark alone are refused here, before
    // any exponent is looked at.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        const std::size_t first = i;
        while (i < t.size() && is_digit(t[i])) ++i;
        if (i == first) return false;
    }
    // Any byte left over (a blank, a second sign, a comma when `comma` is off) makes the text
    // ill-formed.
    return i == t.size();
}

// The value of a well-formed number, correctly rounded; none when it is too
// large or too small for T (overflow to infinity, underflow to zero).
template <class T>
std::optional<T> read_number(std::string_view text, bool comma = false) {
    if (!well_formed(text, comma)) return std::nullopt;
    // from_chars does not accept a leading '+', so it is dropped; a '-' stays for from_chars to
    // read. With the comma allowed, "+6000,5" becomes "6000.5".
    std::string body(text.substr(text.front() == '+' ? 1 : 0));
    // A comma can only be here if well_formed accepted it as the single decimal mark, which
    // happens only when `comma` is set.
    std::replace(body.begin(), body.end(), ',', '.');
    T v{};
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    // A text out of range for T ("1e50" for a float) makes from_chars fail with
    // result_out_of_range; the isfinite test refuses any infinite result as well.
    if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A reach or section number: digits only.
std::optional<std::int32_t> read_count(std::string_view text) {
    // No sign or other byte is allowed, so "-3" or "+3" is refused; leading zeros are read ("007"
    // gives 7), and digits too large for int32 ("3000000000") make from_chars report out of range,
    // which gives none.
    if (text.empty() || !std::all_of(text.begin(), text.end(), is_digit)) return std::nullopt;
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// The hint for a number written with a decimal comma.
std::string comma_hint(const std::string& text) {
    // No hint without a comma. "6000,5" gives the hint to write 6000.5; the mention of a repeated
    // option is there for a comma used to list several values.
    if (text.find(',') == std::string::npos) return "";
    std::string fixed = text;
    std::replace(fixed.begin(), fixed.end(), ',', '.');
    return " (le separateur decimal est le point : ecrivez " + fixed +
           " ; une option repetee donne plusieurs valeurs)";
}

// The code point of the UTF-8 sequence at `i`, which is moved past it; none
// for a sequence that is not UTF-8 (overlong, surrogate, cut, beyond U+10FFFF).
std::optional<std::uint32_t> next_code_point(std::string_view s, std::size_t& i) {
    // Decodes by the lead byte: below 0x80 one byte, 0xC2 to 0xDF two, 0xE0 to 0xEF three, 0xF0 to
    // 0xF4 four. Continuation bytes 0x80 to 0xBF, 0xC0, 0xC1 and 0xF5 and above are refused as
    // leads, since they could only start a cut, overlong or too large sequence.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t more = 0;
    std::uint32_t cp = 0;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        cp = lead & 0x0Fu;
        // Narrowing the second byte's range rejects the remaining bad forms: after 0xE0 it must be
        // at least 0xA0 (else overlong), after 0xED at most 0x9F (else a surrogate), after 0xF0 at
        // least 0x90, and after 0xF4 at most 0x8F (else beyond U+10FFFF).
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        cp = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return std::nullopt;
    }
    // The last byte needed is at i + more, so a sequence cut by the end of the text is refused
    // before any byte past the end is read.
    if (i + more >= s.size()) return std::nullopt;
    for (std::size_t k = 1; k <= more; ++k) {
        const unsigned char b = byte(i + k);
        // Each continuation byte adds six bits. For example, C3 A9 starts with cp = 0x03, then
        // (0x03 << 6) | 0x29 gives 0xE9.
        if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return std::nullopt;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // `i` moves only on success; on a refusal it stays at the lead byte.
    i += more + 1;
    return cp;
}

// C0 controls, DEL, and the C1 controls U+0080 to U+009F.
bool is_control(std::uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// Blanks, visible or not, that a text editor or a spreadsheet may put in a name.
bool is_blank(std::uint32_t cp) {
    return cp == ' ' || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200B) || cp == 0x2028 ||
           cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000 || cp == 0xFEFF;
}

bool is_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();)
        if (!next_code_point(s, i)) return false;
    return true;
}

// A text put in a message: control bytes, and every byte beyond ASCII when
// the text is not UTF-8, as \xNN, so that the message stays one readable line.
std::string shown(std::string_view s) {
    // The UTF-8 test covers the whole text at once. A valid text keeps its bytes above 0x7F, so
    // accents stay readable, while an invalid one has all of them escaped. For example, a tab
    // between 'a' and 'b' is shown as a\x09b.
    const bool utf8 = is_utf8(s);
    std::string out;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || (b >= 0x80 && !utf8)) {
            const char* const hex = "0123456789ABCDEF";
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string place_usage(const std::string& text, const std::string& source) {
    return source + " attend BIEF:PK, par exemple 1:6000 ou 2:-150.5, pas \"" + shown(text) + "\"";
}

std::string section_usage(const std::string& text, const std::string& source) {
    return source + " attend un numero de section, par exemple 145 ou 145=Pont, pas \"" + shown(text) + "\"";
}

// "NUMBER" or "NUMBER=LABEL": a section given by its number.
Place section_place(std::string_view number, std::optional<std::string_view> label, const std::string& source,
                    const std::string& usage) {
    // The number must be digits only, so "-3" or "145 " is refused with `usage`, which each caller
    // builds to match the syntax it read.
    const std::optional<std::int32_t> s = read_count(number);
    if (!s) bad(usage);
    Place p;
    p.section = *s;
    if (label) {
        // The label is checked before it is kept, so a Place from here never holds a name that
        // check_label refuses.
        check_label(*label, source);
        p.label = std::string(*label);
    }
    return p;
}

// The cells of a line that a spreadsheet wrote with semicolons.
std::vector<std::string_view> cells_of(std::string_view text) {
    // Every ';' starts a new cell, empty ones included: "1;6000;;" gives "1", "6000", "" and "".
    // The views point into the caller's text, so they last only as long as it does.
    std::vector<std::string_view> cells;
    for (;;) {
        const std::size_t cut = text.find(';');
        cells.push_back(text.substr(0, cut));
        if (cut == std::string_view::npos) return cells;
        text.remove_prefix(cut + 1);
    }
}

}  // namespace

std::vector<char> parse_letters(const std::vector<std::string>& items) {
    std::vector<char> letters;
    for (const std::string& item : items) {
        std::size_t from = 0;
        for (;;) {
            const std::size_t comma = item.find(',', from);
            // Items are cut at each comma. An empty piece, from "Q,,Z" or a trailing comma, has no
            // single letter and is refused, as is "QZ".
            const std::string one = item.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            const char c = one.size() == 1 ? one[0] : '\0';
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                bad("--var attend des lettres de variables separees par des virgules (Z,Q,V,C...), pas \"" +
                    shown(item) + "\"");
            // Only ASCII letters reach here, so subtracting 32 from a lower-case one gives its
            // capital: 'z' (122) becomes 'Z' (90).
            const char up = c >= 'a' ? static_cast<char>(c - 32) : c;
            // A letter already taken is skipped, so "Q,q" gives one Q and the order is that of
            // first mention.
            if (std::find(letters.begin(), letters.end(), up) == letters.end()) letters.push_back(up);
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    return letters;
}

Place parse_place(const std::string& text, const std::string& source) {
    const std::string usage = place_usage(text, source);
    // The first ':' or ';' decides the syntax. "1:6000;x" is read as reach:Pk with the Pk
    // "6000;x", which then fails as a number.
    const std::size_t cut = text.find_first_of(":;");
    if (cut == std::string::npos) bad(usage);
    const std::string_view all = text;
    Place p;
    std::string_view pk;
    std::optional<std::string_view> label;
    const bool spreadsheet = text[cut] == ';';
    // In a spreadsheet row the comma is a decimal mark, so the Pk is read with the comma allowed
    // and no comma hint is given.
    if (spreadsheet) {
        // REACH;PK[;LABEL], then only empty cells: a spreadsheet pads its
        // rows to the widest one.
        const std::vector<std::string_view> cells = cells_of(all);
        // cells[1] always exists, since `cut` found a ';'.
        pk = cells[1];
        // An empty third cell is no name, so "1;6000;" is a place without a label.
        if (cells.size() > 2 && !cells[2].empty()) label = cells[2];
        for (std::size_t k = 3; k < cells.size(); ++k)
            if (!cells[k].empty()) bad(usage);
    } else {
        const std::string_view rest = all.substr(cut + 1);
        const std::size_t equals = rest.find('=');
        // Without '=', the Pk is the whole rest and there is no label. With "1:6000=" the label is
        // empty, and check_label refuses it.
        pk = rest.substr(0, equals);
        if (equals != std::string_view::npos) label = rest.substr(equals + 1);
    }
    // The reach is the text before the separator. ":6000" gives an empty reach, which read_count
    // refuses.
    const std::optional<std::int32_t> reach = read_count(all.substr(0, cut));
    if (!reach) bad(usage);
    p.reach = *reach;
    const std::optional<float> v = read_number<float>(pk, spreadsheet);
    // "1:6000,5" fails here, and the message tells the user to write 6000.5.
    if (!v) bad(usage + (spreadsheet ? "" : comma_hint(std::string(pk))));
    p.pk = *v;
    if (label) {
        check_label(*label, source);
        p.label = std::string(*label);
    }
    return p;
}

Place parse_section(const std::string& text, const std::string& source) {
    const std::string_view all = text;
    // Only the first '=' splits: "145=a=b" keeps "a=b" as the label, which check_label then
    // refuses for its '='.
    const std::size_t equals = all.find('=');
    const std::optional<std::string_view> label =
        equals == std::string_view::npos ? std::nullopt : std::optional(all.substr(equals + 1));
    return section_place(all.substr(0, equals), label, source, section_usage(text, source));
}

Place parse_place_request(const std::string& text, const std::string& source) {
    // Any text starting with s or S is a section. Anything else, the empty text included, goes to
    // parse_place, which refuses a text without ':' or ';'.
    if (text.empty() || (text[0] != 's' && text[0] != 'S')) return parse_place(text, source);
    const std::string_view rest = std::string_view(text).substr(1);
    // The first '=' or ';' ends the number, as in "s145=Pont" and "s145;Pont". "s145=" keeps an
    // empty label, which check_label refuses.
    const std::size_t cut = rest.find_first_of("=;");
    std::optional<std::string_view> label;
    if (cut != std::string_view::npos) {
        label = rest.substr(cut + 1);
        // An empty cell after a semicolon is no name, as a spreadsheet writes it.
        if (rest[cut] == ';' && label->empty()) label.reset();
    }
    const std::string usage =
        source + " attend BIEF:PK ou sSECTION, par exemple 1:6000 ou s145, pas \"" + shown(text) + "\"";
    return section_place(rest.substr(0, cut), label, source, usage);
}

void check_label(std::string_view label, const std::string& source) {
    std::string why;
    if (label.empty()) why = "est vide";
    // The loop stops at the first problem, so only one reason is told. Separators are tested on
    // the raw byte before decoding; the '\0' test is needed because strchr also matches the
    // string's terminating null.
    for (std::size_t i = 0; i < label.size() && why.empty();) {
        const char c = label[i];
        if (c != '\0' && std::strchr(",;:=#\"'", c) != nullptr) {
            why = std::string("contient le caractere ") + c;
            break;
        }
        // An invalid sequence leaves `i` unmoved, but the loop then ends on the reason just set.
        const std::optional<std::uint32_t> cp = next_code_point(label, i);
        if (!cp) {
            why = "n'est pas ecrit en UTF-8";
        } else if (is_control(*cp)) {
            why = "contient un caractere de controle";
        } else if (is_blank(*cp)) {
            why = "contient un blanc";
        }
    }
    if (why.empty()) return;
    bad(source + " : le nom \"" + shown(label) + "\" " + why +
        " (un nom de lieu ne contient ni blanc, ni caractere de controle, ni , ; : = # \" ')");
}

void check_labels_unique(const std::vector<Place>& places) {
    // The keys are views into the labels held in `places`, so the map is valid only while `places`
    // is unchanged. A label met again is refused only when the Place differs in some field, so the
    // same place given twice is accepted.
    std::map<std::string_view, const Place*> named;
    for (const Place& p : places) {
        if (p.label.empty()) continue;
        const auto [it, fresh] = named.emplace(p.label, &p);
        if (!fresh && !(*it->second == p))
            bad("le nom \"" + p.label + "\" est donne a deux lieux differents : leurs colonnes auraient le meme nom");
    }
}

float parse_hours_float(const std::string& option, const std::string& text) {
    // Read straight into a float by from_chars, so the value is rounded once to single precision,
    // not first to double.
    const std::optional<float> v = read_number<float>(text);
    if (!v) bad(option + " attend une date en heures, pas \"" + shown(text) + "\"" + comma_hint(text));
    return *v;
}

double parse_hours_double(const std::string& option, const std::string& text) {
    const std::optional<double> v = read_number<double>(text);
    if (!v) bad(option + " attend une date en heures, pas \"" + shown(text) + "\"" + comma_hint(text));
    return *v;
}

std::int32_t parse_reach(const std::string& option, const std::string& text) {
    const std::optional<std::int32_t> v = read_count(text);
    if (!v) bad(option + " attend un numero de bief, pas \"" + shown(text) + "\"");
    return *v;
}

double parse_number(const std::string& option, const std::string& text, const std::string& expected) {
    const std::optional<double> v = read_number<double>(text);
    if (!v) bad(option + " attend " + expected + ", pas \"" + shown(text) + "\"" + comma_hint(text));
    return *v;
}

std::vector<RequestText> split_requests(std::string_view text, const std::string& name) {
    // The UTF-8 byte order mark is dropped only at the very start. A UTF-16 mark is refused
    // outright with a message asking for UTF-8.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF")
        bad("les demandes de " + name + " sont ecrites en UTF-16 : enregistrez-les en UTF-8");
    std::vector<RequestText> requests;
    std::size_t number = 0;
    for (std::string_view line : run::line_views(text)) {
        // Lines are counted before empty ones are skipped, so each source names the line as it
        // stands in the file.
        ++number;
        // A '#' anywhere starts a comment; check_label refuses it in a name, so no name is cut by
        // this.
        line = line.substr(0, line.find('#'));
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        const std::size_t last = line.find_last_not_of(" \t");
        requests.push_back({std::string(line.substr(first, last - first + 1)), name + " ligne " + std::to_string(number)});
    }
    return requests;
}

void take_each(const std::vector<RequestText>& requests, const std::function<void(const RequestText&)>& take) {
    // Every request is tried even after a refusal, so one run tells all the bad lines of a file.
    constexpr std::size_t told_at_most = 20;
    std::string told;
    std::size_t refused = 0;
    for (const RequestText& r : requests) {
        try {
            take(r);
        } catch (const Failure& f) {
            // A failure with any other status is passed on unchanged and stops the loop at once.
            if (f.status != status_usage) throw;
            if (refused < told_at_most) told += (told.empty() ? "" : "\n") + std::string(f.what());
            ++refused;
        }
    }
    if (refused == 0) return;
    // With 25 refusals, 20 messages are kept and a last line adds "et 5 autre(s) demande(s)
    // incorrecte(s)".
    if (refused > told_at_most)
        told += "\net " + std::to_string(refused - told_at_most) + " autre(s) demande(s) incorrecte(s)";
    bad(told);
}

std::optional<double> read_decimal(std::string_view text, bool decimal_comma) {
    return read_number<double>(text, decimal_comma);
}

std::string shown_text(std::string_view text) { return shown(text); }

std::optional<std::string> single(const std::string& option, const std::vector<std::string>& values,
                                  const std::string& command) {
    // Repeating the option is refused even when the values are equal, and the Failure also names
    // the command.
    if (values.size() > 1)
        throw Failure(status_usage, option + " est donne " + std::to_string(values.size()) + " fois", command);
    if (values.empty()) return std::nullopt;
    return values.front();
}

}  // namespace cli

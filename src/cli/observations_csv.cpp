/*
 * Reads a table of observations into Observations. parse_observations skips a byte order mark and
 * leading blank lines, then takes the next line as the header. From it, it chooses the separator
 * and finds the date column and one column per wanted station. Each later non-blank line is split
 * by split_cells, dated through dated_seconds or from hours, and must come after the previous
 * line. TableReader turns each wanted cell into a number, or NaN for a missing mark. Every refusal
 * is a Failure naming the file, the line and, where known, the column. read_observations reads the
 * whole text first.
 */
#include "cli/observations_csv.hpp"

#include <cmath>

#include "cli/failure.hpp"
#include "cli/numbers.hpp"
#include "cli/values.hpp"
#include "cli/whole_text.hpp"
#include "run/text_lines.hpp"

namespace cli {

namespace {

// Always counted as missing; it is added after the --missing marks.
constexpr double default_missing_number = -9999.0;

// Drops spaces and tabs only; a blank string gives an empty one.
std::string trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    const std::size_t last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

// The cells of a line, blanks around each dropped; a cell may be quoted
// ("a;b", with "" for a quote inside). False for a quote left open.
bool split_cells(std::string_view line, char separator, std::vector<std::string>& cells) {
    cells.clear();
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::string cell;
        if (i < line.size() && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= line.size()) return false;
                if (line[i] == '"') {
                    // A doubled quote inside the quotes stands for one quote: "a""b" gives a"b.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += line[i++];
            }
            const std::size_t end = line.find(separator, i);
            // After the closing quote only blanks may come before the separator: "a"x;b is
            // refused.
            if (!trimmed(line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i)).empty())
                return false;
            i = end;
        } else {
            const std::size_t end = line.find(separator, i);
            cell = trimmed(line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
            i = end;
        }
        cells.push_back(std::move(cell));
        // npos means the last cell has been taken. A trailing separator yields a final empty cell:
        // "1;2;" gives three cells, and an empty line gives one empty cell.
        if (i == std::string_view::npos) return true;
        ++i;
    }
}

class TableReader {
public:
    TableReader(const std::string& file, const ObservationsFormat& format) : file_(file), format_(format) {
        for (const std::string& mark : format.missing_marks) {
            const std::string t = trimmed(mark);
            marks_.push_back(t);
            // A mark that reads as a number is also kept as that number, so another spelling of
            // it, such as -9999.0 for -9999, is missing too.
            if (const std::optional<double> v = read_decimal(t, true)) mark_numbers_.push_back(*v);
        }
        mark_numbers_.push_back(default_missing_number);
        for (const char* mark : {"", "nan", "NaN", "NA"}) marks_.emplace_back(mark);
    }

    [[noreturn]] void bad(std::size_t line, const std::string& message) const {
        throw Failure(status_refused, file_ + " ligne " + std::to_string(line) + " : " + message);
    }
    [[noreturn]] void bad_cell(std::size_t line, std::size_t column, const std::string& header,
                               const std::string& message) const {
        throw Failure(status_refused, file_ + " ligne " + std::to_string(line) + ", colonne " + std::to_string(column) +
                                          " (" + header + ") : " + message);
    }

    // A value, NaN where it is missing.
    std::optional<double> value(const std::string& cell, char separator) const {
        // Text marks are compared before any reading, so NA never reaches read_decimal. After
        // that, a number equal to a mark number is missing: "-9999.00" gives NaN. No value means
        // the cell is neither a number nor a mark.
        for (const std::string& m : marks_)
            if (cell == m) return NAN;
        const std::optional<double> v = read_decimal(cell, separator == ';');
        if (!v) return std::nullopt;
        for (double m : mark_numbers_)
            if (*v == m) return NAN;
        return v;
    }

    const std::string& file() const { return file_; }
    const ObservationsFormat& format() const { return format_; }

private:
    std::string file_;
    const ObservationsFormat& format_;
    std::vector<std::string> marks_;
    std::vector<double> mark_numbers_;
};

std::string listed(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The date of a `time` cell, in seconds after --t0.
double dated_seconds(const TableReader& r, std::size_t line, std::size_t column, const std::string& cell) {
    // t0 is set here: the time column is chosen only when format.t0 is.
    const TimeOrigin& t0 = *r.format().t0;
    TimeOrigin date;
    try {
        date = parse_date("time", cell);
    } catch (const Failure&) {
        r.bad_cell(line, column, "time",
                   "\"" + shown_text(cell) + "\" n'est pas une date ISO 8601 comme 2024-01-15T06:00, "
                   "2024-01-15T06:00:00Z ou 2024-01-15 06:00+01:00");
    }
    // A date on no known clock cannot be set against one on a known clock,
    // either way: gauges and runs must agree on the time zone.
    if (date.offset && !t0.offset)
        r.bad_cell(line, column, "time", "la date " + cell + " a un decalage horaire alors que --t0 n'en a pas");
    if (!date.offset && t0.offset)
        r.bad_cell(line, column, "time", "la date " + cell + " n'a pas de decalage horaire alors que --t0 en a un (" +
                                             t0.offset_text() + ")");
    return t0.seconds_to(date);
}

}  // namespace

Observations parse_observations(std::string_view text, const std::string& file, const std::vector<std::string>& wanted,
                                const ObservationsFormat& format) {
    // A UTF-8 byte order mark before the header is skipped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const TableReader reader(file, format);
    const std::vector<std::string_view> lines = run::line_views(text);
    std::size_t header_line = 0;
    while (header_line < lines.size() && trimmed(lines[header_line]).empty()) ++header_line;
    if (header_line == lines.size())
        throw Failure(status_refused, file + " est vide : il faut une ligne d'en-tete (hours ou time, puis une colonne "
                                             "par station)");
    Observations obs;
    obs.file = file;
    const std::string_view head = lines[header_line];
    // One ';' anywhere in the header makes the whole file ';'-separated: "hours;A,B" then has the
    // two columns hours and A,B.
    obs.separator = head.find(';') != std::string_view::npos ? ';' : ',';
    std::vector<std::string> names;
    if (!split_cells(head, obs.separator, names)) reader.bad(header_line + 1, "guillemet non ferme");

    const auto column_of = [&](const std::string& name) -> std::optional<std::size_t> {
        std::optional<std::size_t> found;
        for (std::size_t c = 0; c < names.size(); ++c) {
            if (names[c] != name) continue;
            // A name present twice is refused only when it is looked up; a repeated column nobody
            // asks for passes.
            if (found)
                reader.bad(header_line + 1, "la colonne " + name + " est donnee deux fois (colonnes " +
                                                std::to_string(*found + 1) + " et " + std::to_string(c + 1) + ")");
            found = c;
        }
        return found;
    };
    const std::optional<std::size_t> time_at = column_of("time");
    const std::optional<std::size_t> hours_at = column_of("hours");
    std::size_t date_at = 0;
    // time wins over hours only when --t0 is given. With both columns and no --t0, the hours are
    // used; time alone without --t0 is a usage mistake.
    if (time_at && format.t0) {
        obs.time_column = "time";
        date_at = *time_at;
    } else if (hours_at) {
        obs.time_column = "hours";
        date_at = *hours_at;
    } else if (time_at) {
        // The missing piece is --t0 on the command line, so this is status_usage rather than a
        // refusal of the file.
        throw Failure(status_usage, file + " date ses observations (colonne time) : donnez la date du temps 0 du calcul "
                                           "avec --t0 (par exemple --t0 2024-01-15T06:00)");
    } else {
        reader.bad(header_line + 1, "ni colonne time (dates ISO 8601) ni colonne hours (heures depuis le temps 0 du "
                                    "calcul) ; colonnes du fichier : " + listed(names));
    }
    std::vector<std::size_t> value_at;
    for (const std::string& name : wanted) {
        const std::optional<std::size_t> c = column_of(name);
        if (!c)
            reader.bad(header_line + 1, "pas de colonne " + name + " pour la station demandee ; colonnes du fichier : " +
                                            listed(names));
        value_at.push_back(*c);
        // obs.columns keeps the order of `wanted`, and value_at holds the header column of each.
        obs.columns.push_back({name, {}});
    }

    std::vector<std::string> cells;
    std::size_t previous_line = 0;
    for (std::size_t k = header_line + 1; k < lines.size(); ++k) {
        const std::size_t line = k + 1;
        if (trimmed(lines[k]).empty()) continue;
        if (!split_cells(lines[k], obs.separator, cells)) reader.bad(line, "guillemet non ferme");
        // A row with more cells than the header has columns is refused.
        if (cells.size() > names.size())
            reader.bad(line, std::to_string(cells.size()) + " cases pour " + std::to_string(names.size()) +
                                 " colonnes dans l'en-tete");
        // A row may stop before its last columns: they are empty.
        cells.resize(names.size());
        const std::string& date_cell = cells[date_at];
        double seconds = 0.0;
        if (obs.time_column == "time") {
            seconds = dated_seconds(reader, line, date_at + 1, date_cell);
        } else {
            const std::optional<double> h = read_decimal(date_cell, obs.separator == ';');
            if (!h)
                reader.bad_cell(line, date_at + 1, "hours", "\"" + shown_text(date_cell) + "\" n'est pas un nombre d'heures");
            // Hours become seconds: 1.5 gives 5400.
            seconds = *h * 3600.0;
        }
        // Dates must rise strictly, so a date equal to the previous one is refused too. The first
        // row sets no bound.
        if (!obs.seconds.empty() && !(seconds > obs.seconds.back()))
            reader.bad_cell(line, date_at + 1, obs.time_column,
                            "la date " + date_cell + " ne vient pas apres celle de la ligne " +
                                std::to_string(previous_line) + " : les dates doivent aller en croissant");
        obs.seconds.push_back(seconds);
        // Records the last data line, with blank lines skipped, for the message above.
        previous_line = line;
        for (std::size_t w = 0; w < value_at.size(); ++w) {
            const std::string& cell = cells[value_at[w]];
            const std::optional<double> v = reader.value(cell, obs.separator);
            if (!v)
                reader.bad_cell(line, value_at[w] + 1, names[value_at[w]],
                                "\"" + shown_text(cell) + "\" n'est ni un nombre ni une valeur manquante (case vide, "
                                "nan, NaN, NA, -9999 ou une marque de --missing)");
            // A missing value is kept as NaN, so every column has one value per date.
            obs.columns[w].values.push_back(*v);
        }
    }
    return obs;
}

Observations read_observations(const std::string& path, const std::vector<std::string>& wanted,
                               const ObservationsFormat& format) {
    const std::string text = read_whole_text(path, "les observations", "le fichier d'observations");
    // The path "-" is named as standard input in messages.
    return parse_observations(text, path == "-" ? "l'entree standard" : path, wanted, format);
}

}  // namespace cli

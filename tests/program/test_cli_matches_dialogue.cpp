// The command line and the dialogue give the same dates, values and volumes
// for the same requests on the example run (over a window that ends on the
// last record, where the dialogue keeps no point past the window).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/fixtures.hpp"

using namespace fixture;

namespace {

// Splits a dialogue output file into numeric rows and comment lines, so that the tests can compare
// numbers by position and look up comment lines by their exact text.
struct Table {
    std::vector<std::vector<double>> rows;  // the numbers of each line that is not a comment
    std::vector<std::string> comments;
};

// A dialogue table: lines of numbers, comments starting with * or !.
Table read_dialogue_table(const std::string& text) {
    Table t;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Dropping a trailing CR lets a CR LF file parse like an LF one, and lets comment lines
        // compare exactly.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && (line[0] == '*' || line[0] == '!')) {
            t.comments.push_back(line);
            continue;
        }
        std::istringstream fields(line);
        std::vector<double> row;
        double x;
        while (fields >> x) row.push_back(x);
        // Reading stops at the first field that is not a number; a line with no number, such as a
        // blank one, adds no row.
        if (!row.empty()) t.rows.push_back(row);
    }
    return t;
}

// A CSV table without quoted fields: its header and the cells of each row.
std::vector<std::vector<std::string>> read_csv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::size_t from = 0;
        // Each comma ends a cell and empty cells are kept: "a,,b" gives three cells, and a
        // trailing comma gives an empty last cell.
        for (;;) {
            const std::size_t comma = line.find(',', from);
            cells.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        rows.push_back(cells);
    }
    return rows;
}

// strtof gives 0 for a cell that holds no number, so an empty cell compares as 0.
float as_float(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

class CliMatchesDialogue : public ::testing::Test {
protected:
    // Each test works on its own copy of the example run, so the dialogue's crue.res is written
    // into that copy.
    void SetUp() override {
        for (const char* f : {"crue.REP", "crue.bin", "Rivo_fin.ini"})
            std::filesystem::copy_file(std::filesystem::path(RODODORI_SOURCE_DIR) / "examples" / "crue" / f, dir / f);
    }
    // The dialogue's table for the answers.
    Table dialogue(const std::string& answers) {
        // The answers go to standard input with no command words, which starts the dialogue; its
        // table is then read from crue.res.
        const RunResult r = run_program(dir.path(), answers);
        EXPECT_EQ(r.status, 0) << r.err;
        return read_dialogue_table(read_file(dir / "crue.res"));
    }
    TempDir dir;
};

}  // namespace

TEST_F(CliMatchesDialogue, SeriesAtThreePlacesForTwoVariables) {
    const char* places[] = {"1:6000", "2:1515", "3:15000"};
    const RunResult csv = run_program(dir.path(), "",
                                      "series crue --var Q,Z --at 1:6000 --at 2:1515 --at 3:15000 --from 0 --to 48");
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto table = read_csv(csv.out);
    const RunResult json = run_program(
        dir.path(), "", "series crue --var Q,Z --at 1:6000 --at 2:1515 --at 3:15000 --from 0 --to 48 --format json");
    ASSERT_EQ(json.status, 0) << json.err;
    const auto doc = nlohmann::json::parse(json.out);

    // Column 0 holds the hours; then come Q at the three places and Z at the three places, so a
    // CSV column index minus one is also that curve's index in the JSON document.
    std::size_t column = 1;
    for (const char letter : {'Q', 'Z'}) {
        for (const char* place : places) {
            const std::string p(place);
            const std::string reach = p.substr(0, p.find(':'));
            const std::string pk = p.substr(p.find(':') + 1);
            SCOPED_TRACE(std::string(1, letter) + " " + p);
            // The dialogue gets the run name, the variable letter followed by DT, the reach, the
            // Pk and the window "0 48", which is the same window as --from 0 --to 48.
            const Table d = dialogue(std::string("crue\n") + letter + "DT\n" + reach + "\n" + pk + "\n0 48\n");
            ASSERT_EQ(table[0][column], std::string(1, letter) + "_" + reach + "_" + pk);
            // The CSV has one header row more than the dialogue has data rows.
            ASSERT_EQ(d.rows.size() + 1, table.size());
            for (std::size_t k = 0; k < d.rows.size(); ++k) {
                // Dates are compared exactly as doubles, and values only after both are rounded to
                // float, so differences in printed digits below float precision do not count.
                EXPECT_EQ(std::strtod(table[k + 1][0].c_str(), nullptr), d.rows[k][0]);
                EXPECT_EQ(as_float(table[k + 1][column]), static_cast<float>(d.rows[k][1]));
            }
            // The dialogue writes the section's Pk and, for Q, the volume to the cubic metre.
            const auto& curve = doc["curves"][column - 1];
            // This rebuilds the dialogue's Pk comment: fixed notation, 3 decimals, right-aligned
            // in 10 characters, so a Pk of 6000 gives "* Pk =   6000.000".
            std::ostringstream pk_line;
            pk_line << "* Pk = " << std::fixed;
            pk_line.precision(3);
            pk_line.width(10);
            pk_line << curve["section_pk"].get<double>();
            EXPECT_NE(std::find(d.comments.begin(), d.comments.end(), pk_line.str()), d.comments.end()) << pk_line.str();
            if (letter == 'Q') {
                const std::string head = "* Volume hydrogramme :";
                const auto line = std::find_if(d.comments.begin(), d.comments.end(),
                                               [&](const std::string& c) { return c.rfind(head, 0) == 0; });
                ASSERT_NE(line, d.comments.end());
                // The JSON volume is rounded to the nearest unit before the comparison, because
                // the dialogue gives the volume to the cubic metre.
                EXPECT_EQ(std::strtod(line->c_str() + head.size(), nullptr), std::round(curve["volume"].get<double>()));
            }
            ++column;
        }
    }
}

TEST_F(CliMatchesDialogue, ProfileAtTwoDates) {
    // The two dates give CSV columns 3 and 4 in command line order; column 2 is compared with the
    // first number of each dialogue row.
    const RunResult csv = run_program(dir.path(), "", "profile crue --var Z --reach 3 --time 24 --time 1.5 --max");
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto table = read_csv(csv.out);
    for (const auto& [date, column] : {std::pair<const char*, std::size_t>{"24", 3}, {"1.5", 4}}) {
        SCOPED_TRACE(date);
        // Each date is a separate dialogue run that answers reach 3, then the date.
        const Table d = dialogue(std::string("crue\nZDX\n3\n") + date + "\n");
        ASSERT_EQ(d.rows.size() + 1, table.size());
        for (std::size_t k = 0; k < d.rows.size(); ++k) {
            EXPECT_EQ(as_float(table[k + 1][2]), static_cast<float>(d.rows[k][0]));
            EXPECT_EQ(as_float(table[k + 1][column]), static_cast<float>(d.rows[k][1]));
        }
    }
}

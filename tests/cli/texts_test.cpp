// The texts the command line writes: numbers in their shortest form, the
// same in CSV and JSON; CSV fields quoted only when they must be; JSON
// documents whose strings survive the marking of numbers.
#include <gtest/gtest.h>

#include <limits>

#include "cli/csv.hpp"
#include "cli/json.hpp"
#include "cli/numbers.hpp"

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

TEST(NumberTexts, StoredValuesInTheirOwnShortestForm) {
    struct Case {
        float v;
        const char* text;
    };
    for (const Case& c : {Case{0.1f, "0.1"}, Case{6000.0f, "6000"}, Case{-150.5f, "-150.5"}, Case{215.26917f, "215.26917"},
                          Case{16777217.0f, "16777216"}, Case{1.0e30f, "1e+30"}, Case{3.4028235e38f, "3.4028235e+38"},
                          Case{1.0e-45f, "1e-45"}, Case{-0.0f, "-0"}, Case{nan, "NaN"}, Case{-nan, "NaN"},
                          Case{inf, "inf"}, Case{-inf, "-inf"}}) {
        EXPECT_EQ(cli::value_text(c.v), c.text);
    }
}

TEST(NumberTexts, HoursInTheShortestFormOfTheDouble) {
    EXPECT_EQ(cli::double_text(cli::hours_of(1800.0)), "0.5");
    EXPECT_EQ(cli::double_text(cli::hours_of(1200.0)), "0.3333333333333333");
    EXPECT_EQ(cli::double_text(cli::hours_of(static_cast<double>(0.1f))), "2.777777819169892e-05");
}

TEST(Csv, FieldsAreQuotedOnlyWhenTheyMustBe) {
    struct Case {
        const char* field;
        const char* text;
    };
    for (const Case& c : {Case{"Q_1_6000", "Q_1_6000"}, Case{"", ""}, Case{"a,b", "\"a,b\""},
                          Case{"say \"hi\"", "\"say \"\"hi\"\"\""}, Case{"two\nlines", "\"two\nlines\""},
                          Case{"cr\r", "\"cr\r\""}, Case{"x'y z", "x'y z"}}) {
        std::string out;
        cli::append_csv_field(out, c.field);
        EXPECT_EQ(out, c.text) << c.field;
    }
    cli::CsvTable t;
    t.field("hours");
    t.field("Q,1");
    t.end_row();
    t.number(0.5);
    t.empty();
    t.value(0.1f);
    t.end_row();
    t.value(nan);
    t.value(-inf);
    t.end_row();
    EXPECT_EQ(t.text(), "hours,\"Q,1\"\n0.5,,0.1\nNaN,-inf\n");
}

TEST(Csv, SemicolonsWithDecimalCommas) {
    // Quoted for a semicolon, a quote or a line end; a comma is an ordinary
    // character then, and numbers take a decimal comma (exponents too).
    struct Case {
        const char* field;
        const char* text;
    };
    for (const Case& c : {Case{"a,b", "a,b"}, Case{"a;b", "\"a;b\""}, Case{"say \"hi\"", "\"say \"\"hi\"\"\""},
                          Case{"two\nlines", "\"two\nlines\""}}) {
        std::string out;
        cli::append_csv_field(out, c.field, ';');
        EXPECT_EQ(out, c.text) << c.field;
    }
    cli::CsvTable t(';');
    t.field("Z_1.5h");
    t.field("x;y");
    t.end_row();
    t.number(cli::hours_of(0.25));
    t.value(-150.5f);
    t.value(nan);
    t.value(6000.0f);
    t.empty();
    t.end_row();
    EXPECT_EQ(t.text(), "Z_1.5h;\"x;y\"\n6,944444444444444e-05;-150,5;NaN;6000;\n");
}

TEST(Json, NumbersKeepTheTextsOfTheCsv) {
    cli::Json doc;
    doc["value"] = cli::json_value(0.1f);
    doc["values"] = cli::Json::array({cli::json_value(6000.0f), cli::json_value(nan), cli::json_value(-inf),
                                      cli::json_value(1.0e30f), cli::json_value(-150.5f)});
    doc["hours"] = cli::json_number(cli::hours_of(1200.0));
    doc["none"] = cli::json_number(std::optional<double>());
    const std::string text = cli::dump(doc);
    EXPECT_EQ(text,
              "{\n  \"value\": 0.1,\n  \"values\": [\n    6000,\n    null,\n    null,\n    1e+30,\n    -150.5\n  ],\n"
              "  \"hours\": 0.3333333333333333,\n  \"none\": null\n}\n");
    const cli::Json back = cli::Json::parse(text);
    EXPECT_EQ(back["value"].get<double>(), 0.1);
    EXPECT_EQ(static_cast<float>(back["values"][4].get<double>()), -150.5f);
}

TEST(Json, NamesThatLookLikeTheMarkStayStrings) {
    // A NUL, the mark of a number, cannot get into a string; the escaped
    // text of the mark, a quote or a backslash stay as they are.
    const std::string names[] = {std::string("a\0b", 3), "\\u0000123", "\"\\u0000", "x\"y", "run\\crue.bin", "1.5"};
    cli::Json doc = cli::Json::array();
    for (const std::string& n : names) doc.push_back(cli::json_text(n));
    doc.push_back(cli::json_value(2.5f));
    const cli::Json back = cli::Json::parse(cli::dump(doc));
    ASSERT_EQ(back.size(), 7u);
    EXPECT_EQ(back[0].get<std::string>(), "a\xEF\xBF\xBD" "b");
    for (std::size_t i = 1; i < 6; ++i) EXPECT_EQ(back[i].get<std::string>(), names[i]);
    EXPECT_EQ(back[6].get<double>(), 2.5);
}

TEST(Json, BytesThatAreNotUtf8AreReplaced) {
    cli::Json doc;
    doc["file"] = cli::json_text("r\xE9sultats.bin");
    EXPECT_EQ(cli::Json::parse(cli::dump(doc))["file"].get<std::string>(), "r\xEF\xBF\xBDsultats.bin");
}

}  // namespace

// Documents written as they go keep the bytes of the documents built whole
// (nlohmann's dump, through cli::dump): layout, numbers, and strings with
// their escapes and the replacement of what is not UTF-8.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "cli/html.hpp"
#include "cli/json.hpp"
#include "cli/json_writer.hpp"

namespace {

std::string written(bool script_safe, void (*write)(cli::JsonWriter&)) {
    cli::OutputBuffer out;
    cli::JsonWriter j(out, script_safe);
    write(j);
    j.finish();
    return std::string(out.text());
}

TEST(JsonWriter, LayoutAndNumbersAsTheWholeDocument) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    cli::Json doc;
    doc["name"] = cli::json_text("crue");
    doc["empty_list"] = cli::Json::array();
    doc["empty_object"] = cli::Json::object();
    doc["nested"]["list"] = cli::Json::array({cli::json_value(0.1f), cli::json_value(nan), cli::Json(nullptr),
                                              cli::json_number(cli::hours_of(1200.0)), cli::Json(-7)});
    doc["nested"]["deeper"] = cli::Json::array({cli::Json::array(), cli::Json::object({{"a", 1}})});
    const std::string expected = cli::dump(doc);
    EXPECT_EQ(written(false,
                      [](cli::JsonWriter& j) {
                          j.begin_object();
                          j.key("name").string("crue");
                          j.key("empty_list").begin_array();
                          j.end_array();
                          j.key("empty_object").begin_object();
                          j.end_object();
                          j.key("nested").begin_object();
                          j.key("list").begin_array();
                          j.value(0.1f);
                          j.value(std::numeric_limits<float>::quiet_NaN());
                          j.null();
                          j.number(cli::hours_of(1200.0));
                          j.integer(-7);
                          j.end_array();
                          j.key("deeper").begin_array();
                          j.begin_array();
                          j.end_array();
                          j.begin_object();
                          j.key("a").integer(1);
                          j.end_object();
                          j.end_array();
                          j.end_object();
                          j.end_object();
                      }),
              expected);
}

TEST(JsonWriter, StringsAsTheWholeDocumentWritesThem) {
    // Escapes, a NUL (never a character of a name), and every way a byte
    // sequence can fail to be UTF-8: a byte that starts nothing, a sequence
    // broken by a byte that starts afresh, cut at the end, overlong, a
    // surrogate, beyond U+10FFFF.
    const std::string cases[] = {
        "",           "plain",        "q\"b\\s/",        "\b\f\n\r\t",        "\x01\x1f\x7f",
        std::string("a\0b", 3),       "\xC3\xA9t\xC3\xA9", "r\xE9sultats",  "\xC3\x41",          "\xE2\x82",
        "\xE2\x82\xFF",               "\xED\xA0\x80",  "\xF4\x90\x80\x80", "\xC0\xAF",          "\xF0\x9F\x98\x80",
        "a\xF0\x9F",                  "\x80\xBF x",    "\xE0\x9F\x80",     "\xF0\x8F\x80\x80 <&>",
    };
    for (const std::string& s : cases) {
        SCOPED_TRACE(testing::PrintToString(s));
        const cli::Json doc = cli::Json::array({cli::json_text(s)});
        cli::OutputBuffer out;
        cli::JsonWriter j(out);
        j.begin_array();
        j.string(s);
        j.end_array();
        j.finish();
        EXPECT_EQ(out.text(), cli::dump(doc));

        // Inside a page: the same text made safe.
        cli::OutputBuffer page;
        cli::JsonWriter safe(page, true);
        safe.begin_array();
        safe.string(s);
        safe.end_array();
        safe.finish();
        EXPECT_EQ(page.text(), cli::script_safe_json(cli::dump(doc)));
    }
}

}  // namespace

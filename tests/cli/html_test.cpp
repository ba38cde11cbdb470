// The HTML page's parts: JSON made safe inside a <script> element, and the
// call's warnings carried beside the document.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/html.hpp"

namespace {

TEST(HtmlPage, JsonInsideAScriptElementEndsNothing) {
    struct Case {
        const char* json;
        const char* safe;
    };
    for (const Case& c : {Case{R"({"base": "runs</script>/crue"})", R"({"base": "runs\u003c/script\u003e/crue"})"},
                          Case{R"(["a&b\"<i>", "<!--", "-->"])", R"(["a\u0026b\"\u003ci\u003e", "\u003c!--", "--\u003e"])"},
                          Case{R"({"n": [1, 2.5e-05, null]})", R"({"n": [1, 2.5e-05, null]})"},
                          Case{"[\"\xC3\xA9\"]", "[\"\xC3\xA9\"]"}}) {
        // All cases share one loop, so the trace puts the failing input into the message.
        SCOPED_TRACE(c.json);
        const std::string safe = cli::script_safe_json(c.json);
        EXPECT_EQ(safe, c.safe);
        // The same value once read.
        EXPECT_EQ(nlohmann::json::parse(safe), nlohmann::json::parse(c.json));
    }
}

TEST(HtmlPage, WarningsOfTheCallGoBesideTheDocument) {
    const std::string document = "{\n  \"command\": \"series\"\n}\n";
    const std::string page = cli::html_page(document, {"le Pk 6000 est loin de la section <b>", "deux"});
    const std::string open = "<script type=\"application/json\" id=\"rododori-page\">\n";
    // The page-data block runs from just after its opening tag to the first "</script>" after it.
    // That is its real end only because the warning's "<b>" was escaped, as the next check shows.
    const std::size_t begin = page.find(open) + open.size();
    const std::string block = page.substr(begin, page.find("</script>", begin) - begin);
    EXPECT_NE(block.find("\"le Pk 6000 est loin de la section \\u003cb\\u003e\""), std::string::npos) << block;
    const auto data = nlohmann::json::parse(block);
    EXPECT_EQ(data["warnings"], nlohmann::json::parse(R"(["le Pk 6000 est loin de la section <b>", "deux"])"));
    // The page data also carries titles beside the warnings; only the title of Q is pinned here.
    EXPECT_EQ(data["titles"]["Q"], "Debits");
    // The document goes between its tag and "</script>" byte for byte, with no escaping.
    EXPECT_NE(page.find("<script type=\"application/json\" id=\"rododori-document\">\n" + document + "</script>"),
              std::string::npos);
}

}  // namespace

// rododori series and profile --format html: one page that carries the JSON
// document of the same call and everything it needs, whatever the names of
// the run. (What the page shows is checked in a browser: tests/browser/.)
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/fixtures.hpp"
#include "support/networks.hpp"

using namespace fixture;

namespace {

// The runs stand on two_reaches(): reach 1, sections 1-3 at Pk 0, 100, 200;
// reach 2, sections 4-5 at Pk 900, 800.

std::vector<float> five(float base) { return {base + 0.1f, base + 0.2f, base + 0.3f, base + 0.4f, base + 0.5f}; }

ResultsImage hourly() {
    ResultsImage results(two_reaches());
    for (int h = 0; h <= 2; ++h) {
        const auto x = static_cast<float>(h);
        results.record(3600.0 * h, 'Z', five(10 + x)).record(3600.0 * h, 'Q', five(100 + 10 * x));
    }
    return results;
}

// The text of the page's element <script type="application/json" id="ID">.
std::string json_block(const std::string& page, const std::string& id) {
    const std::string open = "<script type=\"application/json\" id=\"" + id + "\">\n";
    const std::size_t from = page.find(open);
    if (from == std::string::npos) return "(no block " + id + ")";
    const std::size_t begin = from + open.size();
    return page.substr(begin, page.find("</script>", begin) - begin);
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(CliHtml, ThePageCarriesTheDocumentOfTheSameCallAndNothingToFetch) {
    TempDir dir;
    write_run(dir, hourly());
    for (const std::string args : {"series run --var Q,Z --at 1:100 --at 2:850 --to 1",
                                   "profile run --var Z --reach 2 --time 0.5 --time last --max --min"}) {
        SCOPED_TRACE(args);
        const RunResult json = run_program(dir.path(), "", args + " --format json");
        const RunResult html = run_program(dir.path(), "", args + " --format html");
        ASSERT_EQ(json.status, 0) << json.err;
        ASSERT_EQ(html.status, 0) << html.err;
        EXPECT_EQ(html.err, "");
        EXPECT_EQ(html.out.rfind("<!DOCTYPE html>\n", 0), 0u);
        // The same bytes, as no name here holds <, > or &.
        EXPECT_EQ(json_block(html.out, "rododori-document"), json.out);
        EXPECT_EQ(nlohmann::json::parse(json_block(html.out, "rododori-page"))["warnings"], nlohmann::json::array());
        // Offline: nothing linked, nothing to load.
        for (const char* link : {"<link", " src=", "href=", "@import", "url("}) EXPECT_EQ(count(html.out, link), 0u) << link;
        // The charting library and the page's script are inside.
        EXPECT_NE(html.out.find("var uPlot="), std::string::npos);
        EXPECT_EQ(count(html.out, "</script>"), 5u);

        // -o writes the same page.
        const RunResult to_file = run_program(dir.path(), "", args + " --format html -o page.html");
        EXPECT_EQ(to_file.status, 0) << to_file.err;
        EXPECT_EQ(to_file.out, "");
        EXPECT_EQ(read_file(dir / "page.html"), html.out);
    }
}

TEST(CliHtml, NamesThatAreMarkupStayInsideTheDocument) {
    // Windows has no file names with <, > or ".
    if (under_runner()) GTEST_SKIP() << "names that Windows refuses";
    TempDir dir;
    const std::string names[] = {"runs</script>/crue", "a&b\"<i>/crue", "<!--/crue"};
    for (const std::string& base : names) {
        SCOPED_TRACE(base);
        const std::filesystem::path folder = dir / std::filesystem::path(base).parent_path().string();
        std::filesystem::create_directories(folder);
        write_text(folder / "crue.REP", "BIN crue.bin\n");
        hourly().save(folder / "crue.bin");
        const std::string quoted = "'" + base + "'";
        for (const std::string& args : std::vector<std::string>{"series " + quoted + " --var Q --at 1:0",
                                                                "profile " + quoted + " --var Z --reach 1 --max"}) {
            const RunResult r = run_program(dir.path(), "", args + " --format html");
            ASSERT_EQ(r.status, 0) << r.err;
            // Only the page's own elements end, and no name is markup anywhere.
            EXPECT_EQ(count(r.out, "</script"), 5u);
            EXPECT_EQ(count(r.out, "<i>"), 0u);
            EXPECT_EQ(count(r.out, "<!--"), 0u);
            const std::string block = json_block(r.out, "rododori-document");
            EXPECT_EQ(block.find_first_of("<>&"), std::string::npos) << block;
            const auto doc = nlohmann::json::parse(block);
            EXPECT_EQ(doc["run"]["base"], base);
            EXPECT_EQ(doc["run"]["index"], base + ".REP");
        }
    }
}

TEST(CliHtml, AFormatOtherThanTheThreeIsRefused) {
    TempDir dir;
    write_run(dir, hourly());
    const RunResult r = run_program(dir.path(), "", "profile run --var Z --reach 1 --max --format HTML");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "rododori : --format attend csv, json, html ou netcdf, pas \"HTML\"\nEssayez : rododori profile --help\n");
}

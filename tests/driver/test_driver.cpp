// The driver's own routines, run in-process: upper-casing of the curve code,
// the values the dialogue stores, the reach check and the section choice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "driver/capitalize.hpp"
#include "driver/dialogue.hpp"
#include "driver/section.hpp"
#include "results/network.hpp"
#include "support/endings_assertions.hpp"
#include "textio/endings.hpp"
#include "textio/units.hpp"

using endings::ending_of;
using endings::is_failure_report;
using endings::is_text_stop;

namespace {

// Standard input and output of the dialogue, held in memory for one test.
class Console {
public:
    // Feeds the whole text to standard input and captures standard output into out_ for the life
    // of the object. The destructor flushes quietly and releases the capture, so it is undone even
    // when the dialogue ends by an exception.
    explicit Console(std::string input) {
        textio::console_in().feed(std::move(input));
        textio::console_out().capture(&out_);
    }
    ~Console() {
        textio::console_out().flush_quietly();
        textio::console_out().capture(nullptr);
    }
    // Everything written on standard output so far.
    const std::string& out() {
        // Output may sit in a buffer, so flushing first puts every prompt already written into
        // out_.
        textio::console_out().flush();
        return out_;
    }

private:
    std::string out_;
};

// Stands for a section without Pk, and for a Pk that is not a number.
const float nan_f = std::numeric_limits<float>::quiet_NaN();

}  // namespace

// capitalize fills a fixed-width output. ASCII a to z are upper-cased and every other byte is
// copied as it is, with the input cut at the width or padded with blanks. The output starts as '#'
// so every position written shows.
TEST(DriverCapitalize, UpperCasesOnlyAsciiLetters) {
    struct Case {
        std::string in;
        std::size_t width;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"zdt", 3, "ZDT"},
        {"ZdX", 3, "ZDX"},
        {"z", 3, "Z  "},
        {"a-z", 3, "A-Z"},
        {"q1t", 3, "Q1T"},
        {"`{@", 3, "`{@"},          // the neighbours of the letters stay
        {"\xe9t ", 3, "\xe9T "},    // accented bytes stay
        {"\xe0" "a", 3, "\xe0" "A "},
        {"abc", 1, "A"},             // a shorter output field cuts the input
        {"ab", 5, "AB   "},          // a longer one is padded with blanks
        {"   ", 3, "   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string out(c.width, '#');
        driver::capitalize(c.in, out);
        EXPECT_EQ(out, c.out);
    }
}

TEST(DriverDialogue, TimeSeriesAnswersAreStoredWithDatesInSeconds) {
    // The answers come in order: base name, curve code, reach, Pk, then the two dates in hours.
    Console console("run\nqdt\n2\n1250.5\n1.5 2\n");
    driver::Request req;
    driver::dialogue(req);
    // The base name is padded to 18 characters and the file names to 32.
    EXPECT_EQ(req.nombase, "run" + std::string(15, ' '));
    EXPECT_EQ(req.tmp, "qdt");
    // tmp keeps the code as typed, and type_courbe its upper-cased copy.
    EXPECT_EQ(req.type_courbe, "QDT");
    EXPECT_EQ(req.ib, 2);
    EXPECT_EQ(req.pk, 1250.5f);
    // Hours become seconds: 1.5 h * 3600 = 5400 s, and 2 h = 7200 s.
    EXPECT_EQ(req.tmin, 5400.0f);
    EXPECT_EQ(req.tmax, 7200.0f);
    EXPECT_EQ(req.temps, 0.0f);
    // ficout ends in .res and fichier in .REP; ficres stays blank.
    EXPECT_EQ(req.ficout, "run.res" + std::string(25, ' '));
    EXPECT_EQ(req.fichier, "run.REP" + std::string(25, ' '));
    EXPECT_EQ(req.ficres, std::string(32, ' '));
}

TEST(DriverDialogue, ProfileAnswersAreStoredWithTheDateInSeconds) {
    struct Case {
        std::string input;
        std::int32_t ib;
        float temps;
    };
    // A ZDX profile asks for one date, stored in temps, and leaves tmin and tmax at zero. "1234"
    // gives reach 123 and 24 h gives 86400 s; -1 h gives -3600 s.
    const std::vector<Case> cases = {
        {"run\nzdx\n2\n1.5\n", 2, 5400.0f},
        {"run\nzdx\n1234\n24\n", 123, 86400.0f},  // only columns 1 to 3 of the reach
        {"run\nzdx\n   7\n\n", 0, 0.0f},           // a blank field reads 0
        {"run\nzdx\n-2\n-1\n", -2, -3600.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Console console(c.input);
        driver::Request req;
        driver::dialogue(req);
        EXPECT_EQ(req.type_courbe, "ZDX");
        EXPECT_EQ(req.ib, c.ib);
        EXPECT_EQ(req.temps, c.temps);
        EXPECT_EQ(req.tmin, 0.0f);
        EXPECT_EQ(req.tmax, 0.0f);
    }
}

TEST(DriverDialogue, ListItemsNotGivenStayAtZero) {
    struct Case {
        std::string pk_and_dates;
        float pk, tmin, tmax;
    };
    // In list input ',' leaves an item unchanged, and '/' ends the list leaving the rest as they
    // are. "2*0.5" is two items of 0.5 h, 1800 s each. A second value on the Pk line is dropped.
    const std::vector<Case> cases = {
        {",\n/\n", 0.0f, 0.0f, 0.0f},
        {"12.5\n,2\n", 12.5f, 0.0f, 7200.0f},
        {"12.5\n1 /\n", 12.5f, 3600.0f, 0.0f},
        {"\n12.5\n\n1\n\n2\n", 12.5f, 3600.0f, 7200.0f},  // blank lines are passed over
        {"12.5 13\n2*0.5\n", 12.5f, 1800.0f, 1800.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pk_and_dates);
        Console console("run\nqdt\n1\n" + c.pk_and_dates);
        driver::Request req;
        driver::dialogue(req);
        EXPECT_EQ(req.pk, c.pk);
        EXPECT_EQ(req.tmin, c.tmin);
        EXPECT_EQ(req.tmax, c.tmax);
    }
}

TEST(DriverDialogue, NotANumberDateStaysNotANumber) {
    Console console("run\nzdx\n1\nnan\n");
    driver::Request req;
    driver::dialogue(req);
    // A NaN answer stays NaN once turned into seconds.
    EXPECT_TRUE(std::isnan(req.temps));
}

TEST(DriverDialogue, OnlyTheThirdCharacterOfTheCodeChoosesTheQuestions) {
    // Only "zdtx", whose third character is t, goes on to the reach and dates. For the others the
    // dialogue stops after the code, the reach stays 0 and the output ends on the code prompt with
    // no newline.
    for (const std::string code : {"z", "zd", "zdy", "zd1", "zdtx"}) {
        SCOPED_TRACE(code);
        Console console("run\n" + code + "\n3\n1\n2 3\n");
        driver::Request req;
        driver::dialogue(req);
        EXPECT_EQ(req.ib, code == "zdtx" ? 3 : 0);
        if (code != "zdtx") {
            EXPECT_EQ(console.out(), " Programme Rivo6_Rododori \r\n"
                                     " Nom de base des fichiers de resultats : "
                                     " Type de la courbe a rododori : ");
        }
        // The .REP file name is built whatever the code.
        EXPECT_EQ(req.fichier, "run.REP" + std::string(25, ' '));
    }
}

TEST(DriverDialogue, AccentedLetterOfTheCodeIsKept) {
    // The first byte is not ASCII and is kept, and the third character t still brings the
    // time-series questions, so reach 3 is read.
    Console console("run\n\xe9" "dt\n3\n1\n2 3\n");
    driver::Request req;
    driver::dialogue(req);
    EXPECT_EQ(req.type_courbe, "\xe9" "DT");
    EXPECT_EQ(req.ib, 3);
}

TEST(DriverDialogue, UnreadableAnswerEndsWithAReportOnStandardInput) {
    struct Case {
        std::string input;
        std::string reason;
    };
    // Each failure is reported for unit 5 on standard input. In list input the item number counts
    // across lines, so "0" then "x" on the next line fails on item 2; "0*5" is a repeat count of
    // zero.
    const std::vector<Case> cases = {
        // The input ends before an answer, or before the second date.
        {"", "End of file"},
        {"run\n", "End of file"},
        {"run\nzdt\n", "End of file"},
        {"run\nzdt\n2\n", "End of file"},
        {"run\nzdt\n2\n1250\n", "End of file"},
        {"run\nzdt\n2\n1250\n0\n", "End of file"},
        {"run\nzdx\n2\n", "End of file"},
        // An answer that cannot be read.
        {"run\nzdt\nab\n", "Bad value during integer read"},
        {"run\nzdt\n-\n1250\n0 1\n", "Bad value during integer read"},
        {"run\nzdx\nx1\n24\n", "Bad value during integer read"},
        {"run\nzdt\n2\n12.5x\n0 1\n", "Bad real number in item 1 of list input"},
        {"run\nzdt\n1\n1 2\n0 1x\n", "Bad real number in item 2 of list input"},
        {"run\nzdt\n2\n1250\n0 x\n", "Bad real number in item 2 of list input"},
        {"run\nzdt\n2\n1250\n0\nx\n", "Bad real number in item 2 of list input"},
        {"run\nzdt\n2\n1250\n0*5 1\n", "Zero repeat count in item 1 of list input"},
        {"run\nzdx\n1\n1.5.\n", "Bad value during floating point read"},
        {"run\nzdx\n2\nabc\n", "Bad value during floating point read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Console console(c.input);
        driver::Request req;
        EXPECT_TRUE(is_failure_report(ending_of([&] { driver::dialogue(req); }), 5, "stdin", c.reason));
    }
}

namespace {

// Reach 1 stored at position 2 (sections 4-6), reach 2 at position 1 (sections 1-3).
std::unique_ptr<results::data_rododori> network(const std::vector<float>& xl) {
    // ibu maps a reach to its position; is1 and is2 give the first and last section at each
    // position; xl holds each section's Pk, from index 1.
    auto net = std::make_unique<results::data_rododori>();
    net->ibmax = 2;
    net->ismax = 6;
    net->kbl = 3;
    net->ibu[1] = 2;
    net->ibu[2] = 1;
    net->is1[1] = 1;
    net->is2[1] = 3;
    net->is1[2] = 4;
    net->is2[2] = 6;
    for (std::size_t s = 0; s < xl.size(); ++s) net->xl[s + 1] = xl[s];
    return net;
}

// A ZDT request in which only type_courbe, ib and pk are set.
driver::Request time_series(std::int32_t ib, float pk) {
    driver::Request req;
    req.type_courbe = "ZDT";
    req.ib = ib;
    req.pk = pk;
    return req;
}

}  // namespace

TEST(DriverSection, NearestSectionInTheNetworkNumbering) {
    struct Case {
        std::string what;
        std::vector<float> xl;  // sections 1 to 6
        std::int32_t ib;
        float pk;
        std::int32_t js;
    };
    // Reach 1 maps to position 2, sections 4 to 6 with Pks 10, 20, 30, so Pk 21 is nearest 20,
    // section 5. Reach 2 maps to sections 1 to 3 with Pks 0, 1, 2, so 21 is nearest 2, section 3.
    // Pk 15 is 5 from both 10 and 20, and section 4 wins. A Pk outside the reach takes its nearest
    // end.
    const std::vector<Case> cases = {
        {"reach 1 is at position 2", {0, 1, 2, 10, 20, 30}, 1, 21.0f, 5},
        {"reach 2 is at position 1", {0, 1, 2, 10, 20, 30}, 2, 21.0f, 3},
        {"tie keeps the lower-numbered section", {0, 1, 2, 10, 20, 30}, 1, 15.0f, 4},
        {"tie on a falling reach", {0, 1, 2, 30, 20, 10}, 1, 25.0f, 4},
        {"equal Pks keep the first", {0, 1, 2, 10, 10, 10}, 1, 10.0f, 4},
        {"beyond the reach", {0, 1, 2, 10, 20, 30}, 1, -1.0e6f, 4},
        {"a section without Pk is never chosen", {0, 1, 2, nan_f, 20, 30}, 1, 10.0f, 5},
        // 2^24 - 0.5 and 2^24 are the same single real: only the distance
        // kept in double precision finds the second section nearer.
        {"distance in double precision", {0, 1, 2, 0.0f, 0.5f, -100.0f}, 1, 16777216.0f, 5},
        {"far but less than 1e30", {0, 1, 2, 1.0e29f, 1.0e29f, 1.0e29f}, 1, -5.0e29f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto net = network(c.xl);
        EXPECT_EQ(driver::nearest_section(time_series(c.ib, c.pk), *net), c.js);
    }
}

TEST(DriverSection, NoSectionFoundIsATextStop) {
    struct Case {
        std::string what;
        std::vector<float> xl;
        float pk;
        bool empty_reach;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // A section counts only if its distance is below 1e30. A NaN or infinite Pk never qualifies,
    // and 1e30 away is refused while 6e29 away was accepted. A reach with is1 after is2 has no
    // section to try.
    const std::vector<Case> cases = {
        {"Pk not a number", {0, 1, 2, 10, 20, 30}, nan_f, false},
        {"Pk infinite", {0, 1, 2, 10, 20, 30}, inf, false},
        {"every section 1e30 away", {0, 1, 2, 0, 0, 0}, 1.0e30f, false},
        {"every section without Pk", {0, 1, 2, nan_f, nan_f, nan_f}, 0.0f, false},
        {"reach ending before it starts", {0, 1, 2, 10, 20, 30}, 20.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto net = network(c.xl);
        if (c.empty_reach) {
            net->is1[2] = 6;
            net->is2[2] = 4;
        }
        EXPECT_TRUE(is_text_stop(ending_of([&] { driver::nearest_section(time_series(1, c.pk), *net); }),
                                 " Erreur : Pk non trouve !!!"));
    }
}

TEST(DriverSection, ReachCheck) {
    struct Case {
        std::string code;
        std::int32_t ib;
        std::int32_t ibmax;
        bool refused;
    };
    // Only ZDT and ZDX check the reach, which must lie in 1 to ibmax; codes such as "Z  " and
    // "ZDY" pass even with reach 0 and ibmax 0.
    const std::vector<Case> cases = {
        {"ZDT", 2, 2, false}, {"ZDX", 1, 2, false},  {"ZDT", 3, 2, true},   {"ZDX", 3, 2, true},
        {"ZDT", 0, 2, true},  {"ZDX", -1, 2, true},  {"ZDT", 1, 0, true},   {"Z  ", 0, 2, false},
        {"Z  ", 0, 0, false}, {"ZDY", 0, 2, false},  {"ZDT", 150, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + " reach " + std::to_string(c.ib) + " of " + std::to_string(c.ibmax));
        Console console("");
        auto net = network({0, 1, 2, 10, 20, 30});
        net->ibmax = c.ibmax;
        driver::Request req;
        req.type_courbe = c.code;
        req.ib = c.ib;
        if (!c.refused) {
            driver::check_reach(req, *net);
            // An accepted reach writes nothing.
            EXPECT_EQ(console.out(), "");
            continue;
        }
        EXPECT_TRUE(is_text_stop(ending_of([&] { driver::check_reach(req, *net); }), " Erreur de donn\xE9"
                                                                                    "es"));
        char shown[4];
        // The refused reach is shown right-aligned in three columns, as %3d gives, so 3 becomes "
        // 3" and -1 becomes " -1". shown holds those three characters and the terminator.
        std::snprintf(shown, sizeof shown, "%3d", static_cast<int>(c.ib));
        EXPECT_EQ(console.out(), " Erreur : le bief " + std::string(shown) + " n'existe pas\r\n");
    }
}

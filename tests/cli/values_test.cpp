// The values of the command line as a user writes them by hand: numbers,
// places with or without a name, sections, and the lines of a requests file.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "cli/failure.hpp"
#include "cli/values.hpp"

namespace {

// The message of a refusal with status 2, or "" when the text is accepted.
template <class Read>
std::string refusal(Read read) {
    // Only cli::Failure is caught, so any other exception leaves the lambda and fails the calling
    // test by itself. When the reader returns normally the result is the empty string, which is
    // why callers compare with "" to mean the text was accepted.
    try {
        read();
    } catch (const cli::Failure& f) {
        // EXPECT rather than ASSERT: a wrong status is recorded, but the message is still
        // returned, so the caller's comparison of the text runs too.
        EXPECT_EQ(f.status, cli::status_usage);
        return f.what();
    }
    return "";
}

// Both readers take the same texts. A text may have a sign, digits on either side of the point
// with one side empty, an exponent with e or E and an optional sign, and leading zeros. So "007"
// gives 7 and "2.5e-1" gives 0.25.
TEST(Numbers, AcceptedAsWrittenByHand) {
    struct Case {
        const char* text;
        double value;
    };
    for (const Case& c : {Case{"5", 5}, Case{"+5", 5}, Case{"-5", -5}, Case{"1.5", 1.5}, Case{"5.", 5}, Case{".5", 0.5},
                          Case{"-.5", -0.5}, Case{"1e3", 1000}, Case{"1E+3", 1000}, Case{"2.5e-1", 0.25},
                          Case{"007", 7}, Case{"0.1", 0.1}}) {
        SCOPED_TRACE(c.text);
        // Exact equality with the literal 0.1 holds only if the text is rounded to the nearest
        // double, as the compiler rounds the literal.
        EXPECT_EQ(cli::parse_hours_double("--from", c.text), c.value);
        // The float reader is compared with the double value cast to float; for these texts both
        // ways of rounding agree.
        EXPECT_EQ(cli::parse_hours_float("--time", c.text), static_cast<float>(c.value));
    }
    // Correctly rounded to single precision from the text, not through the double.
    EXPECT_EQ(cli::parse_hours_float("--time", "1.00000005960464477539062500001"), 1.00000011920928955078125f);
}

// Each text is refused by both readers. Only the double reader's message is pinned, and only as a
// prefix, because some refusals add a hint after the quoted text, as the "10,5" case below shows.
TEST(Numbers, RefusedWithTheOptionAndTheText) {
    // The list covers a sign or point with no digit, doubled signs, an exponent without digits,
    // any blank, and the spellings of infinity and NaN. It also covers hexadecimal forms,
    // exponents that overflow (1e999) or vanish to zero (1e-999), a unit suffix and a comma.
    for (const char* text : {"", "+", "-", ".", "+.", "+-5", "-+5", "--5", "1..5", "1.5.", "1e", "1e+", "e5", ".e5",
                             " 5", "5 ", "1 000", "inf", "-inf", "nan", "infinity", "0x10", "0x1p3", "1e999",
                             "1e-999", "5h", "1,5e3"}) {
        SCOPED_TRACE(text);
        const std::string expected = std::string("--to attend une date en heures, pas \"") + text + "\"";
        // rfind(expected, 0) can only match at position 0, so it returns 0 exactly when the
        // message starts with expected.
        EXPECT_EQ(refusal([&] { cli::parse_hours_double("--to", text); }).rfind(expected, 0), 0u);
        EXPECT_NE(refusal([&] { cli::parse_hours_float("--time", text); }), "");
    }
    // Too large for a single-precision date, not for the window's double.
    EXPECT_NE(refusal([&] { cli::parse_hours_float("--time", "1e39"); }), "");
    // 1e39 is above the largest float, about 3.4e38, but well inside the double range, so only the
    // float reader refuses it.
    EXPECT_EQ(cli::parse_hours_double("--to", "1e39"), 1e39);
    // A comma in the number gets the hint about the decimal point and repeated options, and here
    // the message is compared whole.
    EXPECT_EQ(refusal([&] { cli::parse_hours_double("--to", "10,5"); }),
              "--to attend une date en heures, pas \"10,5\" (le separateur decimal est le point : ecrivez 10.5 ; une "
              "option repetee donne plusieurs valeurs)");
}

// A reach is bare decimal digits, with no sign, point, exponent or blank. An eleven-digit value
// beyond 2147483647, the top of the 32-bit range, is refused too.
TEST(Numbers, ReachesAreDigitsOnly) {
    EXPECT_EQ(cli::parse_reach("--reach", "12"), 12);
    for (const char* text : {"", "+1", "-1", "1.0", "1e1", " 1", "99999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(refusal([&] { cli::parse_reach("--reach", text); }),
                  std::string("--reach attend un numero de bief, pas \"") + text + "\"");
    }
}

// Builders for the expected Place. at() sets reach and pk, section() sets the section, and each
// leaves the other fields at the Place defaults, so EXPECT_EQ compares the whole value including
// the label.
cli::Place at(std::int32_t reach, float pk, std::string label = "") {
    cli::Place p;
    p.reach = reach;
    p.pk = pk;
    p.label = std::move(label);
    return p;
}

cli::Place section(std::int32_t s, std::string label = "") {
    cli::Place p;
    p.section = s;
    p.label = std::move(label);
    return p;
}

TEST(Places, EveryWayOfWritingOne) {
    struct Case {
        const char* text;
        cli::Place place;
    };
    // In the colon form the reach comes first, then ':', then a pk with optional sign and
    // exponent, then an optional '=' and name. In the semicolon form the pk may use a comma for
    // the point and empty trailing fields are dropped. So "1;-1,5e2;Aval" gives pk -1.5e2 = -150,
    // and "1;6000;;;" gives no name.
    for (const Case& c : {Case{"1:6000", at(1, 6000)}, Case{"2:-150.5", at(2, -150.5f)}, Case{"2:+150", at(2, 150)},
                          Case{"1:6000=Pont-de-Cé", at(1, 6000, "Pont-de-Cé")}, Case{"1:6e3=a_b.c", at(1, 6000, "a_b.c")},
                          // As a French spreadsheet writes its cells, padded to its widest row.
                          Case{"1;6000", at(1, 6000)}, Case{"1;6000,5", at(1, 6000.5f)}, Case{"1;6000.5", at(1, 6000.5f)},
                          Case{"1;6000;Pont", at(1, 6000, "Pont")}, Case{"1;6000;", at(1, 6000)},
                          Case{"1;6000;;;", at(1, 6000)}, Case{"1;-1,5e2;Aval", at(1, -150, "Aval")}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cli::parse_place(c.text), c.place);
        // The request reader, given a source to name in its messages, reads these texts exactly as
        // the option reader does.
        EXPECT_EQ(cli::parse_place_request(c.text, "f ligne 1"), c.place);
    }
    // parse_section takes digits and an optional '=' name. The request reader takes the same
    // number after s or S, with '=' or ';' before the name.
    EXPECT_EQ(cli::parse_section("145"), section(145));
    EXPECT_EQ(cli::parse_section("145=Pont"), section(145, "Pont"));
    for (const char* text : {"s145", "S145"}) EXPECT_EQ(cli::parse_place_request(text, "f ligne 1"), section(145));
    EXPECT_EQ(cli::parse_place_request("s145=Pont", "f ligne 1"), section(145, "Pont"));
    EXPECT_EQ(cli::parse_place_request("s145;Pont", "f ligne 1"), section(145, "Pont"));
    EXPECT_EQ(cli::parse_place_request("s145;", "f ligne 1"), section(145));
}

TEST(Places, RefusedWithWhy) {
    // Every refusal of a name ends with this list of forbidden characters.
    const std::string names = " (un nom de lieu ne contient ni blanc, ni caractere de controle, ni , ; : = # \" ')";
    struct Case {
        const char* text;
        std::string message;
    };
    const std::string usage = "--at attend BIEF:PK, par exemple 1:6000 ou 2:-150.5, pas ";
    // A sign is refused on the reach though allowed on the pk. The colon form refuses a ';' name
    // and a comma decimal point, the latter with the hint. The semicolon form refuses a non-empty
    // fourth field, a blank inside the number and a second comma.
    for (const Case& c : {
             Case{"1", usage + "\"1\""}, Case{"1:+", usage + "\"1:+\""}, Case{"1:+-6000", usage + "\"1:+-6000\""},
             Case{"+1:6000", usage + "\"+1:6000\""}, Case{"-1:6000", usage + "\"-1:6000\""},
             Case{"1.0:6000", usage + "\"1.0:6000\""}, Case{":6000", usage + "\":6000\""}, Case{"1:", usage + "\"1:\""},
             Case{"1:inf", usage + "\"1:inf\""}, Case{"1:nan", usage + "\"1:nan\""}, Case{"1:0x10", usage + "\"1:0x10\""},
             Case{"1: 6000", usage + "\"1: 6000\""}, Case{"1:6000;Pont", usage + "\"1:6000;Pont\""},
             Case{"1;6000;Pont;note", usage + "\"1;6000;Pont;note\""}, Case{"1;6 000", usage + "\"1;6 000\""},
             Case{"1;6000,5,5", usage + "\"1;6000,5,5\""},
             Case{"1:6000,5", usage + "\"1:6000,5\" (le separateur decimal est le point : ecrivez 6000.5 ; une "
                                      "option repetee donne plusieurs valeurs)"},
             Case{"1:6000=", "--at : le nom \"\" est vide" + names},
             Case{"1:6000=a b", "--at : le nom \"a b\" contient un blanc" + names},
             Case{"1:6000=a\tb", "--at : le nom \"a\\x09b\" contient un caractere de controle" + names},
             Case{"1:6000=a\x7f", "--at : le nom \"a\\x7F\" contient un caractere de controle" + names},
             Case{"1:6000=a,b", "--at : le nom \"a,b\" contient le caractere ," + names},
             Case{"1:6000=a:b", "--at : le nom \"a:b\" contient le caractere :" + names},
             Case{"1:6000=a=b", "--at : le nom \"a=b\" contient le caractere =" + names},
             Case{"1:6000=a#b", "--at : le nom \"a#b\" contient le caractere #" + names},
             Case{"1:6000=\"a\"", "--at : le nom \"\"a\"\" contient le caractere \"" + names},
             Case{"1:6000=l'Ile", "--at : le nom \"l'Ile\" contient le caractere '" + names},
             // A no-break space, as a French text may put before a colon.
             Case{"1:6000=a\xc2\xa0" "b", "--at : le nom \"a\xc2\xa0" "b\" contient un blanc" + names},
             Case{"1:6000=a\xe2\x80\xaf" "b", "--at : le nom \"a\xe2\x80\xaf" "b\" contient un blanc" + names},
             // Latin-1, as an old editor saves it: not UTF-8.
             Case{"1:6000=Pont-de-C\xe9", "--at : le nom \"Pont-de-C\\xE9\" n'est pas ecrit en UTF-8" + names},
             Case{"1:6000=\xc0\xaf", "--at : le nom \"\\xC0\\xAF\" n'est pas ecrit en UTF-8" + names},
             Case{"1:6000=\xed\xa0\x80", "--at : le nom \"\\xED\\xA0\\x80\" n'est pas ecrit en UTF-8" + names},
         }) {
        // A control byte in a name is echoed as \xHH with upper-case hex, so a tab becomes \x09,
        // and bytes that are not UTF-8 are echoed the same way. The no-break space bytes count as
        // blanks and are echoed raw.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(refusal([&] { cli::parse_place(c.text); }), c.message);
    }
    // parse_section refuses a sign, a decimal point, the s prefix that only the request reader
    // takes, an empty name and a blank in the name.
    for (const char* text : {"", "+145", "145.0", "s145", "145=", "145=a b"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(refusal([&] { cli::parse_section(text); }), "");
    }
    EXPECT_EQ(refusal([&] { cli::parse_section("-3"); }),
              "--section attend un numero de section, par exemple 145 ou 145=Pont, pas \"-3\"");
    // The request reader starts its message with the source it was given and names both accepted
    // forms; "sx" has the s prefix but no digits.
    EXPECT_EQ(refusal([&] { cli::parse_place_request("sx", "f ligne 2"); }),
              "f ligne 2 attend BIEF:PK ou sSECTION, par exemple 1:6000 ou s145, pas \"sx\"");
    EXPECT_NE(refusal([&] { cli::parse_place_request("s145=", "f ligne 2"); }), "");
}

// Two different places with the same name are refused, because the name becomes a column name; a
// place without a name never conflicts.
TEST(Places, ANameGivenToTwoPlaces) {
    EXPECT_EQ(refusal([] { cli::check_labels_unique({at(1, 0, "A"), at(1, 100), at(2, 0, "A")}); }),
              "le nom \"A\" est donne a deux lieux differents : leurs colonnes auraient le meme nom");
    // A section and a reach-and-pk place are different places, so one name on both is refused as
    // well.
    EXPECT_NE(refusal([] { cli::check_labels_unique({section(3, "A"), at(1, 0, "A")}); }), "");
    // The same place given twice with its name is one place.
    EXPECT_EQ(refusal([] { cli::check_labels_unique({at(1, 0, "A"), at(1, 0, "B"), at(1, 0, "A")}); }), "");
}

// Joins each request's text and source, so a whole split compares in one EXPECT_EQ.
std::vector<std::string> texts(const std::vector<cli::RequestText>& requests) {
    std::vector<std::string> out;
    for (const cli::RequestText& r : requests) out.push_back(r.text + " @ " + r.source);
    return out;
}

TEST(RequestsText, LinesCommentsBlanksAndByteOrderMark) {
    using V = std::vector<std::string>;
    EXPECT_EQ(texts(cli::split_requests("\xEF\xBB\xBF" "1:0\r\n# all\r\n\r\n  1:100 # mid\r2:5\n\t s3 \n", "p.txt")),
              (V{"1:0 @ p.txt ligne 1", "1:100 @ p.txt ligne 4", "2:5 @ p.txt ligne 5", "s3 @ p.txt ligne 6"}));
    // A line is kept whole, commas and semicolons included, for the place reader to split; a last
    // line without a newline still counts.
    EXPECT_EQ(texts(cli::split_requests("1;6000,5;Pont\n1;6100", "p.csv")),
              (V{"1;6000,5;Pont @ p.csv ligne 1", "1;6100 @ p.csv ligne 2"}));
    // A mark anywhere else is text, refused as such by the line's reader.
    EXPECT_EQ(texts(cli::split_requests("1:0\n\xEF\xBB\xBF" "1:1", "p")),
              (V{"1:0 @ p ligne 1", "\xEF\xBB\xBF" "1:1 @ p ligne 2"}));
    // An empty text gives no request and no refusal.
    EXPECT_TRUE(cli::split_requests("", "p").empty());
    // A text starting with the bytes FF FE is refused at once, with a message that names the file
    // and asks for UTF-8.
    EXPECT_EQ(refusal([] { cli::split_requests("\xFF\xFE" "1\0:\0" "0\0", "p.txt"); }),
              "les demandes de p.txt sont ecrites en UTF-16 : enregistrez-les en UTF-8");
}

// take_each gives every request to take and keeps each usage refusal, going on with the next line.
// At the end it throws one failure that lists the refusals in line order, one per line.
TEST(RequestsText, EveryBadLineToldAtOnce) {
    std::string text = "1:0\nx\n1:1\n1:+\n1:2=a b\n";
    std::vector<cli::Place> places;
    const auto take = [&](const cli::RequestText& r) { places.push_back(cli::parse_place_request(r.text, r.source)); };
    EXPECT_EQ(refusal([&] { cli::take_each(cli::split_requests(text, "p.txt"), take); }),
              "p.txt ligne 2 attend BIEF:PK, par exemple 1:6000 ou 2:-150.5, pas \"x\"\n"
              "p.txt ligne 4 attend BIEF:PK, par exemple 1:6000 ou 2:-150.5, pas \"1:+\"\n"
              "p.txt ligne 5 : le nom \"a b\" contient un blanc (un nom de lieu ne contient ni blanc, ni caractere de "
              "controle, ni , ; : = # \" ')");
    // The good lines before, between and after the bad ones were all taken, in order.
    EXPECT_EQ(places, (std::vector<cli::Place>{at(1, 0), at(1, 1)}));
    // Twenty told, the others counted.
    std::string many;
    for (int i = 0; i < 25; ++i) many += "bad\n";
    // With 25 bad lines, the first 20 are written, each followed by a newline, and a last line
    // counts the remaining 25 - 20 = 5.
    const std::string told = refusal([&] { cli::take_each(cli::split_requests(many, "p.txt"), take); });
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 20);
    EXPECT_NE(told.find("p.txt ligne 20 attend"), std::string::npos);
    EXPECT_EQ(told.find("p.txt ligne 21 "), std::string::npos);
    EXPECT_EQ(told.substr(told.rfind('\n') + 1), "et 5 autre(s) demande(s) incorrecte(s)");
    // Other failures are not held back.
    EXPECT_THROW(cli::take_each(cli::split_requests("a\nb\n", "p"),
                                [](const cli::RequestText&) { throw cli::Failure(cli::status_refused, "no"); }),
                 cli::Failure);
}

}  // namespace

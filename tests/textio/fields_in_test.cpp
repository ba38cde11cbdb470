// Field readers beyond the documented examples: i3 and f10.0 syntax, the
// comma rule, list-directed separators, repeat counts, errors with their item
// numbers, end of input, correct rounding and the status flags of a read.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "textio/fields_in.hpp"
#include "textio_test_util.hpp"

namespace {

using namespace textio;
using textio_test::f10_read;
using textio_test::i3_read;
using textio_test::list_read;

// The reasons the readers give for a rejected field, as the test helpers show them with an error
// prefix; read_f10_field returns the bare reason, as FieldFromMemoryHasNoCommaRule checks.
const std::string bad_int = "error: Bad value during integer read";
const std::string bad_float = "error: Bad value during floating point read";

// One input line and the text the helper makes of its outcome: the value read, or one of the error
// strings above.
struct Case {
    std::string line;
    std::string result;
};

// An i3 field is the first three characters: in "   7" the digit is the fourth, so the blank field
// reads as 0. Blanks inside count for nothing ("- 1" is -1), a comma ends the field early ("12,"
// is 12, ",5" is 0), and a tab, a sign after the digits or a point is a bad value.
TEST(I3Read, Syntax) {
    const std::vector<Case> cases = {
        {"+7", "7"},     {"- 1", "-1"},  {"-99", "-99"}, {"999", "999"}, {"  7", "7"},
        {"   7", "0"},   {"   ", "0"},   {",5", "0"},    {"12,", "12"},  {"007", "7"},
        {"1 -", bad_int}, {"+", bad_int}, {"--1", bad_int}, {"1a", bad_int}, {"\t1", bad_int},
        {"1.", bad_int},
    };
    // The brackets make leading and trailing blanks visible in a failure message.
    for (const Case& c : cases) EXPECT_EQ(i3_read(c.line), c.result) << "[" << c.line << "]";
}

// The exponent letter may be e, d or q in either case, or be left out before a signed exponent
// ("1.5-2"). Blanks are ignored anywhere, the words are accepted in any case, and a comma ends the
// field as for i3. In the long case the field "1234567890" has no exact single real: the spacing
// there is 128, and 9645062 * 128 = 1234567936 is the nearest.
TEST(F10Read, Syntax) {
    const std::vector<Case> cases = {
        {"-1.5", "-1.5"},      {".5", "0.5"},         {"5.", "5"},           {"+.5", "0.5"},
        {"1.5d2", "150"},      {"1.5Q2", "150"},      {"1.5E-2", "0.015"},   {"1.5-2", "0.015"},
        {"15e+1", "150"},      {" 1 . 5 e 2", "150"}, {"inf", "inf"},        {"-Infinity", "-inf"},
        {"nAn", "nan"},        {"+INF", "inf"},       {"1.5,7", "1.5"},      {",5", "0"},
        {"1234567890123", "1234567936"},  // the field is the first 10 characters
        {"-0", "-0"},          {"0000000001", "1"},
        {".", bad_float},      {"+", bad_float},      {"-", bad_float},      {"e5", bad_float},
        {"1e", bad_float},     {"1e+", bad_float},    {"1.5e+-3", bad_float}, {"1.2.3", bad_float},
        {"ab", bad_float},     {"infx", bad_float},   {"NaN()", bad_float},  {"1+", bad_float},
        {"1e2.5", bad_float},  {"--1", bad_float},    {"1\t2", bad_float},   {"1.5e2e", bad_float},
        {"in", bad_float},     {"1x", bad_float},
    };
    for (const Case& c : cases) EXPECT_EQ(f10_read(c.line), c.result) << "[" << c.line << "]";
}

// read_f10_field takes the text as the field itself, so a comma is just a bad character there, and
// a failed read leaves the target as it was (3.0 stays).
TEST(F10Read, FieldFromMemoryHasNoCommaRule) {
    float v = 3.0f;
    EXPECT_EQ(read_f10_field("1.5,7     ", v), "Bad value during floating point read");
    EXPECT_EQ(v, 3.0f);
    ASSERT_EQ(read_f10_field("  12345.5 9", v), std::nullopt);  // the 11th character is not read
    EXPECT_EQ(v, 12345.5f);
    // An empty field is no error: it reads as zero and overwrites the earlier 12345.5.
    ASSERT_EQ(read_f10_field("", v), std::nullopt);
    EXPECT_EQ(v, 0.0f);
}

// Each case checks the bit pattern of the result rather than the float value, so a wrong neighbour
// or a zero of the wrong sign cannot pass as equal.
TEST(F10Read, NearestSingleRealWithTiesToEven) {
    const std::vector<std::pair<std::string, std::uint32_t>> cases = {
        {"0.1", 0x3dcccccd},
        {"16777217", 0x4b800000},   // tie between 16777216 and 16777218: even
        {"16777219", 0x4b800002},   // tie between 16777218 and 16777220: even
        {"3.40282e38", 0x7f7fffee},
        {"1.4e-45", 0x00000001},
        {"-7e-46", 0x80000000},     // below half the smallest subnormal
        {"8e-46", 0x00000001},
    };
    for (const auto& [text, bits] : cases) {
        float v = 0.0f;
        // ASSERT ends the test at the first failed read, since the bits of an unset v would say
        // nothing.
        ASSERT_EQ(read_f10_line(text, v), std::nullopt) << text;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(v), bits) << text;
    }
}

// Each read follows fp_clear, so fp_raised reports only what that one conversion raised. 1e-40
// lies below the smallest normal single real (about 1.18e-38) and comes out subnormal with
// underflow; 1e39 exceeds the largest single real (about 3.40e38) and becomes +inf with overflow.
TEST(FieldReadsAndStatusFlags, TinyAndHugeValuesRaiseTheirFlags) {
    float v = 0.0f;
    platform::fp_clear();
    ASSERT_EQ(read_f10_line("1e-40", v), std::nullopt);
    const platform::FpFlags tiny = platform::fp_raised();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(v), 0x000116c2u);
    EXPECT_TRUE(tiny.underflow);
    EXPECT_FALSE(tiny.overflow);

    platform::fp_clear();
    ASSERT_EQ(read_f10_line("1e39", v), std::nullopt);
    const platform::FpFlags huge = platform::fp_raised();
    EXPECT_TRUE(std::isinf(v) && v > 0);
    EXPECT_TRUE(huge.overflow);

    platform::fp_clear();
    float items[2] = {0.0f, 0.0f};
    textio_test::Lines src({"1.5 -1e-45"});
    // The list reader must raise the same flag: its second item, -1e-45, rounds to a negative
    // subnormal.
    ASSERT_EQ(read_list_reals(src, items), std::nullopt);
    const platform::FpFlags listed = platform::fp_raised();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(items[1]), 0x80000001u);
    EXPECT_TRUE(listed.underflow);

    platform::fp_clear();
    // 12.5 is exactly representable, so an ordinary read must leave every flag down, denormal
    // included.
    ASSERT_EQ(read_f10_line("12.5", v), std::nullopt);
    const platform::FpFlags plain = platform::fp_raised();
    // Cleared before checking, so the status this test leaves behind is clean whatever the
    // outcome.
    platform::fp_clear();
    EXPECT_FALSE(plain.invalid || plain.divide_by_zero || plain.overflow || plain.underflow || plain.denormal);
}

// Each case gives the lines offered in turn, the number of items wanted, and the expected items
// followed by how many lines were consumed. "kept" stands where the input gives a null value (an
// empty comma field, a bare repeat such as 2*) or where a slash ends the read early. Reading stops
// once n items are filled; a value still missing when the lines run out is End of file.
TEST(ListRead, SeparatorsNullValuesAndLines) {
    struct ListCase {
        std::vector<std::string> lines;
        std::size_t n;
        std::string result;
    };
    const std::vector<ListCase> cases = {
        {{"0", ",24", "9"}, 2, "0 24 | 2 lines"},  // a line end and a comma make one separator
        {{"0,", ",24", "9"}, 2, "0 kept | 2 lines"},
        {{"", "  ", "5 6"}, 2, "5 6 | 3 lines"},
        {{"1,,2"}, 2, "1 kept | 1 line"},
        {{",,"}, 2, "kept kept | 1 line"},
        {{"  ,  ,"}, 2, "kept kept | 1 line"},
        {{"1 , 2"}, 2, "1 2 | 1 line"},
        {{"\t1\t2"}, 2, "1 2 | 1 line"},
        {{"1 ; 2"}, 2, "1 2 | 1 line"},
        {{"1 2 3", "9"}, 2, "1 2 | 1 line"},
        {{"1 2x"}, 1, "1 | 1 line"},  // the rest of the line is not looked at
        {{"1,", "2"}, 2, "1 2 | 2 lines"},
        {{"2*"}, 2, "kept kept | 1 line"},
        {{"1*", "7"}, 2, "kept 7 | 2 lines"},
        {{"2*,5"}, 2, "kept kept | 1 line"},
        {{"3*2"}, 2, "2 2 | 1 line"},
        {{"1*2 3"}, 2, "2 3 | 1 line"},
        {{"200000000*1"}, 2, "1 1 | 1 line"},
        {{"1/2"}, 2, "1 kept | 1 line"},
        {{"/", "9 9"}, 2, "kept kept | 1 line"},
        {{"1", " /", "9"}, 2, "1 kept | 2 lines"},
        {{"inf NaN"}, 2, "inf nan | 1 line"},
        {{"-Infinity 1e2"}, 2, "-inf 100 | 1 line"},
        {{"1+3 2d1"}, 2, "1000 20 | 1 line"},
        {{"1.5q0 -.5"}, 2, "1.5 -0.5 | 1 line"},
        {{"24"}, 2, "error: End of file"},
        {{}, 1, "error: End of file"},
        {{"", ""}, 1, "error: End of file"},
        {{"1,"}, 2, "error: End of file"},
        {{"1*"}, 2, "error: End of file"},
    };
    for (const ListCase& c : cases) {
        std::string shown;
        // Each line is shown in brackets so empty and blank lines can be told apart in a failure
        // message.
        for (const std::string& l : c.lines) shown += "[" + l + "]";
        EXPECT_EQ(list_read(c.lines, c.n), c.result) << shown << " into " << c.n << " items";
    }
}

// Items are counted from 1 across the list, null values included, so in ", x" the bad value is
// item 2. A repeat count must be unsigned digits and must not be zero (00 counts as zero). It may
// reach 200000000, as SeparatorsNullValuesAndLines accepts, while 200000001 already overflows.
TEST(ListRead, BadValuesAndRepeatCountsNameTheirItem) {
    const std::vector<Case> cases = {
        {"a*5", "error: Bad repeat count in item 1 of list input"},
        {"*5", "error: Bad repeat count in item 1 of list input"},
        {"-2*5", "error: Bad repeat count in item 1 of list input"},
        {"+2*5", "error: Bad repeat count in item 1 of list input"},
        {"2.5*3", "error: Bad repeat count in item 1 of list input"},
        {"1 x*2", "error: Bad repeat count in item 2 of list input"},
        {"0*5", "error: Zero repeat count in item 1 of list input"},
        {"1 00*5", "error: Zero repeat count in item 2 of list input"},
        {"200000001*1", "error: Repeat count overflow in item 1 of list input"},
        {"99999999999999999999*1", "error: Repeat count overflow in item 1 of list input"},
        {"2**5", "error: Bad real number in item 1 of list input"},
        {"2*5*3", "error: Bad real number in item 1 of list input"},
        {"2*x", "error: Bad real number in item 1 of list input"},
        {"1 2x", "error: Bad real number in item 2 of list input"},
        {", x", "error: Bad real number in item 2 of list input"},
        {".", "error: Bad real number in item 1 of list input"},
        {"+", "error: Bad real number in item 1 of list input"},
        {"e5", "error: Bad real number in item 1 of list input"},
        {"1e", "error: Bad real number in item 1 of list input"},
        {"NaN()", "error: Bad real number in item 1 of list input"},
        {"1 'a'", "error: Bad real number in item 2 of list input"},
    };
    // The second line of two good values means an error can only come from the first line, never
    // from running out of input.
    for (const Case& c : cases) EXPECT_EQ(list_read({c.line, "9 9"}, 2), c.result) << "[" << c.line << "]";
}

TEST(ListRead, ConvertsStraightToTheNearestSingleReal) {
    // 1 + 2^-24 is the midpoint between 1 and the next single real. Rounded
    // first to a double, the value just above it would become the midpoint
    // and then go to the even neighbour 1.
    const std::vector<std::pair<std::string, std::uint32_t>> cases = {
        {"1.0000000596046447753906250000000001", 0x3f800001},
        {"1.000000059604644775390625", 0x3f800000},
        {"1.0000000596046447753906249999999999", 0x3f800000},
        {"0.1", 0x3dcccccd},
    };
    for (const auto& [text, bits] : cases) {
        textio_test::Lines src({text});
        float item[1] = {0.0f};
        ASSERT_EQ(read_list_reals(src, item), std::nullopt) << text;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(item[0]), bits) << text;
    }
}

}  // namespace

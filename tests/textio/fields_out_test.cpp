// Field writers beyond the documented examples: specials, asterisks, ties,
// the fixed/exponent boundary of list-directed reals, and the status flags.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "textio/fields_out.hpp"

namespace {

using namespace textio;

// Build a value from its exact bit pattern, for subnormals, negative zeros and signalling NaNs
// that a decimal literal cannot name.
float f32(std::uint32_t bits) { return std::bit_cast<float>(bits); }
double f64(std::uint64_t bits) { return std::bit_cast<double>(bits); }

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Below three columns neither special fits and the field is asterisks. Infinity is spelt out once
// its whole text fits (8 columns, 9 with a minus), otherwise Inf; -Inf needs at least 4 columns.
// NaN is written without a sign, as -nan in 9 columns shows.
TEST(FixedRealField, NanAndInfinityByWidth) {
    struct Case {
        double v;
        int w;
        const char* field;
    };
    const std::vector<Case> cases = {
        {nan, 2, "**"},         {nan, 3, "NaN"},        {nan, 10, "       NaN"},
        {inf, 2, "**"},         {inf, 3, "Inf"},        {inf, 7, "    Inf"},
        {inf, 8, "Infinity"},   {inf, 10, "  Infinity"}, {-inf, 3, "***"},
        {-inf, 4, "-Inf"},      {-inf, 8, "    -Inf"}, {-inf, 9, "-Infinity"},
        {-nan, 9, "      NaN"},
    };
    // d is 2 throughout, since for the specials only the width decides the text.
    for (const Case& c : cases) EXPECT_EQ(fmt_f(c.v, c.w, 2), c.field) << c.v << " in " << c.w << " columns";
}

// A field holds an optional minus, the integer digits, the point and d decimals. The leading zero
// is the first thing dropped when columns run short, and when even that is not enough every column
// becomes an asterisk. For 999.995 as f6.2 the rounded 1000.00 needs seven columns, hence six
// asterisks.
TEST(FixedRealField, SignLeadingZeroAndAsterisks) {
    struct Case {
        double v;
        int w, d;
        const char* field;
    };
    const std::vector<Case> cases = {
        {-0.5, 4, 3, "****"},    // the sign leaves no room for the body
        {-0.5, 5, 3, "-.500"},   // no column left for the leading zero
        {-0.5, 6, 3, "-0.500"},
        {0.0, 4, 3, ".000"},
        {-0.0004, 6, 3, "-0.000"},  // a negative value rounding to zero keeps its sign
        {0.0004, 6, 3, " 0.000"},
        {999.9949, 6, 2, "999.99"},
        {999.995, 6, 2, "******"},  // the double lies above 999.995: rounding up adds a digit
        {-99.994, 6, 2, "-99.99"},
        {-99.996, 6, 2, "******"},
        {99999999999999.5, 15, 0, "***************"},  // the tie goes up to 100000000000000.
        {1e300, 15, 0, "***************"},
        {123456789012345.0, 15, 0, "***************"},
        {12345678901234.0, 15, 0, "12345678901234."},
        {-1234567890123.0, 15, 0, "-1234567890123."},
        {7.0, 3, 0, " 7."},
        {0.0, 1, 0, "."},
        {-0.0, 2, 0, "-."},
        {5e-324, 9, 2, "     0.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(fmt_f(c.v, c.w, c.d), c.field) << c.v << " as f" << c.w << "." << c.d;
}

TEST(FixedRealField, TiesGoToTheEvenDigit) {
    struct Case {
        double v;
        int w, d;
        const char* field;
    };
    const std::vector<Case> cases = {
        {0.125, 9, 2, "     0.12"},   {0.375, 9, 2, "     0.38"},     {-0.125, 9, 2, "    -0.12"},
        {0.0625, 10, 3, "     0.062"}, {0.1875, 10, 3, "     0.188"},  {1.03125, 11, 4, "     1.0312"},
        {0.5, 15, 0, "             0."}, {1.5, 15, 0, "             2."}, {3.5, 15, 0, "             4."},
        {-2.5, 15, 0, "            -2."}, {-0.5, 15, 0, "            -0."},
        {450359962737.5, 15, 0, "  450359962738."},
        {450359962736.5, 15, 0, "  450359962736."},
        {1.0005, 10, 3, "     1.000"},               // the double 1.0005 lies below the tie
        {2.0005, 10, 3, "     2.001"},               // the double 2.0005 lies above it
    };
    for (const Case& c : cases) EXPECT_EQ(fmt_f(c.v, c.w, c.d), c.field) << c.v << " as f" << c.w << "." << c.d;
}

// An i3 field that needs a fourth column, as -100 does, is all asterisks. A list-directed integer
// takes 11 columns, the width of -2147483648, so a positive value starts with at least one blank.
TEST(IntegerField, WidthAndAsterisks) {
    EXPECT_EQ(fmt_i(0, 3), "  0");
    EXPECT_EQ(fmt_i(999, 3), "999");
    EXPECT_EQ(fmt_i(-99, 3), "-99");
    EXPECT_EQ(fmt_i(-100, 3), "***");
    EXPECT_EQ(fmt_list_int(0), "          0");
    EXPECT_EQ(fmt_list_int(-2147483648LL), "-2147483648");
    EXPECT_EQ(fmt_list_int(2147483647), " 2147483647");
}

// A single real in list form takes 16 columns and a double 25. The exponent form keeps 9
// significant digits for singles and 17 for doubles, with a two-digit exponent for singles and
// three digits for doubles. Zero uses the fixed form, whose trailing blanks fill the columns the
// exponent would take.
TEST(ListReal, SpecialsZerosAndExtremes) {
    struct Case {
        std::string actual;
        const char* field;
    };
    const std::vector<Case> cases = {
        {fmt_list_real4(std::numeric_limits<float>::quiet_NaN()), "             NaN"},
        {fmt_list_real4(std::numeric_limits<float>::infinity()), "        Infinity"},
        {fmt_list_real4(-std::numeric_limits<float>::infinity()), "       -Infinity"},
        {fmt_list_real4(-0.0f), " -0.00000000    "},
        {fmt_list_real4(f32(0x00000001)), "  1.40129846E-45"},
        {fmt_list_real4(f32(0x80000001)), " -1.40129846E-45"},
        {fmt_list_real4(std::numeric_limits<float>::max()), "  3.40282347E+38"},
        {fmt_list_real4(-1e-30f), " -1.00000000E-30"},
        {fmt_list_real8(nan), "                      NaN"},
        {fmt_list_real8(inf), "                 Infinity"},
        {fmt_list_real8(-inf), "                -Infinity"},
        {fmt_list_real8(0.0), "  0.0000000000000000     "},
        {fmt_list_real8(-0.0), " -0.0000000000000000     "},
        {fmt_list_real8(f64(1)), "  4.9406564584124654E-324"},
        {fmt_list_real8(std::numeric_limits<double>::max()), "  1.7976931348623157E+308"},
        {fmt_list_real8(-1e100), " -1.0000000000000000E+100"},
        {fmt_list_real8(-0.5), "-0.50000000000000000     "}  // f20.17 fills its 20 columns,
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.field);
}

TEST(ListReal, FixedOrExponentFormFromTheRoundedValue) {
    struct Case {
        std::string actual;
        const char* field;
    };
    const std::vector<Case> cases = {
        // Either side of 0.1 and of 10^9 / 10^17.
        {fmt_list_real4(f32(0x3dcccccc)), "  9.99999940E-02"},
        {fmt_list_real4(f32(0x3dcccccd)), " 0.100000001    "},
        {fmt_list_real4(999999936.0f), "  999999936.    "},
        {fmt_list_real4(-999999936.0f), " -999999936.    "},
        {fmt_list_real4(0.999999940f), " 0.999999940    "},
        {fmt_list_real8(std::nextafter(0.1, 0.0)), "  9.9999999999999992E-002"},
        {fmt_list_real8(99999999999999984.0), "  99999999999999984.     "},
        {fmt_list_real8(-99999999999999984.0), " -99999999999999984.     "},
        // Values just below a power of ten whose rounded digits reach it:
        // the exponent is that of the rounded value.
        {fmt_list_real4(f32(0x19416d9a)), "  1.00000000E-23"},
        {fmt_list_real8(1e-14), "  1.0000000000000000E-014"},
        {fmt_list_real8(1e98), "  1.0000000000000000E+098"},
        // Ties at the last significant digit go to the even digit.
        {fmt_list_real4(131072.1875f), "  131072.188    "},
        {fmt_list_real4(131072.0625f), "  131072.062    "},
        {fmt_list_real8(1000000000000000.25), "  1000000000000000.2     "},
        {fmt_list_real8(1000000000000000.75), "  1000000000000000.8     "},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.field);
}

// A line always starts with one blank. Between two adjacent entries one blank is added unless both
// are texts, so "b" and "c " join as "bc " while a text and a number, or two numbers, are set
// apart; a text's own trailing blank is kept.
TEST(ListLineLayout, BlanksBetweenItemsButNotBetweenTexts) {
    const std::string b10(10, ' ');
    EXPECT_EQ(ListLine().str(), " ");
    EXPECT_EQ(ListLine().text("a").integer(2).text("b").text("c ").real4(0.5f).real8(2.0).str(),
              " a " + b10 + "2 bc   0.500000000    " + " " + "  2.0000000000000000     ");
    EXPECT_EQ(ListLine().integer(5).text("x").str(), " " + b10 + "5 x");
}

// Status flags as the end-of-run note sees them.
struct Flags {
    // Each field mirrors the member of the same name in platform::FpFlags.
    bool invalid, divide_by_zero, overflow, underflow, denormal;
    // Defaulted equality lets EXPECT_EQ compare all five flags in one check.
    bool operator==(const Flags&) const = default;
    // GoogleTest calls PrintTo to show a Flags value when a comparison fails.
    friend void PrintTo(const Flags& f, std::ostream* os) {
        *os << "{invalid " << f.invalid << ", divide " << f.divide_by_zero << ", overflow " << f.overflow
            << ", underflow " << f.underflow << ", denormal " << f.denormal << "}";
    }
};
Flags flags_now() {
    const platform::FpFlags f = platform::fp_raised();
    return {f.invalid, f.divide_by_zero, f.overflow, f.underflow, f.denormal};
}

// Calls the writers on bit patterns chosen to be awkward, signalling NaNs among them, and throws
// the text away: only the status flags the calls leave matter to the tests below.
void write_awkward_values() {
    const std::vector<std::uint32_t> singles = {0x00000001, 0x807fffff, 0x7f7fffff, 0x7fa00000 /* signalling NaN */,
                                                0xff800000, 0x00800000, 0x80000000};
    const std::vector<std::uint64_t> doubles = {0x0000000000000001, 0x800fffffffffffff, 0x7fefffffffffffff,
                                                0x7ff4000000000000 /* signalling NaN */, 0xfff0000000000000};
    for (std::uint32_t b : singles) {
        fmt_list_real4(f32(b));
        ListLine().real4(f32(b));
    }
    for (std::uint64_t b : doubles) {
        fmt_list_real8(f64(b));
        fmt_f(f64(b), 10, 3);
        fmt_f(f64(b), 15, 0);
    }
}

// The writers must raise no flag of their own even on these values; the status is cleared again
// before the check so it is clean for later tests.
TEST(WritersAndStatusFlags, NoFlagIsRaised) {
    platform::fp_clear();
    write_awkward_values();
    const Flags after = flags_now();
    platform::fp_clear();
    EXPECT_EQ(after, (Flags{false, false, false, false, false}));
}

TEST(WritersAndStatusFlags, RaisedFlagsStayRaised) {
    platform::fp_clear();
    // volatile keeps the compiler from folding the arithmetic, so each operation runs and raises
    // its flag at run time.
    volatile float tiny = 1e-30f;
    volatile float big = 1e30f;
    volatile float zero = 0.0f;
    volatile float r = tiny * tiny;  // underflow
    r = big * big;                   // overflow
    r = 1.0f / zero;                 // divide by zero
    r = zero / zero;                 // invalid
    (void)r;
    const Flags before = flags_now();
    write_awkward_values();
    const Flags after = flags_now();
    platform::fp_clear();
    EXPECT_TRUE(before.invalid && before.divide_by_zero && before.overflow && before.underflow);
    // The writers must neither clear a flag already raised nor add one.
    EXPECT_EQ(after, before);
}

}  // namespace

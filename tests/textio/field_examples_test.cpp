// The documented examples of the text fields, output and input, in one table.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "textio/fields_in.hpp"
#include "textio/fields_out.hpp"
#include "textio/fixed_text.hpp"
#include "textio/units.hpp"
#include "textio_test_util.hpp"

namespace {

using namespace textio;
using textio_test::f10_read;
using textio_test::i3_read;
using textio_test::list_read;

// One example: `form` and `input` only label a failure, and `actual` is called in the final loop
// to compute the text compared with `expected`.
struct Example {
    std::string form;
    std::string input;
    std::function<std::string()> actual;
    std::string expected;
};

// The value goes through float first, so the output shows what a single-precision variable holds.
// The 0.0625 example expects 0.062.
std::string single(double v, int w, int d) { return fmt_f(static_cast<double>(static_cast<float>(v)), w, d); }

// A list-directed read of one item through the standard input unit, fed with bytes.
std::string list_read_from_bytes(std::string bytes) {
    // A standard-input unit that reads the bytes given to feed rather than a handle.
    InUnit unit(5, "stdin", platform::invalid_handle, false);
    unit.feed(std::move(bytes));
    // The item starts as the kept value, so that a read which leaves it alone shows in the result.
    float items[1] = {textio_test::kept_value};
    unit.read_list(items);
    std::string next;
    // The line after the read shows whether its line end, CR LF or LF alike, was used up: both
    // byte examples expect "7".
    unit.next_line(next);
    return textio_test::show(items[0]) + " then [" + next + "]";
}

TEST(FieldExamples, EveryDocumentedExample) {
    // Ten blanks: in the expected list line for 1 and 3, each integer comes after a separating
    // blank and ten more blanks.
    const std::string b10(10, ' ');
    // Output examples compare the produced field. Input examples give what the read yields, or
    // "error: " with the reason. For instance, i3 takes only the first three characters ("12345"
    // gives 123), and it ignores blanks between digits ("1 2" gives 12). An empty line gives 0. In
    // "1.5+3" under f10.0, the exponent needs no letter and gives 1500. List reads report the
    // values and how many lines they took.
    const std::vector<Example> examples = {
        // Output fields.
        {"i3", "7", [] { return fmt_i(7, 3); }, "  7"},
        {"i3", "-12", [] { return fmt_i(-12, 3); }, "-12"},
        {"i3", "1000", [] { return fmt_i(1000, 3); }, "***"},
        {"f9.2", "1234.5", [] { return single(1234.5, 9, 2); }, "  1234.50"},
        {"f9.2", "-0.001", [] { return single(-0.001, 9, 2); }, "    -0.00"},
        {"f9.2", "1.0E7", [] { return single(1.0e7, 9, 2); }, "*********"},
        {"f10.3", "0.5", [] { return single(0.5, 10, 3); }, "     0.500"},
        {"f10.3", "0.0625", [] { return single(0.0625, 10, 3); }, "     0.062"},
        {"f10.3", "negative zero", [] { return single(-0.0, 10, 3); }, "    -0.000"},
        {"f11.4", "12.5", [] { return single(12.5, 11, 4); }, "    12.5000"},
        {"f15.0", "12345.6", [] { return fmt_f(12345.6, 15, 0); }, "         12346."},
        {"f15.0", "0.4", [] { return fmt_f(0.4, 15, 0); }, "             0."},
        {"f15.0", "-0.4", [] { return fmt_f(-0.4, 15, 0); }, "            -0."},
        {"f15.0", "2.5", [] { return fmt_f(2.5, 15, 0); }, "             2."},
        {"f4.3", "0.5", [] { return single(0.5, 4, 3); }, ".500"},
        {"list single", "1.0", [] { return fmt_list_real4(1.0f); }, "  1.00000000    "},
        {"list single", "0.1", [] { return fmt_list_real4(0.1f); }, " 0.100000001    "},
        {"list single", "123.456", [] { return fmt_list_real4(123.456f); }, "  123.456001    "},
        {"list single", "123456789", [] { return fmt_list_real4(123456789.0f); }, "  123456792.    "},
        {"list single", "1.0E9", [] { return fmt_list_real4(1.0e9f); }, "  1.00000000E+09"},
        {"list single", "1.0E-5", [] { return fmt_list_real4(1.0e-5f); }, "  9.99999975E-06"},
        {"list single", "0.0", [] { return fmt_list_real4(0.0f); }, "  0.00000000    "},
        {"list single", "-2.5", [] { return fmt_list_real4(-2.5f); }, " -2.50000000    "},
        {"list double", "1.5", [] { return fmt_list_real8(1.5); }, "  1.5000000000000000     "},
        {"list double", "12.25", [] { return fmt_list_real8(12.25); }, "  12.250000000000000     "},
        {"list double", "0.1", [] { return fmt_list_real8(0.1); }, " 0.10000000000000001     "},
        {"list double", "1.0E-5", [] { return fmt_list_real8(1.0e-5); }, "  1.0000000000000001E-005"},
        {"list double", "1.0E16", [] { return fmt_list_real8(1.0e16); }, "  10000000000000000.     "},
        {"list double", "1.0E17", [] { return fmt_list_real8(1.0e17); }, "  1.0000000000000000E+017"},

        // Whole lines (bodies without their line end).
        {"list line", "1500.0, 12.345", [] { return ListLine().real4(1500.0f).real4(12.345f).str(); },
         "   1500.00000       12.3450003    "},
        {"2f10.3", "1.5, 12.25", [] { return fmt_f(1.5, 10, 3) + fmt_f(12.25, 10, 3); }, "     1.500    12.250"},
        {"list line", "1, 3", [] { return ListLine().integer(1).integer(3).str(); },
         " " + b10 + "1 " + b10 + "3"},
        {"list line", "'lecture de ', 'run.BIN'", [] { return ListLine().text("lecture de ").text("run.BIN").str(); },
         " lecture de run.BIN"},

        // Input fields.
        {"i3", "[12345]", [] { return i3_read("12345"); }, "123"},
        {"i3", "[5]", [] { return i3_read("5"); }, "5"},
        {"i3", "[1 2]", [] { return i3_read("1 2"); }, "12"},
        {"i3", "[ 1 2]", [] { return i3_read(" 1 2"); }, "1"},
        {"i3", "empty line", [] { return i3_read(""); }, "0"},
        {"i3", "[1,5]", [] { return i3_read("1,5"); }, "1"},
        {"i3", "[ab]", [] { return i3_read("ab"); }, "error: Bad value during integer read"},
        {"i3", "[-]", [] { return i3_read("-"); }, "error: Bad value during integer read"},
        {"f10.0", "[12]", [] { return f10_read("12"); }, "12"},
        {"f10.0", "[1.5]", [] { return f10_read("1.5"); }, "1.5"},
        {"f10.0", "[1e3]", [] { return f10_read("1e3"); }, "1000"},
        {"f10.0", "all blank", [] { return f10_read("            "); }, "0"},
        {"f10.0", "[1.5+3]", [] { return f10_read("1.5+3"); }, "1500"},
        {"a3", "[zt]", [] { return fixed("zt", 3); }, "zt "},
        {"a3", "[ZTX9]", [] { return fixed("ZTX9", 3); }, "ZTX"},
        {"list x2", "[0 24]", [] { return list_read({"0 24", "9"}, 2); }, "0 24 | 1 line"},
        {"list x2", "[0,24]", [] { return list_read({"0,24", "9"}, 2); }, "0 24 | 1 line"},
        {"list x2", "[0] [24]", [] { return list_read({"0", "24", "9"}, 2); }, "0 24 | 2 lines"},
        {"list x2", "[2*6]", [] { return list_read({"2*6", "9"}, 2); }, "6 6 | 1 line"},
        {"list x2", "[0 /]", [] { return list_read({"0 /", "9"}, 2); }, "0 kept | 1 line"},
        {"list x2", "[0;24]", [] { return list_read({"0;24", "9"}, 2); }, "0 24 | 1 line"},
        {"list x2", "[,24]", [] { return list_read({",24", "9"}, 2); }, "kept 24 | 1 line"},
        {"list x1", "[12.5 rest]", [] { return list_read({"12.5 rest", "9"}, 1); }, "12.5 | 1 line"},
        {"list x1", "[12.5x]", [] { return list_read({"12.5x", "9"}, 1); },
         "error: Bad real number in item 1 of list input"},
        {"list x1", "12.5 CR LF", [] { return list_read_from_bytes("12.5\r\n7\r\n"); }, "12.5 then [7]"},
        {"list x1", "12.5 LF", [] { return list_read_from_bytes("12.5\n7\n"); }, "12.5 then [7]"},
    };
    // EXPECT rather than ASSERT, so every example is checked even after one fails; the message
    // names the form and the input of the example that failed.
    for (const Example& e : examples) EXPECT_EQ(e.actual(), e.expected) << e.form << " of " << e.input;
}

}  // namespace

// Infinite and not-a-number values in a time series with 8-byte dates: the
// rounding of each value raises no floating-point flag, so the run ends
// without a floating-point note, on Linux and under wine alike; only a volume
// that really is inf - inf raises the invalid flag, on every system.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "support/fixtures.hpp"

using namespace fixture;

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

struct NonFiniteCase {
    const char* name;
    const char* code;
    std::vector<float> values;  // at the chosen section, one record an hour from date 0
    std::string table;
    std::string err;
};

void PrintTo(const NonFiniteCase& c, std::ostream* os) { *os << c.name; }

class NonFiniteSeries : public testing::TestWithParam<NonFiniteCase> {};

TEST_P(NonFiniteSeries, EndsWithTheSameBytesEverywhere) {
    const NonFiniteCase& c = GetParam();
    // Reach 2 holds sections 3 and 4: Pk 1250 chooses section 3.
    ResultsImage f(chain({{0.0f, 100.0f}, {1249.5f, 1300.0f}}, -3));
    const char letter = c.code[0] == 'q' ? 'Q' : 'Z';
    double t = 0.0;
    for (float v : c.values) {
        f.record(t, letter, {-1.0f, -2.0f, v, -4.0f});
        t += 3600.0;
    }
    TempDir dir;
    write_run(dir, f);
    const RunResult r = run_program(dir.path(), "run\n" + std::string(c.code) + "\n2\n1250\n0 2\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(read_file(dir / "run.res"), c.table);
}

const std::string invalid_note = "Note: The following floating-point exceptions are signalling: IEEE_INVALID_FLAG\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, NonFiniteSeries,
    testing::Values(
        NonFiniteCase{"Infinities", "zdt", {inf, -inf, 1.5f},
                      "* numero du bief:   2 Pk :   1250.00\r\n"
                      "*  Date      Cotes   \r\n"
                      "* Pk =   1249.500\r\n"
                      "     0.000  Infinity\r\n"
                      "     1.000 -Infinity\r\n"
                      "     2.000     1.500\r\n",
                      ""},
        NonFiniteCase{"NotANumber", "zdt", {nan, 1.5f},
                      "* numero du bief:   2 Pk :   1250.00\r\n"
                      "*  Date      Cotes   \r\n"
                      "* Pk =   1249.500\r\n"
                      "     0.000       NaN\r\n"
                      "     1.000     1.500\r\n",
                      ""},
        // inf + inf is an exact infinity: the volume raises nothing either.
        NonFiniteCase{"InfiniteDischargeMakesAnInfiniteVolume", "qdt", {1.0f, inf, 1.0f},
                      "* numero du bief:   2 Pk :   1250.00\r\n"
                      "*  Date      Debits   \r\n"
                      "* Pk =   1249.500\r\n"
                      "* Volume hydrogramme :        Infinity\r\n"
                      "*  Date      Debits   \r\n"
                      "     0.000     1.000\r\n"
                      "     1.000  Infinity\r\n"
                      "     2.000     1.000\r\n",
                      ""},
        // The trapezium between +inf and -inf is inf - inf: the invalid flag
        // is the volume's own.
        NonFiniteCase{"OppositeInfinitiesMakeAVolumeThatIsNotANumber", "qdt", {inf, -inf},
                      "* numero du bief:   2 Pk :   1250.00\r\n"
                      "*  Date      Debits   \r\n"
                      "* Pk =   1249.500\r\n"
                      "* Volume hydrogramme :             NaN\r\n"
                      "*  Date      Debits   \r\n"
                      "     0.000  Infinity\r\n"
                      "     1.000 -Infinity\r\n",
                      invalid_note}),
    [](const testing::TestParamInfo<NonFiniteCase>& i) { return std::string(i.param.name); });

}  // namespace

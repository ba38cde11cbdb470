// The complete output table of a discharge hydrograph, from dialogue to file.
#include <gtest/gtest.h>

#include "support/endings_assertions.hpp"
#include "support/fixtures.hpp"

using namespace fixture;

TEST(Program, DischargeHydrographWritesTheWholeTable) {
    TempDir dir;
    // Reach 2 holds sections 3 and 4 at Pk 1249.5 and 1300; a request for Pk 1250 chooses section
    // 3, which is element 2 of each record.
    ResultsImage results(chain({{0.0f, 100.0f}, {1249.5f, 1300.0f}}));
    results.record(0.0, 'Q', {0, 0, 10.0f, 0}).record(3600.0, 'Q', {0, 0, 20.0f, 0});
    write_run(dir, results);

    const RunResult r = run_program(dir.path(), "run\nqdt\n2\n1250\n0 1\n");
    EXPECT_TRUE(endings::is_normal_end(r));
    // The volume is the trapezoid of 10 and 20 over one hour: (10 + 20) / 2 × 3600 = 54000.
    EXPECT_EQ(read_file(dir / "run.res"),
              "* numero du bief:   2 Pk :   1250.00\r\n"
              "*  Date      Debits   \r\n"
              "* Pk =   1249.500\r\n"
              "* Volume hydrogramme :          54000.\r\n"
              "*  Date      Debits   \r\n"
              "   0.0000000000000000        10.000000000000000     \r\n"
              "   1.0000000000000000        20.000000000000000     \r\n");
}

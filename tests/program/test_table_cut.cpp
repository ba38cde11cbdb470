// The dialogue writes its table over an older one: when the system refuses to
// empty the older file, the run ends with the failure report of the table, as
// any other failed write of it does, never with a table that keeps the tail
// of the older one.
#include <gtest/gtest.h>

#include <string>

#ifdef __linux__
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "support/endings_assertions.hpp"
#include "support/fixtures.hpp"

using namespace fixture;
using namespace endings;

TEST(TableCut, AnOlderTableThatCannotBeEmptiedEndsTheRun) {
#ifndef __linux__
    GTEST_SKIP() << "a file that refuses to shrink is made with a sealed memory file of Linux";
#else
    if (under_runner()) GTEST_SKIP() << "a file that refuses to shrink is made with a sealed memory file of Linux";
    // A file that may grow and be written but never shrink, reached by the
    // table's name through this process's descriptor of it.
    const int fd = ::memfd_create("older-table", MFD_ALLOW_SEALING);
    ASSERT_GE(fd, 0);
    const std::string older(4096, '#');
    ASSERT_EQ(::write(fd, older.data(), older.size()), static_cast<ssize_t>(older.size()));
    ASSERT_EQ(::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK), 0);

    TempDir dir;
    ResultsImage results(chain({{0.0f, 100.0f, 200.0f}}));
    results.record(0, 'Z', {1, 2, 3}).record(3600, 'Z', {4, 5, 6});
    write_run(dir, results);
    std::filesystem::create_symlink("/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd), dir / "run.res");
    const RunResult r = run_program(dir.path(), "run\nzdt\n1\n100\n0 1\n");

    std::string now(older.size() + 1, '\0');
    const ssize_t n = ::pread(fd, now.data(), now.size(), 0);
    ::close(fd);
    EXPECT_TRUE(is_failure_report(r, 11, "run.res", "Operation not permitted"));
    EXPECT_EQ(r.out.find("Fin ecriture"), std::string::npos) << r.out;
    ASSERT_GE(n, 0);
    now.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(now, older);
#endif
}

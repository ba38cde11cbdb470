// The file of -o is replaced only by a whole text: a failure of any call that
// changes a file (writing, handing it to the device, closing, replacing) is
// told in French with status 3, leaves the older file as it was and no
// temporary file behind (or says that one stays). And a fault of the tool
// itself ends the call with one line and status 3, not an abort.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "cli/ending.hpp"
#include "cli/failure.hpp"
#include "cli/output.hpp"
#include "platform/injected_failures.hpp"
#include "support/fixtures.hpp"

namespace {

using platform::ErrorKind;
using platform::injected::Call;

std::vector<std::string> names_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The failure that ends writing `text` to `path`.
cli::Failure failure_writing(const std::string& path, const std::string& text) {
    try {
        cli::write_output(path, text);
    } catch (const cli::Failure& f) {
        return f;
    }
    ADD_FAILURE() << "the output was written";
    return cli::Failure(cli::status_done, "");
}

TEST(Output, EveryFailedChangeIsToldAndLeavesTheOlderFile) {
    struct Case {
        Call call;
        ErrorKind kind;
        const char* what;
        const char* reason;
    };
    const Case cases[] = {
        {Call::write, ErrorKind::disk_full, "ecriture impossible dans le fichier", "disque plein"},
        {Call::flush, ErrorKind::disk_full, "ecriture impossible dans le fichier", "disque plein"},
        {Call::close, ErrorKind::denied, "ecriture impossible dans le fichier", "permission refusee"},
        {Call::replace, ErrorKind::denied, "impossible de remplacer le fichier", "permission refusee"},
        {Call::replace, ErrorKind::is_directory, "impossible de remplacer le fichier", "c'est un dossier"},
    };
    fixture::TempDir dir;
    const std::string out = (dir / "out.csv").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " : " + c.reason);
        fixture::write_text(out, "old");
        platform::injected::Failing failing(c.call, c.kind);
        const cli::Failure f = failure_writing(out, "a,b\n1,2\n");
        EXPECT_EQ(f.status, cli::status_files);
        EXPECT_EQ(std::string(f.what()), std::string(c.what) + " " + out + " : " + c.reason);
        EXPECT_EQ(fixture::read_file(out), "old");
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"out.csv"});
    }
}

TEST(Output, ATemporaryFileThatCannotBeRemovedIsNamed) {
    fixture::TempDir dir;
    const std::string out = (dir / "out.csv").string();
    platform::injected::fail(Call::write, ErrorKind::disk_full);
    platform::injected::Failing remove(Call::remove, ErrorKind::denied);
    const std::string message = failure_writing(out, "a\n").what();
    ASSERT_EQ(names_in(dir.path()).size(), 1u);
    const std::string left = (dir / names_in(dir.path()).front()).string();
    EXPECT_EQ(message, "ecriture impossible dans le fichier " + out + " : disque plein (le fichier temporaire " + left +
                           " reste : permission refusee)");
}

TEST(Output, AFaultOfTheToolEndsWithOneLineAndStatus3) {
    struct Case {
        const char* what;
        std::function<cli::Status()> call;
        const char* line;
    };
    const Case cases[] = {
        {"logic error", []() -> cli::Status { throw std::logic_error("vector::at"); },
         "rododori : erreur interne inattendue : vector::at\n"},
        {"not an exception", []() -> cli::Status { throw 42; }, "rododori : erreur interne inattendue\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cli::Warnings warnings;
        testing::internal::CaptureStderr();
        const int status = cli::ended(warnings, c.call);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(status, cli::exit_code(cli::status_files));
    }
}

}  // namespace

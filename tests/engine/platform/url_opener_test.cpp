// OpenURL with a fake xdg-open first on PATH that records the arguments it got.
#include "engine/platform/app.h"

#include "engine/core/log_capture.h"
#include "tests/engine/platform/env_scope.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace brakmoor {
namespace {

// Puts a fake opener first on PATH and works inside a temporary directory. The members are
// initialised in declared order: temp must come before record, which uses it, and
// previousDirectory is taken before SetUp changes directory.
class UrlOpenerTest : public ::testing::Test {
protected:
    TempData temp;
    EnvScope env;
    std::string record = temp.File("arguments");
    std::string previousDirectory = std::filesystem::current_path().string();

    void SetUp() override {
        const std::string bin = temp.File("bin");
        std::filesystem::create_directory(bin);
        // Writes every argument followed by a NUL, then renames the finished file, so the record
        // is either absent or complete. The exit code comes from FAKE_OPENER_EXIT, or is 0 when
        // that is unset.
        InstallOpener(bin, "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$FAKE_OPENER_RECORD.tmp\"\n"
                           "mv \"$FAKE_OPENER_RECORD.tmp\" \"$FAKE_OPENER_RECORD\"\nexit \"${FAKE_OPENER_EXIT:-0}\"\n");
        // The old PATH stays behind the new entry, because the script itself needs mv.
        env.Set("PATH", bin + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));
        env.Set("FAKE_OPENER_RECORD", record);
        // Whatever a shell would run lands here, where the test looks for it.
        std::filesystem::current_path(temp.root());
    }
    // Leaves the temporary directory before temp is destroyed along with the fixture.
    void TearDown() override { std::filesystem::current_path(previousDirectory); }

    static void InstallOpener(const std::string& bin, const std::string& script) {
        const std::string path = bin + "/xdg-open";
        WriteFile(path, script);
        // The script can be started as a program only with its execute bits set.
        chmod(path.c_str(), 0755);
    }

    // Waits for the fake opener to finish and returns the arguments it was given.
    std::vector<std::string> RecordedArguments(UrlOpener& opener) {
        // Polling is what lets a finished opener drop out of runningCount(). The wait gives up
        // after 2000 rounds of 2 ms, about four seconds.
        for (int i = 0; i < 2000 && opener.runningCount() > 0; ++i) {
            opener.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::vector<std::string> arguments;
        const std::string bytes = ReadFile(record);
        std::size_t start = 0;
        // No argument can contain a NUL, so spaces, quotes and newlines survive the split. A
        // missing record gives an empty list.
        for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
            arguments.push_back(bytes.substr(start, end - start));
        }
        return arguments;
    }
};

class UrlOpenerHostile : public UrlOpenerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UrlOpenerHostile, TheAddressIsOneArgumentAndNothingElseRuns) {
    App app;
    ASSERT_TRUE(app.OpenURL(GetParam()));
    // Comparing with a one-element list checks both that the address arrived unchanged and that it
    // was not split into several arguments.
    EXPECT_EQ(RecordedArguments(app.urlOpener()), std::vector<std::string>{GetParam()});
    EXPECT_FALSE(std::filesystem::exists(temp.File("pwned")));
}

// Most of these would run a command or split into words if a shell saw them. The last one shows
// that an upper-case scheme is accepted and passed on as written.
INSTANTIATE_TEST_SUITE_P(Addresses, UrlOpenerHostile,
                         ::testing::Values("https://x.test/$(touch pwned)", "https://x.test/`touch pwned`",
                                           "https://x.test/a;touch pwned", "https://x.test/a b c",
                                           "http://x.test/\"'quoted'\"", "https://x.test/a&&touch pwned|cat",
                                           "https://x.test/${IFS}touch${IFS}pwned", "HTTPS://X.TEST/upper"));

class UrlOpenerRefused : public UrlOpenerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UrlOpenerRefused, OnlyWebAddressesAreOpened) {
    App app;
    LogCapture log;
    EXPECT_FALSE(app.OpenURL(GetParam()));
    EXPECT_EQ(log.Count("refused"), 1);
    // The refusal must come before any process starts: nothing is running and no record was
    // written.
    EXPECT_EQ(app.urlOpener().runningCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(record));
}

// Covers other schemes, a missing scheme, text xdg-open would take for an option, an empty
// address, a newline after a valid start, a single slash and a missing host.
INSTANTIATE_TEST_SUITE_P(Addresses, UrlOpenerRefused,
                         ::testing::Values("file:///etc/passwd", "javascript:alert(1)", "ftp://x.test/", "x.test",
                                           "-h", "--help", "", "mailto:a@x.test", "https://x.test/\nsecond line",
                                           "http:/x.test", "https://"));

TEST_F(UrlOpenerTest, AFailingOpenerIsLogged) {
    env.Set("FAKE_OPENER_EXIT", "3");
    App app;
    LogCapture log;
    // Starting the opener is enough for true; its exit code is known only later.
    ASSERT_TRUE(app.OpenURL("https://x.test/"));
    // Called for its polling, which collects the exit status and so must come before the log is
    // checked; the arguments are not needed.
    RecordedArguments(app.urlOpener());
    EXPECT_EQ(log.Count("failed with exit code 3"), 1);
}

TEST_F(UrlOpenerTest, AMissingOpenerIsLogged) {
    // PATH names just a directory that was never created, so no opener is found and OpenURL itself
    // returns false.
    env.Set("PATH", temp.File("empty"));
    App app;
    LogCapture log;
    EXPECT_FALSE(app.OpenURL("https://x.test/"));
    EXPECT_EQ(log.Count("cannot start xdg-open"), 1);
}

}  // namespace
}  // namespace brakmoor

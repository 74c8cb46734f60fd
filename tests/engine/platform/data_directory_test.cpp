/*
 * Checks where the game's data directory is placed and how it is made. Resolve is tested as a
 * function of the environment and an override, Create against real folders under a temporary root,
 * and Prepare as the two together. Tests that change environment variables do so through an
 * EnvScope, which puts them back for the tests that follow.
 */
#include "engine/platform/data_directory.h"

#include "engine/core/log_capture.h"
#include "tests/engine/platform/env_scope.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>

namespace brakmoor {
namespace {

struct ResolveCase {
    const char* name;
    // No value means the variable is unset, which is a different case from set but empty; both
    // fall back to the home directory.
    std::optional<std::string> xdg;
    std::string home;
    std::string overrideDir;
    std::string expected;
};

class DataDirectoryResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(DataDirectoryResolve, FollowsTheXdgRulesUnlessOverridden) {
    const ResolveCase& c = GetParam();
    EnvScope env;
    env.Set("HOME", c.home);
    if (c.xdg) {
        env.Set("XDG_DATA_HOME", *c.xdg);
    } else {
        // The variable may be set in the environment the tests run in, so it has to be cleared
        // explicitly.
        env.Unset("XDG_DATA_HOME");
    }
    EXPECT_EQ(DataDirectory::Resolve(c.overrideDir), c.expected);
}

// A relative XDG path is ignored, and an override is returned as given, with no folder name added.
INSTANTIATE_TEST_SUITE_P(
    Environments, DataDirectoryResolve,
    ::testing::Values(ResolveCase{"xdg", "/data/xdg", "/home/p", "", "/data/xdg/brakmoor"},
                      ResolveCase{"no_xdg", std::nullopt, "/home/p", "", "/home/p/.local/share/brakmoor"},
                      ResolveCase{"empty_xdg", "", "/home/p", "", "/home/p/.local/share/brakmoor"},
                      ResolveCase{"relative_xdg", "rel/dir", "/home/p", "", "/home/p/.local/share/brakmoor"},
                      ResolveCase{"override", "/data/xdg", "/home/p", "/srv/saves", "/srv/saves"}),
    [](const auto& test) { return std::string(test.param.name); });

int ModeOf(const std::string& path) {
    struct stat info {};
    // The mask drops the file type but keeps the special bits, so a stray sticky bit would break
    // the comparison with 0700. A path that cannot be read gives -1, which equals no mode.
    return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

TEST(DataDirectory, CreatesMissingParentsPrivateToTheUser) {
    TempData temp;
    const mode_t previous = umask(0);  // even a permissive umask gives 0700
    const std::string path = temp.File("a/b/brakmoor");
    EXPECT_TRUE(DataDirectory::Create(path));
    // The umask belongs to the whole process, so it is restored before the checks.
    umask(previous);
    EXPECT_EQ(ModeOf(temp.File("a")), 0700);
    EXPECT_EQ(ModeOf(temp.File("a/b")), 0700);
    EXPECT_EQ(ModeOf(path), 0700);
    EXPECT_TRUE(DataDirectory::Create(path)) << "an existing directory is fine";
}

TEST(DataDirectory, PrepareResolvesAndCreates) {
    TempData temp;
    EnvScope env;
    env.Set("XDG_DATA_HOME", temp.File("xdg"));
    EXPECT_EQ(DataDirectory::Prepare(), temp.File("xdg/brakmoor"));
    EXPECT_EQ(ModeOf(temp.File("xdg/brakmoor")), 0700);
}

TEST(DataDirectory, AFileInTheWayIsReportedOnce) {
    TempData temp;
    WriteFile(temp.File("taken"), "x");
    LogCapture log;
    EXPECT_FALSE(DataDirectory::Create(temp.File("taken/brakmoor")));
    // Counted before Prepare runs below, so it covers a single attempt.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("is not a directory"));
    // Prepare reports failure as an empty path.
    EXPECT_EQ(DataDirectory::Prepare(temp.File("taken/brakmoor")), "");
}

}  // namespace
}  // namespace brakmoor

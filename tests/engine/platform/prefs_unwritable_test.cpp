// A store that cannot be written keeps working from memory, says why at its first failed
// Save and then at most once a minute of play, reports failure, and leaves the file as it was.
#include "engine/platform/store/prefs.h"

#include "engine/core/log_capture.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace brakmoor {
namespace {

// Root may write anywhere, so as root the body runs in a child that has become "nobody".
void RunUnprivileged(const std::string& directory, const std::function<void()>& body) {
    // Without root the permission bits already apply, so no child is needed.
    if (geteuid() != 0) {
        body();
        return;
    }
    const passwd* nobody = getpwnam("nobody");
    // A failed ASSERT in this function returns from the function alone; the calling test carries
    // on after it.
    ASSERT_NE(nobody, nullptr);
    ASSERT_EQ(chown(directory.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    // The files inside need the new owner too, or the child could not open those created with
    // owner-only access.
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        ASSERT_EQ(chown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    ASSERT_EQ(chmod(directory.c_str(), 0700), 0);
    // The directory's parents must let nobody through.
    const std::string parent = directory.substr(0, directory.rfind('/'));
    // 0711 lets other users pass through the parent without listing it. For a directory ending in
    // "x/data" the parent is the one ending in "x".
    ASSERT_EQ(chmod(parent.c_str(), 0711), 0);
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first, since after setuid the process no longer has the right to
        // change it. Exit code 2 keeps this failure apart from failed checks, which give 1.
        if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(2);
        body();
        // The child records failures in its own copy of memory, so the exit code carries the
        // result to the parent. _exit also keeps it from running the rest of the test and the
        // destructors on the parent's stack.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only after a normal exit, so a child killed by a signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged part failed (its messages are above)";
}

TEST(PrefsUnwritable, ReadOnlyDirectoryKeepsValuesInMemory) {
    TempData temp;
    const std::string directory = temp.File("data");
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    const std::string path = directory + "/" + Prefs::kFileName;
    {
        Prefs prefs(path);
        prefs.SetInt("level", 3);
        ASSERT_TRUE(prefs.Save());
    }
    RunUnprivileged(directory, [&] {
        // 0500 leaves reading and searching but no creating of files in the directory. The change
        // is allowed because the process owns the directory.
        ASSERT_EQ(chmod(directory.c_str(), 0500), 0);
        LogCapture log;
        Prefs prefs(path);
        EXPECT_EQ(prefs.report().state, StoreState::Ok);
        EXPECT_EQ(prefs.GetInt("level"), 3) << "a read-only store still loads";
        prefs.SetInt("level", 4);
        EXPECT_FALSE(prefs.Save());
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(log.Count("could not save"), 1) << "the first failure is logged, the next within a minute not";
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.Contains("read-only") || log.Contains("Permission denied")) << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_EQ(prefs.GetInt("level"), 4) << "play goes on with the value in memory";
        EXPECT_TRUE(prefs.hasUnsavedChanges());
        // Gives back write permission, without which the entries of the directory could not be
        // removed by this user.
        chmod(directory.c_str(), 0700);
    });
    // Runs in the calling process, after the child if there was one, and finds the 3 from before
    // the failed saves.
    Prefs after(path);
    EXPECT_EQ(after.report().state, StoreState::Ok);
    EXPECT_EQ(after.GetInt("level"), 3);
}

// The file size limit makes the kernel refuse to grow the files, as a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that
        // the store can report, so this has to come before the limit is lowered.
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        // Only the soft limit changes; an unprivileged process may raise that again up to the hard
        // limit, which the destructor relies on. The limit applies to the whole process, so keep
        // the object's scope small.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Lifted before the signal handler returns, so the limit is never in force with the
        // default action.
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly in the middle of
    // another object's scope.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

TEST(PrefsUnwritable, FullDiskFailsTheSaveAndKeepsTheLastGoodFile) {
    TempData temp;
    const std::string path = temp.File(Prefs::kFileName);
    Prefs prefs(path);
    prefs.SetInt("level", 1);
    prefs.SetString("name", "before");
    ASSERT_TRUE(prefs.Save());
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);

    // 64 values of 4000 bytes make 256,000 bytes, far more than the 4096 spare bytes the limit
    // below allows.
    for (int i = 0; i < 64; ++i) prefs.SetString("blob" + std::to_string(i), std::string(4000, 'z'));
    prefs.SetString("name", "after");
    {
        FileSizeLimit limit(static_cast<rlim_t>(info.st_size) + 4096);
        LogCapture log;
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.Count("could not save"), 1);
        EXPECT_TRUE(log.Contains("File too large") || log.Contains("disk")) << log.lines()[0];
    }
    EXPECT_EQ(prefs.GetString("name"), "after");
    {
        Prefs other(path);
        EXPECT_EQ(other.report().state, StoreState::Ok) << other.report().detail;
        EXPECT_EQ(other.CheckIntegrity().state, StoreState::Ok);
        // The failed Save has to be all or nothing: neither the small change to name nor the first
        // blob may have reached the file.
        EXPECT_EQ(other.GetString("name"), "before");
        EXPECT_FALSE(other.HasKey("blob0"));
    }
    // The limit ended with its scope, and the failed Save kept the changes pending, so they need
    // not be set again.
    ASSERT_TRUE(prefs.Save()) << "with room again, the same changes go through";
    Prefs restarted(path);
    EXPECT_EQ(restarted.GetString("name"), "after");
    EXPECT_EQ(restarted.GetString("blob63"), std::string(4000, 'z'));
}

// Saves every second for three minutes of play against a full disk, then with room again.
TEST(PrefsUnwritable, AFailingStoreLogsOnceAMinuteWithTheCountAndWhenItWorksAgain) {
    TempData temp;
    const std::string path = temp.File(Prefs::kFileName);
    Prefs prefs(path);
    prefs.SetString("blob", "x");
    ASSERT_TRUE(prefs.Save());
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    LogCapture log;
    {
        FileSizeLimit limit(static_cast<rlim_t>(info.st_size));
        // Both ends are included, so this makes 181 failing saves, from second 0 to second 180.
        for (int second = 0; second <= 180; ++second) {
            prefs.SetPlaySeconds(second);
            // The length grows from 8000 to 8180 bytes, so the value differs at each step and
            // there is always a change to save.
            prefs.SetString("blob", std::string(static_cast<std::size_t>(8000 + second), 'z'));
            EXPECT_FALSE(prefs.Save());
        }
    }
    ASSERT_EQ(log.lines().size(), 4u) << "the first failure, then one line at 60, 120 and 180 s";
    EXPECT_NE(log.lines()[0].find("could not save"), std::string::npos) << log.lines()[0];
    // The line at 60 s counts the saves of seconds 1 to 60 as new since the first line; with the
    // one at second 0 that makes 61.
    EXPECT_NE(log.lines()[1].find("60 failed save(s) since the last line, 61 in all"), std::string::npos)
        << log.lines()[1];
    EXPECT_NE(log.lines()[3].find("181 in all"), std::string::npos) << log.lines()[3];
    prefs.SetPlaySeconds(181);
    ASSERT_TRUE(prefs.Save());
    ASSERT_EQ(log.lines().size(), 5u);
    EXPECT_NE(log.lines()[4].find("works again after 181 failed save(s)"), std::string::npos) << log.lines()[4];
    // One more good save after the recovery line, to show that recovery is reported once and not
    // repeated.
    prefs.SetString("blob", "y");
    prefs.SetPlaySeconds(182);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(log.lines().size(), 5u) << "a sound store says nothing";
    EXPECT_EQ(Prefs(path).GetString("blob"), "y");
}

TEST(PrefsUnwritable, MissingDirectoryRunsFromMemory) {
    TempData temp;
    // The directories above the file do not exist and are not created, so opening fails and logs
    // one line; the failed Save below adds the second.
    const std::string path = temp.File("no/such/dir/prefs.db");
    LogCapture log;
    Prefs prefs(path);
    EXPECT_FALSE(prefs.hasFile());
    EXPECT_EQ(prefs.report().state, StoreState::Unreadable);
    EXPECT_EQ(log.lines().size(), 1u);
    prefs.SetInt("a", 1);
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.lines().back().find("No such file or directory") != std::string::npos) << log.lines().back();
}

}  // namespace
}  // namespace brakmoor

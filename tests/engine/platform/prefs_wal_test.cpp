// The store's write-ahead log: saves append without a disk sync, a damaged store takes its
// log files aside with it, and stores made by several processes at once never collide.
#include "engine/platform/store/prefs.h"
#include "engine/platform/store/sync_counting_vfs.h"

#include "engine/core/log_capture.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// Asks SQLite itself through a second, read-only connection. WAL mode is recorded in the database
// file, so a new connection reports it too. If a step fails, the result stays empty and the
// caller's comparison with "wal" fails.
std::string JournalMode(const std::string& path) {
    sqlite3* db = nullptr;
    std::string mode;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied before the finalize below frees
            // it.
            mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    // SQLite wants the handle closed even after a failed open, so this stands outside the if. The
    // statement is finalized first, because sqlite3_close refuses while one is outstanding.
    sqlite3_close(db);
    return mode;
}

std::vector<std::string> Names(const TempData& temp) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp.root())) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order; sorting keeps failure messages comparable between
    // runs.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PrefsWal, SavesAppendToTheLogWithoutADiskSync) {
    TempData temp;
    const std::string path = temp.File(Prefs::kFileName);
    Prefs prefs(path);
    prefs.SetInt("coins", 0);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(JournalMode(path), "wal");
    // Read after the first save, so syncs spent on creating the store stay out of the difference.
    const int64_t before = SyncCountingVfs::syncs();
    for (int coin = 1; coin <= 200; ++coin) {
        // Each save overwrites one key, so the last value is 200 * 25 = 5000, which the second
        // store must read while prefs is still open.
        prefs.SetString("credit", std::to_string(coin * 25));
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_EQ(SyncCountingVfs::syncs() - before, 0) << "a commit in the log waits for no disk";
    // Another process sees every acknowledged save at once, as a restart after a kill would.
    Prefs other(path);
    EXPECT_EQ(other.GetString("credit"), "5000");
}

TEST(PrefsWal, ClosingCopiesTheLogBackAndSyncsIt) {
    TempData temp;
    const std::string path = temp.File(Prefs::kFileName);
    {
        Prefs prefs(path);
        prefs.SetInt("level", 4);
        ASSERT_TRUE(prefs.Save());
        // Taken after the save, so the difference covers Close() alone.
        const int64_t before = SyncCountingVfs::syncs();
        prefs.Close();
        EXPECT_GT(SyncCountingVfs::syncs(), before) << "the checkpoint at close is what reaches the disk";
    }
    // SQLite removes the log when the last connection closes after a full checkpoint, so the
    // restarted store reads level from the main file.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    Prefs restarted(path);
    EXPECT_EQ(restarted.GetInt("level"), 4);
}

// Each file has its own fill byte and size, so a mixed-up or shortened move shows. 8192 times 'x'
// has no SQLite header and cannot open as a database.
TEST(PrefsWal, ADamagedStoreTakesItsLogAndSharedMemoryAside) {
    TempData temp;
    const std::string path = temp.File(Prefs::kFileName);
    WriteFile(path, std::string(8192, 'x'));
    WriteFile(path + "-wal", std::string(4096, 'w'));
    WriteFile(path + "-shm", std::string(32768, 's'));
    LogCapture log;
    Prefs prefs(path);
    EXPECT_EQ(prefs.report().state, StoreState::Damaged);
    const std::string aside = prefs.report().movedTo;
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(ReadFile(aside) == std::string(8192, 'x'));
    // SQLite finds a log by the database's name plus a suffix, so the moved files must follow the
    // new name, not the old one.
    EXPECT_TRUE(ReadFile(aside + "-wal") == std::string(4096, 'w')) << ::testing::PrintToString(Names(temp));
    EXPECT_TRUE(ReadFile(aside + "-shm") == std::string(32768, 's'));
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Prefs(path).GetInt("a"), 1) << "the fresh store got no stranger's log";
}

TEST(PrefsWal, LeftoversOfADeadCreatorAreClearedAndALiveOnesKept) {
    TempData temp;
    const std::string path = temp.File(Prefs::kFileName);
    // No process has a pid this high (the kernel's limit is 2^22).
    const std::string dead = path + ".new-999999999-a1b2c3";
    // The parent process is alive for the whole test and is not the process opening the store, so
    // its file must count as another creator's work in progress.
    const std::string live = path + ".new-" + std::to_string(getppid()) + "-d4e5f6";
    WriteFile(dead, "half made");
    WriteFile(live, "being made");
    Prefs prefs(path);
    // The report tells what the open found, hasFile() what exists afterwards: temporary files
    // beside the path do not count as a store, and a fresh one is made.
    EXPECT_EQ(prefs.report().state, StoreState::Missing);
    EXPECT_TRUE(prefs.hasFile());
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_EQ(ReadFile(live), "being made");
}

TEST(PrefsWal, SixProcessesMakingOneFreshStoreAllGetIt) {
    TempData temp;
    const std::string path = temp.File(Prefs::kFileName);
    std::vector<pid_t> children;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // fork copies stdio buffers; emptied here so no child holds the parent's pending output.
    fflush(nullptr);
    for (int i = 0; i < 6; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With its own write end closed, a child gets end of file instead of waiting forever
            // if the parent goes away without writing. It then leaves with status 3.
            close(ready[1]);
            char go = 0;
            if (read(ready[0], &go, 1) != 1) _exit(3);  // all start together
            LogCapture log;
            Prefs prefs(path);
            const bool opened = prefs.hasFile() && log.lines().empty();
            // The parent sees only the exit status: say why this copy failed.
            for (const auto& line : log.lines()) fprintf(stderr, "copy %d: %s\n", i, std::string(line).c_str());
            if (!prefs.hasFile()) fprintf(stderr, "copy %d: no store\n", i);
            // _exit runs no destructors or exit handlers, so the child leaves the parent's temp
            // and the test framework's state alone. Its own Prefs is not destroyed either.
            _exit(opened ? 0 : 1);
        }
        children.push_back(child);
    }
    close(ready[0]);
    // One byte per child: each reads exactly one, so six bytes release six children.
    for (std::size_t i = 0; i < children.size(); ++i) ASSERT_EQ(write(ready[1], "g", 1), 1);
    close(ready[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy could not open the store: " << status;
    }
    // Looked at only after every child has been waited for, so any ".new" file is a leftover and
    // not a store still being made.
    for (const std::string& name : Names(temp)) {
        EXPECT_EQ(name.find(".new"), std::string::npos) << "a temporary store was left: " << name;
    }
}

// One chain of symbolic links that never reaches a file. The first link must bear the store's own
// name, because the test compares the moved link's target with links.front().
struct LinkLoop {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // name, target
};

class PrefsLinkLoop : public ::testing::TestWithParam<LinkLoop> {};

TEST_P(PrefsLinkLoop, IsSetAsideLikeAnyUnusableStore) {
    TempData temp;
    const std::string path = temp.File(Prefs::kFileName);
    // A link may be made before its target exists, so the loop can be built one link at a time.
    // The targets are relative and resolve inside the temporary directory.
    for (const auto& [name, target] : GetParam().links) std::filesystem::create_symlink(target, temp.File(name));
    LogCapture log;
    Prefs prefs(path);
    EXPECT_EQ(prefs.report().state, StoreState::Damaged);
    EXPECT_EQ(log.Count("leads back to itself"), 1) << (log.lines().empty() ? "" : log.lines()[0]);
    const std::string aside = prefs.report().movedTo;
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(aside)) << "the link itself is kept";
    // read_symlink does not follow the link: for "pair" the moved link must still say "other.db".
    EXPECT_EQ(std::filesystem::read_symlink(aside).string(), GetParam().links.front().second);
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Prefs(path).GetInt("a"), 1);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Loops, PrefsLinkLoop,
                         ::testing::Values(LinkLoop{"self", {{"prefs.db", "prefs.db"}}},
                                           LinkLoop{"pair", {{"prefs.db", "other.db"}, {"other.db", "prefs.db"}}}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace brakmoor

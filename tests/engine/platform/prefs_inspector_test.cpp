// The save inspector, run as the built executable on real store files.
#include "engine/platform/store/prefs.h"

#include "engine/core/log_capture.h"
#include "tests/engine/platform/env_scope.h"
#include "tests/engine/platform/run_sql.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. Handing it to the child passes on the environment
// as it is at the moment of the call.
extern char** environ;

namespace brakmoor {
namespace {

// An exit code of -1 means that the tool did not start or was ended by a signal.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Nothing creates the data directory up front, so a test that needs it to exist before the tool
// runs makes it itself. The paths build on each other, so the members must keep this order.
class PrefsInspector : public ::testing::Test {
protected:
    TempData temp;
    std::string dataDir = temp.File("data");
    std::string store = dataDir + "/" + Prefs::kFileName;

    // Runs the tool to its end and collects what it printed. The data directory is put in front of
    // the arguments and then the executable in front of that, which gives: tool, --data-dir,
    // directory, command.
    ToolRun Run(std::vector<std::string> arguments, bool withDataDir = true) {
        if (withDataDir) arguments.insert(arguments.begin(), {"--data-dir", dataDir});
        arguments.insert(arguments.begin(), BRAKMOOR_PREFS_TOOL);
        std::vector<char*> argv;
        // These pointers lead into the argument strings, so the vector must not change from here
        // until the child has been started.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const std::string outPath = temp.File("stdout"), errPath = temp.File("stderr");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Files rather than pipes: the child can print any amount without blocking while the
        // parent waits for it. They lie outside the data directory, so snapshots of that folder do
        // not see them.
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        ToolRun run;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            // The exit status is meaningful only after a normal exit.
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        run.out = ReadFile(outPath);
        run.err = ReadFile(errPath);
        return run;
    }

    void ExpectOneLineFailure(const ToolRun& run, const std::string& part) {
        EXPECT_EQ(run.exitCode, 1);
        // Counting newlines also catches a message that is followed by a second line or lacks its
        // line end.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
    }
};

TEST_F(PrefsInspector, SetListAndGetSeeWhatTheGameSees) {
    // The keys are not set in alphabetical order, while the listing below is expected sorted by
    // key.
    EXPECT_EQ(Run({"set", "b.level", "12", "--int"}).exitCode, 0);
    EXPECT_EQ(Run({"set", "a.health", "0.25", "--float"}).exitCode, 0);
    EXPECT_EQ(Run({"--text", "set", "c.name", "tab\there"}).exitCode, 0) << "options may come first";
    EXPECT_EQ(Run({"set", "d.neg", "-7", "--int"}).exitCode, 0) << "a negative number is a value, not an option";

    const ToolRun list = Run({"list"});
    EXPECT_EQ(list.exitCode, 0);
    // The tab inside the value is printed as a backslash and a t, so a real tab still separates
    // the columns.
    EXPECT_EQ(list.out, "a.health\tfloat\t0.25\nb.level\tint\t12\nc.name\ttext\ttab\\there\nd.neg\tint\t-7\n");
    EXPECT_EQ(Run({"get", "b.level"}).out, "12\n");

    // The same file opened through the class the game uses: both sides must agree on types and
    // values, in both directions.
    Prefs game(store);
    EXPECT_EQ(game.GetInt("b.level"), 12);
    EXPECT_EQ(game.GetFloat("a.health"), 0.25f);
    EXPECT_EQ(game.GetString("c.name"), "tab\there");
    game.SetString("e.fromGame", "yes");
    ASSERT_TRUE(game.Save());
    game.Close();
    EXPECT_EQ(Run({"get", "e.fromGame"}).out, "yes\n");
}

TEST_F(PrefsInspector, DeleteAndDeleteAllSave) {
    Run({"set", "a", "1", "--int"});
    Run({"set", "b", "2", "--int"});
    EXPECT_EQ(Run({"delete", "a"}).exitCode, 0);
    EXPECT_EQ(Run({"list"}).out, "b\tint\t2\n");
    // Deleting a key that is already gone is an error, unlike delete-all, which simply leaves an
    // empty store.
    ExpectOneLineFailure(Run({"delete", "a"}), "no key 'a'");
    EXPECT_EQ(Run({"delete-all"}).exitCode, 0);
    EXPECT_EQ(Run({"list"}).out, "");
    EXPECT_EQ(Prefs(store).keyCount(), 0u);
}

// The message part only has to occur somewhere in the single error line.
struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* messagePart;
};

// The fixture already derives from Test, so the parameter comes in through the separate interface.
class PrefsInspectorUsage : public PrefsInspector, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(PrefsInspectorUsage, FailsWithOneLine) {
    ExpectOneLineFailure(Run(GetParam().arguments), GetParam().messagePart);
    // The store did not exist before the command, so its mere presence would show a write.
    EXPECT_FALSE(std::filesystem::exists(store)) << "a refused command changes nothing";
}

// The numeric cases sit just past the limits: 2147483648 is one more than the largest 32-bit
// integer, and 1e39 fits a double but exceeds the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, PrefsInspectorUsage,
    ::testing::Values(UsageCase{"no_command", {}, "no command"}, UsageCase{"unknown", {"show"}, "unknown command show"},
                      UsageCase{"unknown_option", {"list", "--all"}, "unknown option --all"},
                      UsageCase{"set_without_type", {"set", "a", "1"}, "--int, --float or --text"},
                      UsageCase{"set_two_types", {"set", "a", "1", "--int", "--float"}, "only one"},
                      UsageCase{"set_missing_value", {"set", "a", "--int"}, "usage"},
                      UsageCase{"int_with_junk", {"set", "a", "12abc", "--int"}, "not a 32-bit integer"},
                      UsageCase{"int_too_big", {"set", "a", "2147483648", "--int"}, "not a 32-bit integer"},
                      UsageCase{"float_nan", {"set", "a", "nan", "--float"}, "'nan' is not a finite number"},
                      UsageCase{"float_inf", {"set", "a", "inf", "--float"}, "'inf' is not a finite number"},
                      UsageCase{"float_minus_infinity", {"set", "a", "-infinity", "--float"}, "is not a finite number"},
                      UsageCase{"float_too_big", {"set", "a", "1e39", "--float"}, "'1e39' is not a finite number"},
                      UsageCase{"float_words", {"set", "a", "half", "--float"}, "'half' is not a finite number"},
                      UsageCase{"get_without_key", {"get"}, "usage"},
                      UsageCase{"get_missing", {"get", "nothing"}, "no key"},
                      UsageCase{"type_on_list", {"list", "--int"}, "set only"},
                      UsageCase{"list_extra", {"list", "x"}, "usage"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PrefsInspector, HelpDescribesEveryCommand) {
    const ToolRun help = Run({"--help"}, false);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"list", "get KEY", "set KEY VALUE", "--int", "--float", "--text", "delete KEY",
                             "delete-all", "check", "--data-dir", "XDG_DATA_HOME"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
}

TEST_F(PrefsInspector, CheckReportsAMissingAGoodAndADamagedStore) {
    // A missing store is a normal state, as before the first save, so check succeeds.
    const ToolRun missing = Run({"check"});
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_NE(missing.out.find("missing"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(store)) << "check creates nothing";

    Run({"set", "a", "1", "--int"});
    const ToolRun ok = Run({"check"});
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_NE(ok.out.find("ok: "), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("1 key"), std::string::npos) << ok.out;

    WriteFile(store, "not a database at all, but long enough to look like one..........................................");
    // Kept to show that the two reading commands below do not touch the file.
    const std::string damaged = ReadFile(store);
    ExpectOneLineFailure(Run({"check"}), "damaged");
    ExpectOneLineFailure(Run({"list"}), "not a database");
    EXPECT_EQ(ReadFile(store), damaged) << "reading commands leave a damaged store alone";

    // Writing is what moves the damaged file away. The command still succeeds, with the move
    // reported on the error stream, and a later check mentions the file set aside.
    const ToolRun set = Run({"set", "a", "2", "--int"});
    EXPECT_EQ(set.exitCode, 0);
    EXPECT_NE(set.err.find("moved it to"), std::string::npos) << set.err;
    const ToolRun after = Run({"check"});
    EXPECT_EQ(after.exitCode, 0);
    EXPECT_NE(after.out.find("set aside earlier: prefs.db.corrupt-"), std::string::npos) << after.out;
}

TEST_F(PrefsInspector, ASaveThatFailsExitsWithItsCause) {
    // Created beforehand so that the failure comes from writing the store and not from making its
    // folder.
    std::filesystem::create_directories(dataDir);
    // The tool inherits a small file size limit (and the ignored SIGXFSZ), as on a full disk.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // By default this signal ends the process. An ignored signal stays ignored across the start of
    // a new program, so in the tool the oversized write fails with an error it can report.
    const sighandler_t handler = signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, which is what allows raising it again afterwards.
    rlimit none = previous;
    none.rlim_cur = 4096;  // room for the message, not for a store of two pages
    setrlimit(RLIMIT_FSIZE, &none);
    const ToolRun run = Run({"set", "a", "1", "--int"});
    // Restored before any expectation, because the limit also applies to this test process and to
    // whatever it writes next.
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, handler);
    ExpectOneLineFailure(run, "cannot create a store");
}

TEST_F(PrefsInspector, WithoutDataDirItUsesXdgDataHome) {
    ToolRun set;
    {
        EnvScope env;
        // The child receives the changed environment, and with no --data-dir argument the variable
        // decides where the store goes: xdg/brakmoor/prefs.db under the temporary folder.
        env.Set("XDG_DATA_HOME", temp.File("xdg"));
        set = Run({"set", "k", "v", "--text"}, false);
    }
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(Prefs(temp.File("xdg/brakmoor/prefs.db")).GetString("k"), "v");
}

// The store's folder as bytes and times, to show that a command changed nothing there.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    // Maps each file name to its modification time and contents. Rewriting a file with the same
    // bytes changes the time, and a side file that appears or vanishes changes the set of names,
    // so comparing two maps catches all of these.
    std::map<std::string, std::string> files;
    std::error_code error;
    // With an error code, a folder that does not exist gives an empty map instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        struct stat info {};
        // Looks at a link itself and not at its target.
        lstat(entry.path().c_str(), &info);
        files[entry.path().filename().string()] =
            std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + ":" + ReadFile(entry.path());
    }
    return files;
}

// Leaves the store as a kill in the middle of a save would: pages of the new values in the
// file and the old ones in a hot journal beside it.
void LeaveAnInterruptedSave(const std::string& store, const TempData& temp) {
    // The save runs on a copy, and the store then receives the copy's two files as they are in the
    // middle of the transaction.
    const std::string scratch = temp.File("scratch.db");
    WriteFile(scratch, ReadFile(store));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(scratch.c_str(), &db), SQLITE_OK);
    // A one-page cache spills changed pages into the file before the commit; a store of
    // the rollback-journal days is what can be left so.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 1; BEGIN; UPDATE prefs SET value = 'new ' || value WHERE type = 'text';"
                               "UPDATE prefs SET value = -1 WHERE key = 'level';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Both files must be taken while the transaction is open, since the rollback below restores
    // the one and removes the other. SQLite finds a journal by name, so it has to sit beside the
    // store with the same suffix.
    WriteFile(store, ReadFile(scratch));
    WriteFile(store + "-journal", ReadFile(scratch + "-journal"));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_FALSE(ReadFile(store + "-journal").empty());
    // After the rollback the scratch file is back to its old contents, so a difference proves that
    // changed pages had reached the store.
    ASSERT_NE(ReadFile(store), ReadFile(scratch)) << "the store holds half a save";
}

// Starts from a sound store of several pages: 60 texts of 300 bytes are 18,000 bytes, more than a
// one-page cache can hold, so an update of all of them spills into the file.
class PrefsInspectorAfterACrash : public PrefsInspector {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dataDir);
        Prefs game(store);
        game.SetInt("level", 7);
        for (int i = 0; i < 60; ++i) game.SetString("text" + std::to_string(i), std::string(300, 'a'));
        ASSERT_TRUE(game.Save());
    }
};

TEST_F(PrefsInspectorAfterACrash, ReadsTheRolledBackStoreAndLeavesTheFilesAsTheyAre) {
    LeaveAnInterruptedSave(store, temp);
    // Taken after the interruption was staged, so the journal is part of what must stay unchanged.
    const auto before = Snapshot(dataDir);
    const ToolRun check = Run({"check"});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_NE(check.out.find("ok: "), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("the game will roll it back"), std::string::npos) << check.out;
    // The interrupted save had set this key to -1, so 7 shows that the tool reads the state from
    // before it.
    const ToolRun get = Run({"get", "level"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "7\n") << "the value before the interrupted save";
    const ToolRun list = Run({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // The unfinished update put this word in front of every text value.
    EXPECT_EQ(list.out.find("new "), std::string::npos) << "no half-saved value shows";
    EXPECT_EQ(Snapshot(dataDir), before) << "read-only commands change nothing on disk";

    // Opened only after the last snapshot comparison, because here the rollback is carried out on
    // the real files.
    Prefs game(store);
    EXPECT_EQ(game.report().state, StoreState::Ok);
    EXPECT_EQ(game.GetInt("level"), 7);
    EXPECT_EQ(game.GetString("text0"), std::string(300, 'a'));
}

// A state the store can be in, made from the sound store that the fixture has saved.
struct StoreShape {
    const char* name;
    std::function<void(const std::string& store, const TempData& temp)> make;
};
// GoogleTest finds this by its name and argument type and uses it to print the parameter;
// otherwise it would dump the object's raw bytes.
void PrintTo(const StoreShape& shape, std::ostream* os) { *os << shape.name; }

class PrefsInspectorReadOnly : public PrefsInspectorAfterACrash, public ::testing::WithParamInterface<StoreShape> {};

TEST_P(PrefsInspectorReadOnly, ListGetAndCheckChangeNothingOnDisk) {
    GetParam().make(store, temp);
    const auto before = Snapshot(dataDir);
    for (std::vector<std::string> command : {std::vector<std::string>{"list"}, {"get", "level"}, {"check"}}) {
        // The exit code is left unchecked, since on a damaged store these commands are expected to
        // fail. What counts is the disk, compared after each command.
        Run(command);
        EXPECT_EQ(Snapshot(dataDir), before) << command.front();
    }
}

// In WAL mode even a reader normally creates side files next to the database, which the snapshot
// would show as new names.
INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsInspectorReadOnly,
    ::testing::Values(StoreShape{"sound", [](const std::string&, const TempData&) {}},
                      StoreShape{"interrupted_save", LeaveAnInterruptedSave},
                      StoreShape{"wal_mode", [](const std::string& store, const TempData&) { EXPECT_EQ(RunSql(store, "PRAGMA journal_mode = WAL"), ""); }},
                      StoreShape{"damaged", [](const std::string& store, const TempData&) { WriteFile(store, std::string(4096, 'x')); }},
                      StoreShape{"read_only_file", [](const std::string& store, const TempData&) { chmod(store.c_str(), 0400); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PrefsInspectorAfterACrash, RowsThatBreakTheRuleAreFoundByCheckAndSkippedByTheGame) {
    // Switching the checks off for this connection lets in rows the table would refuse: a word and
    // a number beyond 32 bits stored as int, an unknown type, and a word stored as float.
    ASSERT_EQ(RunSql(store, "PRAGMA ignore_check_constraints = ON;"
                            "INSERT INTO prefs VALUES ('bad.word', 'int', 'abc'), ('bad.big', 'int', 99999999999),"
                            "('bad.kind', 'blob', x'00'), ('bad.float', 'float', 'high');"),
              "");
    const ToolRun check = Run({"check"});
    ExpectOneLineFailure(check, "4 value(s) break the store's rules");
    // The keys are reported in sorted order, not in the order they were inserted.
    EXPECT_NE(check.err.find("'bad.big', 'bad.float', 'bad.kind', 'bad.word'"), std::string::npos) << check.err;
    const ToolRun list = Run({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out.find("bad."), std::string::npos) << "a damaged value is not shown as 0: " << list.out;
    EXPECT_NE(list.out.find("level\tint\t7"), std::string::npos);

    {
        // The scope closes the game's store before the tool opens it again. The save inside it
        // shows that bad rows do not stop sound keys from being written.
        LogCapture log;
        Prefs game(store);
        EXPECT_EQ(game.report().state, StoreState::Ok);
        EXPECT_EQ(game.report().damagedRows, 4u);
        EXPECT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
        EXPECT_EQ(log.Count("skipped 4 damaged value(s)"), 1);
        EXPECT_EQ(game.GetInt("level"), 7) << "the rest of the store is kept";
        EXPECT_FALSE(game.HasKey("bad.word"));
        game.SetInt("level", 8);
        ASSERT_TRUE(game.Save());
    }
    // Writing to the key of a damaged row must replace that row and keep the rest, including the
    // level of 8 just saved.
    const ToolRun set = Run({"set", "bad.word", "3", "--int"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.err.find("moved it to"), std::string::npos) << "the store is not set aside: " << set.err;
    EXPECT_EQ(Run({"get", "level"}).out, "8\n");
    EXPECT_EQ(Run({"get", "bad.word"}).out, "3\n") << "a sound value replaces the damaged one";
}

TEST_F(PrefsInspector, ADanglingLinkIsSetAsideLikeAnyFileThatIsNotAStore) {
    std::filesystem::create_directories(dataDir);
    // The link points to a file that does not exist, so following it finds nothing while the link
    // itself is there.
    std::filesystem::create_symlink(dataDir + "/gone.db", store);
    ExpectOneLineFailure(Run({"check"}), "damaged");
    EXPECT_TRUE(std::filesystem::is_symlink(store)) << "check leaves it";
    const ToolRun set = Run({"set", "a", "1", "--int"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_NE(set.err.find("moved it to"), std::string::npos) << set.err;
    EXPECT_EQ(Run({"get", "a"}).out, "1\n");
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        // The status of the link itself is needed: one that followed it would report a missing
        // file.
        keptAside = keptAside || (entry.path().filename().string().starts_with("prefs.db.corrupt-") &&
                                  std::filesystem::is_symlink(entry.symlink_status()));
    }
    EXPECT_TRUE(keptAside) << "the link itself is kept aside";
}

TEST_F(PrefsInspector, ListEscapesNulLikeOtherControlCharacters) {
    std::filesystem::create_directories(dataDir);
    {
        Prefs game(store);
        // The lengths are given because a string built from a plain literal would end at the first
        // NUL, leaving just k and a.
        game.SetString(std::string("k\0ey", 4), std::string("a\0b\nc", 5));
        ASSERT_TRUE(game.Save());
    }
    const ToolRun list = Run({"list"});
    // The NUL comes out as a backslash and a zero, so the output stays plain text with one line
    // per key.
    EXPECT_EQ(list.out, "k\\0ey\ttext\ta\\0b\\nc\n");
    EXPECT_EQ(list.out.find('\0'), std::string::npos);
}

}  // namespace
}  // namespace brakmoor

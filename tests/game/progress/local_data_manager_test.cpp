// Saved progress against the real preference store in a temporary folder, across
// simulated restarts (a new store object on the same file each start).

#include "game/progress/local_data_manager.h"

#include "engine/platform/app.h"
#include "engine/platform/date_time_text.h"
#include "engine/platform/window_placement.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/progress/upgrade_cost.h"
#include "game/ui/comfort_settings.h"
#include "tests/support/game_start.h"
#include "tests/support/temp_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

using testing::MatchesRegex;

// Runs the loading and saving of progress against a store file, the way a player's starts would. A
// test usually seeds the file through its own Prefs, opens a GameStart on the same path, calls
// LoadData, changes something, and then reads the file again through a new store or a second
// start. The inner blocks matter: they close one store before the next opens, and leaving them
// stands for a killed process, so unflushed writes are lost. Settings such as sound and vibration
// live in the process-wide GlobalClass, not in the record.
const std::string kTwentyWorldsFirstOpen =
    "True|False|False|False|False|False|False|False|False|False|False|False|False|False|False|False|False|False|False|"
    "False";

class SavedProgress : public testing::Test {
protected:
    // Each store in a test opens this same file, which is how one start sees what another left.
    std::string path() const { return folder.root() + "/prefs.db"; }
    // Puts the application's identifier before the suffix. Two keys are used without it:
    // "isFirstTime" and "PlayerName".
    std::string Key(const std::string& suffix) const { return App::Global().identifier() + suffix; }

    // A store left by an earlier run of this version, past its first start.
    void SeedCurrentVersion(const std::function<void(Prefs&)>& fill = {}) const {
        // The version and the cleared first-time mark make the load take the store as an existing
        // one. A file with neither counts as a fresh install and is wiped, seeded values included,
        // as the first test shows.
        Prefs seed(path());
        seed.SetString(Key(".appVersion"), App::Global().version());
        seed.SetInt("isFirstTime", 0);
        // Runs after the two marks, so a test can overwrite them. The check is needed because
        // calling an empty std::function throws.
        if (fill) fill(seed);
        ASSERT_TRUE(seed.Save());
    }

    // A member of the fixture, so it outlives the stores that a test body opens inside it.
    TempData folder;
};

TEST_F(SavedProgress, FreshInstallWipesTheStoreAndSavesFirstValues) {
    {
        // Neither the version nor the first-time mark is written, which is what makes this file a
        // fresh install despite its contents.
        Prefs seed(path());
        seed.SetInt("some.other.component", 5);
        seed.SetInt(Key(".PlayerLevel"), 7);
        ASSERT_TRUE(seed.Save());
    }
    {
        GameStart start(path());
        start.LoadData();
        const PlayerData& record = start.record();
        EXPECT_EQ(record.playerCredit, 200);
        EXPECT_EQ(record.playerLevel, 0);
        EXPECT_EQ(record.currWorldIndex, 0);
        EXPECT_EQ(record.worldUnloackArray.size(), 20u);
        EXPECT_TRUE(record.worldUnloackArray[0]);
        // Together with the line above: world 0 is open and the other nineteen are locked.
        EXPECT_EQ(std::count(record.worldUnloackArray.begin(), record.worldUnloackArray.end(), true), 1);
        EXPECT_FLOAT_EQ(record.bossHealth, 1.0f);
        EXPECT_EQ(record.upgradeValues[0], 1);
        // Upgrades are numbered from 1 but stored from index 0, so this is upgrade 5.
        EXPECT_EQ(record.upgradeValues[4], 1);
        EXPECT_EQ(GlobalClass::VibrationLevel, 1);
        EXPECT_EQ(GlobalClass::SoundVoulme, 1);
        EXPECT_EQ(start.game().log().Count("first time saving"), 1);
        EXPECT_FALSE(start.store().HasKey("some.other.component"));
    }
    // Killed without a final save: what the first start flushed is on disk.
    Prefs after(path());
    EXPECT_EQ(after.GetString(Key(".appVersion")), App::Global().version());
    EXPECT_EQ(after.GetString(Key(".unlockedWorld")), kTwentyWorldsFirstOpen);
    EXPECT_TRUE(after.HasKey(Key(".worldId")));
    // The fallback of -1 tells a stored 0 from an absent key. The settings below are read the same
    // way.
    EXPECT_EQ(after.GetInt(Key(".worldId"), -1), 0);
    EXPECT_EQ(after.GetInt(Key(".VibLevel"), -1), 1);
    EXPECT_EQ(after.GetInt(Key(".SoundVol"), -1), 1);
    EXPECT_TRUE(after.HasKey("isFirstTime"));
    // The record has level 0, but the first save does not write it, so the wiped key stays absent.
    EXPECT_FALSE(after.HasKey(Key(".PlayerLevel")));
    EXPECT_FALSE(after.HasKey("some.other.component"));
}

// Resized, moved and F3 pressed during the preloader's wait, before the saved progress is read.
TEST_F(SavedProgress, FreshInstallKeepsTheWindowAndComfortChoicesMadeBeforeTheLoad) {
    const std::string frameTime = ComfortSettings::Key(ComfortSettings::Option::FrameTime);
    {
        GameStart start(path());
        WindowPlacement window;
        window.x = 30;
        window.y = 40;
        window.width = 600;
        window.height = 1066;
        window.Save(start.store());
        start.store().SetInt(frameTime, 1);
        // The counterexample: written in the same session as the window and frame-time choices,
        // yet it must not survive the wipe they survive.
        start.store().SetInt(Key(".PlayerLevel"), 7);
        start.LoadData();
        EXPECT_EQ(start.record().playerLevel, 0) << "progress is still wiped";
    }
    Prefs after(path());
    // The two sizes passed here differ from the saved 600 and 1066, so values taken from them
    // would fail the checks below.
    const WindowPlacement kept = WindowPlacement::Load(after, 540, 960);
    EXPECT_EQ(kept.width, 600);
    EXPECT_EQ(kept.height, 1066);
    EXPECT_EQ(kept.x, 30);
    EXPECT_EQ(kept.y, 40);
    EXPECT_EQ(after.GetInt(frameTime, -1), 1);
    EXPECT_FALSE(after.HasKey(Key(".PlayerLevel")));
    EXPECT_EQ(after.GetString(Key(".appVersion")), App::Global().version());
}

TEST_F(SavedProgress, SecondStartBringsBackEverySavedValue) {
    {
        GameStart start(path());
        start.LoadData();
        LocalDataManager& data = start.data();
        data.SetLevel(5);
        LocalDataManager::SetPlayerCredit(12345);
        data.SaveCredits();
        // Also makes world 2 the current one, which the second start checks through
        // currWorldIndex. World 1 stays locked: unlocking does not open the worlds in between.
        data.UnlockWorld(2);
        data.SetBossHealth(0.25f);
        start.record().SetUpgrade(2, 4);
        start.record().SetUpgrade(5, 3);
        GlobalClass::VibrationLevel = 0;
        data.SaveSounds();
        // A key the progress code does not own. It must still be there after the second start,
        // which shows that the wipe belongs to the first start alone.
        start.store().SetInt("some.other.component", 9);
        ASSERT_TRUE(start.store().Save());
    }
    GameStart start(path());
    start.LoadData();
    const PlayerData& record = start.record();
    EXPECT_EQ(start.game().log().Count("first time saving"), 0);
    EXPECT_EQ(record.playerLevel, 5);
    EXPECT_EQ(record.playerCredit, 12345);
    EXPECT_EQ(record.currWorldIndex, 2);
    ASSERT_EQ(record.worldUnloackArray.size(), 20u);
    EXPECT_TRUE(record.worldUnloackArray[0]);
    EXPECT_TRUE(record.worldUnloackArray[2]);
    EXPECT_FALSE(record.worldUnloackArray[1]);
    EXPECT_FLOAT_EQ(record.bossHealth, 0.25f);
    EXPECT_EQ(record.upgradeValues[0], 1);
    EXPECT_EQ(record.upgradeValues[1], 4);
    EXPECT_EQ(record.upgradeValues[4], 3);
    EXPECT_EQ(GlobalClass::VibrationLevel, 0);
    EXPECT_EQ(GlobalClass::SoundVoulme, 1);
    EXPECT_EQ(start.store().GetInt("some.other.component"), 9);
    // The upgrade levels reach the prices at start-up.
    EXPECT_EQ(GamePlayManager::Instance()->GetUpgrade()->track(2).nextUpgradeCost, 4 * 75);
}

TEST_F(SavedProgress, StartAfterAnUpdateKeepsProgressAndRecordsTheNewVersion) {
    {
        Prefs seed(path());
        // A version other than the running one, with the first-time mark cleared, is what an
        // update looks like. The load must tell it from a fresh install, keep the progress and
        // replace the version.
        seed.SetString(Key(".appVersion"), "0.0.1-old");
        seed.SetInt("isFirstTime", 0);
        seed.SetInt(Key(".PlayerLevel"), 9);
        // The balance is kept as decimal text, unlike the level, because it has 64 bits.
        seed.SetString(Key(".PlayerCredit"), "777");
        seed.SetInt("some.other.component", 3);
        ASSERT_TRUE(seed.Save());
    }
    {
        GameStart start(path());
        start.LoadData();
        EXPECT_EQ(start.record().playerLevel, 9);
        EXPECT_EQ(start.record().playerCredit, 777);
        EXPECT_EQ(start.game().log().Count("first time saving"), 0);
    }
    Prefs after(path());
    EXPECT_EQ(after.GetString(Key(".appVersion")), App::Global().version());
    EXPECT_EQ(after.GetInt(Key(".PlayerLevel")), 9);
    EXPECT_EQ(after.GetInt("some.other.component"), 3);
}

TEST_F(SavedProgress, OnResetGameReturnsCoinsLevelAndWorldOnly) {
    {
        GameStart start(path());
        start.LoadData();
        LocalDataManager& data = start.data();
        data.SetLevel(5);
        LocalDataManager::SetPlayerCredit(10000);
        data.SaveCredits();
        // Moves the current world to 1, so the 0 expected after the reset is a real change. The
        // world itself stays unlocked.
        data.UnlockWorld(1);
        start.record().SetUpgrade(1, 3);
        data.SetBossHealth(0.5f);
        GlobalClass::SoundVoulme = 0;
        data.SaveSounds();

        data.OnResetGame();
        const PlayerData& record = start.record();
        EXPECT_EQ(record.playerLevel, 0);
        EXPECT_EQ(record.playerCredit, 200);
        EXPECT_EQ(record.currWorldIndex, 0);
        EXPECT_EQ(record.upgradeValues[0], 3);
        EXPECT_TRUE(record.worldUnloackArray[1]);
        EXPECT_FLOAT_EQ(record.bossHealth, 0.5f);
        EXPECT_EQ(GlobalClass::SoundVoulme, 0);
        EXPECT_EQ(start.game().log().Count("first time saving"), 1);  // the first start only
        // The second start reads the file, so the state after the reset has to be there before
        // this store closes.
        ASSERT_TRUE(start.store().Save());
    }
    GameStart start(path());
    start.LoadData();
    EXPECT_EQ(start.record().playerLevel, 0);
    EXPECT_EQ(start.record().playerCredit, 200);
    EXPECT_EQ(start.record().currWorldIndex, 0);
    EXPECT_EQ(start.record().upgradeValues[0], 3);
}

TEST_F(SavedProgress, DebugBalanceIgnoresTheStoreUntilTheNextCoinChange) {
    SeedCurrentVersion([&](Prefs& seed) { seed.SetString(Key(".PlayerCredit"), "555"); });
    // Clears the flag when the test ends, also when it ends early. It is declared before the start
    // so that the flag is set while the data loads and outlasts the start.
    struct DebugOn {
        DebugOn() { GlobalClass::isDebug = true; }
        ~DebugOn() { GlobalClass::isDebug = false; }
    } debug;
    GameStart start(path());
    start.LoadData();
    // The debug balance lives in the record alone. The stored 555 stays untouched until
    // SaveCredits writes the record over it.
    EXPECT_EQ(start.record().playerCredit, 20000000);
    EXPECT_EQ(start.store().GetString(Key(".PlayerCredit")), "555");
    start.data().SaveCredits();
    EXPECT_EQ(start.store().GetString(Key(".PlayerCredit")), "20000000");
}

struct ListCase {
    std::string stored;
    std::vector<bool> expected;
    // How many pieces cannot be read. The test asks just whether it is zero, because the load
    // writes a single line for the whole list: "yes|no" has two bad pieces and one line.
    int unreadable;
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << '"' << c.stored << '"'; }

class SavedWorldList : public SavedProgress, public testing::WithParamInterface<ListCase> {};

TEST_P(SavedWorldList, LoadsOneEntryPerPiece) {
    SeedCurrentVersion([&](Prefs& seed) { seed.SetString(Key(".unlockedWorld"), GetParam().stored); });
    GameStart start(path());
    start.LoadData();
    // The list keeps the length it was stored with. Three pieces load as three worlds and are not
    // filled up to twenty.
    EXPECT_EQ(start.record().worldUnloackArray, GetParam().expected);
    EXPECT_EQ(start.game().log().Count("unreadable entries in the stored world list"), GetParam().unreadable ? 1 : 0);
    // The load went on to the end: the game flow got the loaded progress.
    EXPECT_EQ(GamePlayManager::Instance()->GetUpgrade()->track(1).nextUpgradeCost, 100);
}

// Reading as locked means a damaged piece costs the player that one world at most, while its
// neighbours keep their places: in "True||True" the third entry is still open.
INSTANTIATE_TEST_SUITE_P(
    Lists, SavedWorldList,
    testing::Values(ListCase{"True|False|False", {true, false, false}, 0},
                    ListCase{" true |FALSE|\tTrue ", {true, false, true}, 0}, ListCase{"True", {true}, 0},
                    ListCase{"False|False|False|False|True", {false, false, false, false, true}, 0},
                    // Unreadable pieces read as locked, with one log line.
                    ListCase{"True|maybe|False", {true, false, false}, 1}, ListCase{"", {false}, 1},
                    ListCase{"yes|no", {false, false}, 2}, ListCase{"True||True", {true, false, true}, 1},
                    ListCase{"1|0", {false, false}, 2}));

// A stored text, the balance it must load as, and whether the load has to report it.
struct CreditCase {
    std::string stored;
    int64_t expected;
    bool corrupt;
};

void PrintTo(const CreditCase& c, std::ostream* out) { *out << '"' << c.stored << '"'; }

class SavedBalance : public SavedProgress, public testing::WithParamInterface<CreditCase> {};

TEST_P(SavedBalance, ParsesDecimalTextOrFallsBackToTheFirstBalance) {
    SeedCurrentVersion([&](Prefs& seed) { seed.SetString(Key(".PlayerCredit"), GetParam().stored); });
    GameStart start(path());
    start.LoadData();
    EXPECT_EQ(start.record().playerCredit, GetParam().expected);
    EXPECT_EQ(start.game().log().Count("is not a whole number"), GetParam().corrupt ? 1 : 0);
    // Upgrade 1 at its first level costs 100. Reading that price here proves that a damaged
    // balance did not stop the rest of the load.
    EXPECT_EQ(GamePlayManager::Instance()->GetUpgrade()->track(1).nextUpgradeCost, 100);
}

// Outer spaces and one leading sign are accepted, and both ends of the 64-bit range load exactly.
// One more than the maximum, 9223372036854775808, must not wrap or clamp: it falls back to 200
// like any other bad text. So do a number with a tail ("12abc"), an exponent, a hexadecimal prefix
// and a space between digits, none of which may load as their leading digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, SavedBalance,
    testing::Values(CreditCase{"0", 0, false}, CreditCase{"-5000", -5000, false}, CreditCase{" 42 ", 42, false},
                    CreditCase{"+7", 7, false},
                    CreditCase{"9223372036854775807", std::numeric_limits<int64_t>::max(), false},
                    CreditCase{"-9223372036854775808", std::numeric_limits<int64_t>::min(), false},
                    CreditCase{"12abc", 200, true}, CreditCase{"", 200, true}, CreditCase{" ", 200, true},
                    CreditCase{"1e5", 200, true}, CreditCase{"--5", 200, true}, CreditCase{"+-5", 200, true},
                    CreditCase{"9223372036854775808", 200, true}, CreditCase{"0x10", 200, true},
                    CreditCase{"12 34", 200, true}));

// One integer below its allowed range, stored under the key with this suffix, and the log text it
// must cause.
struct BadNumberCase {
    std::string suffix;
    int stored;
    std::string logged;
};

void PrintTo(const BadNumberCase& c, std::ostream* out) { *out << c.suffix << "=" << c.stored; }

class SavedOutOfRange : public SavedProgress, public testing::WithParamInterface<BadNumberCase> {};

TEST_P(SavedOutOfRange, LoadsAsTheDefaultWithOneLine) {
    SeedCurrentVersion([&](Prefs& seed) { seed.SetInt(Key(GetParam().suffix), GetParam().stored); });
    GameStart start(path());
    start.LoadData();
    const PlayerData& record = start.record();
    // The three defaults are checked in all cases. The two values that were not seeded load as
    // their defaults anyway, so one body serves any suffix.
    EXPECT_EQ(record.playerLevel, 0);
    EXPECT_EQ(record.currWorldIndex, 0);
    EXPECT_EQ(record.upgradeValues[2], 1);
    EXPECT_EQ(start.game().log().Count(GetParam().logged), 1);
}

// The lower limits differ: level and world start at 0, but an upgrade starts at 1, so a stored 0
// is already out of range for upgrade 3.
INSTANTIATE_TEST_SUITE_P(Values, SavedOutOfRange,
                         testing::Values(BadNumberCase{".PlayerLevel", -3, "stored level -3 is below 0"},
                                         BadNumberCase{".worldId", -1, "stored world -1 is below 0"},
                                         BadNumberCase{".upgrade3", 0, "stored level 0 of upgrade 3"},
                                         BadNumberCase{".upgrade3", -8, "stored level -8 of upgrade 3"}));

// Past the top: a world index past the shipped worlds (4 would be the showcase) and a
// level past the most the track can lay.
struct PastTheTopCase {
    std::string suffix;
    int stored;
    // Expected after the load. The value that the case does not seed is 0.
    int32_t level, world;
    std::string logged;  // empty: nothing is logged
};

void PrintTo(const PastTheTopCase& c, std::ostream* out) { *out << c.suffix << "=" << c.stored; }

class SavedPastTheTop : public SavedProgress, public testing::WithParamInterface<PastTheTopCase> {};

TEST_P(SavedPastTheTop, LoadsWithinRangeWithOneLineAndKeepsTheUnlockedWorlds) {
    const PastTheTopCase& value = GetParam();
    SeedCurrentVersion([&](Prefs& seed) {
        seed.SetInt(Key(value.suffix), value.stored);
        // Four entries with world 2 locked, a pattern unlike the default list, so correcting the
        // level or the world must leave it alone to pass.
        seed.SetString(Key(".unlockedWorld"), "True|True|False|True");
    });
    GameStart start(path());
    start.LoadData();
    EXPECT_EQ(LocalDataManager::ShippedWorldCount(), 4);
    EXPECT_EQ(start.record().playerLevel, value.level);
    EXPECT_EQ(start.record().currWorldIndex, value.world);
    EXPECT_EQ(start.record().worldUnloackArray, (std::vector<bool>{true, true, false, true}));
    // Counts the manager's complaints about stored values of any kind, so a second complaint would
    // fail here. The check below then ties the one line to the right value.
    EXPECT_EQ(start.game().log().Count("LocalDataManager: stored"), value.logged.empty() ? 0 : 1);
    if (!value.logged.empty()) {
        EXPECT_EQ(start.game().log().Count(value.logged), 1);
    }
}

// The largest 32-bit value, where adding one would overflow.
constexpr int kTopInt = std::numeric_limits<int32_t>::max();

// The two limits are handled differently. A level is cut to the top, so 3001 loads as 3000, while
// a world past the last index, 3, goes back to world 0 and not to the nearest one. The values
// exactly on the limit, 3 and 3000, load without a log line.
INSTANTIATE_TEST_SUITE_P(
    Values, SavedPastTheTop,
    testing::Values(PastTheTopCase{".worldId", 3, 0, 3, ""},
                    PastTheTopCase{".worldId", 4, 0, 0, "stored world 4 is not one of the 4 worlds"},
                    PastTheTopCase{".worldId", 9, 0, 0, "stored world 9 is not one of the 4 worlds"},
                    PastTheTopCase{".worldId", kTopInt, 0, 0, "stored world 2147483647 is not one of"},
                    PastTheTopCase{".PlayerLevel", 3000, 3000, 0, ""},
                    PastTheTopCase{".PlayerLevel", 3001, 3000, 0, "stored level 3001 is above the last one, 3000"},
                    PastTheTopCase{".PlayerLevel", kTopInt, 3000, 0, "stored level 2147483647 is above"}));

TEST_F(SavedProgress, ALevelWonAtTheTopStaysThere) {
    SeedCurrentVersion([&](Prefs& seed) { seed.SetInt(Key(".PlayerLevel"), LocalDataManager::kMaxPlayerLevel); });
    GameStart start(path());
    start.LoadData();
    // SetLevel has to apply the same limit as the load, both to the record and to the store, or
    // the next start would complain about a level the game itself had saved.
    start.data().SetLevel(GamePlayManager::CurrentLevel());
    EXPECT_EQ(start.record().playerLevel, LocalDataManager::kMaxPlayerLevel);
    EXPECT_EQ(start.store().GetInt(Key(".PlayerLevel")), LocalDataManager::kMaxPlayerLevel);
    start.data().SetLevel(kTopInt);
    EXPECT_EQ(start.record().playerLevel, LocalDataManager::kMaxPlayerLevel);
}

TEST_F(SavedProgress, ABossShareOutsideZeroToOneStartsAFreshBoss) {
    // The share is a fraction of the boss's full health, so 7.5 cannot be meant. It loads as 1, an
    // unhurt boss.
    SeedCurrentVersion([&](Prefs& seed) { seed.SetFloat(Key(".bossHealth"), 7.5f); });
    GameStart start(path());
    start.LoadData();
    EXPECT_FLOAT_EQ(start.record().bossHealth, 1.0f);
    EXPECT_TRUE(start.game().log().Contains("stored boss share"));
}

TEST_F(SavedProgress, UnlockingPastAShortStoredListGrowsIt) {
    SeedCurrentVersion([&](Prefs& seed) { seed.SetString(Key(".unlockedWorld"), "True|False|False"); });
    GameStart start(path());
    start.LoadData();
    start.data().UnlockWorld(5);
    // Index 5 needs six entries. The list grows from three, and the new places before the unlocked
    // one, 3 and 4, are filled as locked.
    EXPECT_EQ(start.record().worldUnloackArray, (std::vector<bool>{true, false, false, false, false, true}));
    EXPECT_EQ(start.record().currWorldIndex, 5);
    EXPECT_EQ(start.store().GetString(Key(".unlockedWorld")), "True|False|False|False|False|True");
    EXPECT_EQ(start.store().GetInt(Key(".worldId")), 5);
}

TEST_F(SavedProgress, ANegativeWorldIsNotUnlocked) {
    SeedCurrentVersion();
    GameStart start(path());
    start.LoadData();
    const std::vector<bool> before = start.record().worldUnloackArray;
    start.data().UnlockWorld(-1);
    // kMaxWorlds is the first index too high, as -1 is the first too low. Both calls must leave
    // the list as it was and log one line apiece, without growing the list first.
    start.data().UnlockWorld(LocalDataManager::kMaxWorlds);
    EXPECT_EQ(start.record().worldUnloackArray, before);
    EXPECT_EQ(start.game().log().Count("cannot unlock world"), 2);
}

TEST_F(SavedProgress, OnlyFlushedWritesSurviveAKill) {
    {
        GameStart start(path());
        start.LoadData();
        start.data().SetPlayerName("Ada");            // not flushed
        start.data().SetPlatType(2);                // not flushed
        start.data().SetLevel(3);                   // flushed, and the two above with it
        start.data().SetPlayerName("Grace");        // not flushed: lost
    }
    Prefs after(path());
    EXPECT_EQ(after.GetInt(Key(".PlayerLevel")), 3);
    // The first name reached the disk because SetLevel flushes the whole store, not just its own
    // key. The later name was set after that flush and went with the process.
    EXPECT_EQ(after.GetString("PlayerName"), "Ada");
    EXPECT_EQ(after.GetInt(Key(".platType")), 2);
}

// One operation that must flush by itself, and the key and text that prove it did.
struct FlushCase {
    const char* name;
    // Takes the running start because some changes go through the manager and others through the
    // record.
    std::function<void(GameStart&)> change;
    std::string suffix;
    std::string storedText;  // the key's value after the change, as text
};

void PrintTo(const FlushCase& c, std::ostream* out) { *out << c.name; }

// Gives a stored value as text whatever its type, so one comparison serves integers, floats and
// strings. An absent key has no type, falls through to the last line and gives "<absent>", which
// matches none of the expected texts.
std::string StoredText(const Prefs& prefs, const std::string& key) {
    const std::optional<PrefType> type = prefs.TypeOf(key);
    if (type == PrefType::Int) return std::to_string(prefs.GetInt(key));
    // Writes six decimals, so 0.5 becomes "0.500000". The boss case builds its expected text with
    // the same function.
    if (type == PrefType::Float) return std::to_string(prefs.GetFloat(key));
    return prefs.GetString(key, "<absent>");
}

class SavedAtOnce : public SavedProgress, public testing::WithParamInterface<FlushCase> {};

TEST_P(SavedAtOnce, IsOnDiskWhenTheProcessIsKilledRightAfter) {
    SeedCurrentVersion();
    {
        GameStart start(path());
        start.LoadData();
        // Nothing calls Save afterwards. The block ends, and the new store sees just what the
        // change flushed on its own.
        GetParam().change(start);
    }
    Prefs after(path());
    EXPECT_EQ(StoredText(after, Key(GetParam().suffix)), GetParam().storedText);
}

// In the UnlockWorld case the seeded store has no world list, so the load starts from twenty
// locked worlds. That is why entry 0 is False here: a fresh install opens world 0, an existing
// store without the key does not.
INSTANTIATE_TEST_SUITE_P(
    Operations, SavedAtOnce,
    testing::Values(FlushCase{"SetLevel", [](GameStart& s) { s.data().SetLevel(4); }, ".PlayerLevel", "4"},
                    FlushCase{"SaveCredits",
                              [](GameStart& s) {
                                  // Changes the balance in the record, and the SaveCredits call
                                  // that follows is what puts it on disk.
                                  LocalDataManager::SetPlayerCredit(-12);
                                  s.data().SaveCredits();
                              },
                              ".PlayerCredit", "-12"},
                    FlushCase{"SetBossHealth", [](GameStart& s) { s.data().SetBossHealth(0.5f); }, ".bossHealth",
                              std::to_string(0.5f)},
                    FlushCase{"SetWorld", [](GameStart& s) { s.data().SetWorld(3); }, ".worldId", "3"},
                    FlushCase{"UnlockWorld", [](GameStart& s) { s.data().UnlockWorld(1); }, ".unlockedWorld",
                              "False|True|False|False|False|False|False|False|False|False|False|False|False|False|"
                              "False|False|False|False|False|False"},
                    FlushCase{"SetUpgrade3", [](GameStart& s) { s.record().SetUpgrade(3, 6); }, ".upgrade3", "6"},
                    FlushCase{"SaveSounds",
                              [](GameStart& s) {
                                  GlobalClass::SoundVoulme = 0;
                                  s.data().SaveSounds();
                              },
                              ".SoundVol", "0"}));

struct NameCase {
    // Without a value the key is not seeded at all, which is a different case from a stored empty
    // text.
    std::optional<std::string> stored;
    std::string expectedPattern;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << (c.stored ? '"' + *c.stored + '"' : std::string("absent")); }

class SavedPlayerName : public SavedProgress, public testing::WithParamInterface<NameCase> {};

TEST_P(SavedPlayerName, IsTheStoredNameOrARandomOne) {
    SeedCurrentVersion([&](Prefs& seed) {
        if (GetParam().stored) seed.SetString("PlayerName", *GetParam().stored);
    });
    GameStart start(path());
    start.LoadData();
    // The pattern has to match the whole name, so "  two  " shows that a usable name keeps its
    // spaces. A blank or empty one is replaced by "player" and a number of one or two digits.
    EXPECT_THAT(GlobalClass::PlayerName, MatchesRegex(GetParam().expectedPattern));
    // A made-up name is not stored.
    EXPECT_EQ(start.store().HasKey("PlayerName"), GetParam().stored.has_value());
}

INSTANTIATE_TEST_SUITE_P(Names, SavedPlayerName,
                         testing::Values(NameCase{"Alice", "Alice"}, NameCase{std::nullopt, "player [0-9][0-9]?"},
                                         NameCase{" ", "player [0-9][0-9]?"}, NameCase{"", "player [0-9][0-9]?"},
                                         NameCase{"  two  ", "  two  "}));

struct GapCase {
    // A negative number puts the pause in the future, as after the clock was set back.
    std::optional<long> secondsAgo;  // none: an unparsable text
    // The minutes part of the gap, not its total: 3 h 7 min 20 s gives 7, not 187. The sign is
    // dropped, so a pause 5 min 20 s ahead gives 5, and a text that cannot be parsed gives 0.
    int minutes;
};

void PrintTo(const GapCase& c, std::ostream* out) { *out << (c.secondsAgo ? std::to_string(*c.secondsAgo) + " s" : std::string("unparsable")); }

class ResumeGap : public SavedProgress, public testing::WithParamInterface<GapCase> {};

TEST_P(ResumeGap, LogsTheMinutesPart) {
    SeedCurrentVersion();
    GameStart start(path());
    start.LoadData();
    const std::time_t now = std::time(nullptr);
    const std::string pausedAt =
        GetParam().secondsAgo ? DateTimeText::Format(now - *GetParam().secondsAgo) : std::string("last tuesday");
    // Written after the load and straight into the live store, so the resume below finds this time
    // and not one recorded by a real pause.
    start.store().SetString(Key(".PauseTime"), pausedAt);
    // False means the application resumes, which is when the gap is worked out and logged.
    start.game().engine().NotifyApplicationPause(false);
    EXPECT_TRUE(start.game().log().Contains("totalRemainTime " + std::to_string(GetParam().minutes)))
        << testing::PrintToString(start.game().log().lines());
}

// Seconds are a few short of each minute mark so the test does not race the clock.
INSTANTIATE_TEST_SUITE_P(Gaps, ResumeGap,
                         testing::Values(GapCase{0, 0}, GapCase{50, 0}, GapCase{125, 2},
                                         GapCase{3 * 3600 + 7 * 60 + 20, 7}, GapCase{-(5 * 60 + 20), 5},
                                         GapCase{std::nullopt, 0}));

TEST_F(SavedProgress, PauseAndQuitRecordTheTime) {
    SeedCurrentVersion();
    GameStart start(path());
    start.LoadData();
    EXPECT_FALSE(start.store().HasKey(Key(".PauseTime")));
    start.game().engine().NotifyApplicationPause(true);
    const auto paused = DateTimeText::Parse(start.store().GetString(Key(".PauseTime")));
    ASSERT_TRUE(paused.has_value());
    // Two seconds of slack, because the clock can tick between the recording and this check.
    EXPECT_LE(std::abs(static_cast<long>(*paused - std::time(nullptr))), 2);
    // Removed so that the time found below can come from the quit alone and not from the pause
    // before it.
    start.store().DeleteKey(Key(".PauseTime"));
    start.game().engine().NotifyApplicationQuit();
    EXPECT_TRUE(DateTimeText::Parse(start.store().GetString(Key(".PauseTime"))).has_value());
}

TEST_F(SavedProgress, TrackTypeIsZeroUntilTheTrackGeneratorWritesOne) {
    SeedCurrentVersion();
    {
        GameStart start(path());
        start.LoadData();
        EXPECT_EQ(start.data().GetPlatType(), 0);
        start.data().SetPlatType(2);
        EXPECT_EQ(start.data().GetPlatType(), 2);
        EXPECT_EQ(start.store().GetInt(Key(".platType")), 2);
        // SetPlatType does not flush by itself, so without this the second start would read 0
        // again.
        ASSERT_TRUE(start.store().Save());
    }
    GameStart start(path());
    start.LoadData();
    EXPECT_EQ(start.data().GetPlatType(), 2);
}

TEST(SavedProgressAccessors, GiveNewRecordValuesWithoutAManager) {
    { GameHarness game({.scene = "startup"}); }
    // The game in the block above has ended, so no manager is left. The static accessors must then
    // answer with the values of a new record instead of reaching through a null pointer.
    EXPECT_EQ(LocalDataManager::GetPlayerData(), nullptr);
    EXPECT_EQ(LocalDataManager::PlayerLevel(), 0);
    EXPECT_EQ(LocalDataManager::GetCurrWorld(), 0);
    EXPECT_EQ(LocalDataManager::PlayerCredit(), 0);
    EXPECT_TRUE(LocalDataManager::UnlockedWorld().empty());
    LocalDataManager::SetPlayerCredit(5);  // nowhere to go; must not crash
}

}  // namespace
}  // namespace brakmoor

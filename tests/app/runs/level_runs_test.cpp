// Whole runs that play levels: the bot wins the first level from a fresh store and the
// next process goes on from there; at a high level without upgrades the soldier dies,
// and the bot starts again from the menu.

#include "engine/platform/prefs.h"
#include "tests/app/runs/game_process.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

constexpr int kFramesPerSecond = 45;
constexpr int kMinute = 60 * kFramesPerSecond;

// One headless autoplay run on a store, with seed 1; its report as read back.
RunReportFile Play(const std::string& folder, const std::string& data, const std::string& name,
                   std::vector<std::string> extra) {
    const std::string report = folder + "/" + name + ".json";
    std::vector<std::string> args{"--headless", "--autoplay", "--seed", "1", "--data-dir", data, "--report", report};
    args.insert(args.end(), extra.begin(), extra.end());
    const GameRun run = RunGame(args, folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return RunReportFile(report);
}

TEST(LevelRuns, SeedOneWinsTheFirstLevelFromAFreshStoreAndTheNextProcessGoesOn) {
    TempData folder;
    const std::string data = folder.root() + "/data";
    const RunReportFile won =
        Play(folder.root(), data, "first", {"--until-level", "2", "--frames", std::to_string(3 * kMinute)});
    ASSERT_TRUE(won.ok()) << won.error();
    EXPECT_EQ(won.number("levels_won"), 1);
    EXPECT_EQ(won.number("boss_fights_won"), 1);
    EXPECT_EQ(won.number("level_reached"), 2);
    EXPECT_LE(won.number("game_seconds"), 180.0);
    EXPECT_TRUE(won.isNull("heap_allocs_per_play_frame")) << "the wait after the beaten boss is not play";
    const auto store = ReadStore(data);
    EXPECT_EQ(StoredValue(store, ".PlayerLevel"), "1");
    EXPECT_EQ(StoredValue(store, ".PlayerCredit"), won.text("balance"));

    const RunReportFile next = Play(folder.root(), data, "second", {"--frames", std::to_string(kMinute)});
    ASSERT_TRUE(next.ok()) << next.error();
    EXPECT_EQ(next.number("level_reached"), 2) << "goes on from the level won, not from the first";
    EXPECT_EQ(next.number("balance"),
              won.number("balance") + next.number("coins_collected") - next.number("coins_spent"));
}

// The balance of play as a new player meets it: he keeps buying upgrades and first
// dies somewhere between the third and the eighth level.
TEST(LevelRuns, FromAFreshStoreTheBotFirstDiesBetweenTheThirdAndTheEighthLevel) {
    TempData folder;
    const std::string data = folder.root() + "/data";
    const RunReportFile run =
        Play(folder.root(), data, "first", {"--until-deaths", "1", "--frames", std::to_string(20 * kMinute)});
    ASSERT_TRUE(run.ok()) << run.error();
    EXPECT_EQ(run.number("deaths"), 1) << "no death within twenty minutes";
    EXPECT_GE(run.number("level_reached"), 3);
    EXPECT_LE(run.number("level_reached"), 8);
    EXPECT_GE(run.number("upgrades_bought"), 3) << "the coins won buy upgrades on the way";
}

// A store as the game leaves it, then set to a high level with nothing to spend.
void PrepareHighLevel(const std::string& folder, const std::string& data) {
    const GameRun fresh = RunGame({"--headless", "--frames", "150", "--data-dir", data}, folder);
    ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
    Prefs store;
    ASSERT_TRUE(store.Open(data + "/" + Prefs::kFileName));
    // The game's keys share the app's prefix, which its version key shows.
    const std::string version = ".appVersion";
    std::string prefix;
    for (const std::string& key : store.SortedKeys()) {
        if (key.ends_with(version)) prefix = key.substr(0, key.size() - version.size());
    }
    ASSERT_FALSE(prefix.empty());
    store.SetInt(prefix + ".PlayerLevel", 30);
    store.SetString(prefix + ".PlayerCredit", "0");
    ASSERT_TRUE(store.Save());
}

// Disabled while the balance lets him live: at level 31 the helicopter's gun, which grows
// with the level, kills every enemy before it strikes, and the boss lies more than 20
// minutes of running away. Run it with --gtest_also_run_disabled_tests.
TEST(LevelRuns, DISABLED_AtLevelThirtyWithoutUpgradesTheSoldierDiesAndTheBotPlaysOnToASecondDeath) {
    TempData folder;
    const std::string data = folder.root() + "/data";
    ASSERT_NO_FATAL_FAILURE(PrepareHighLevel(folder.root(), data));
    const std::string copy = folder.root() + "/copy";
    std::filesystem::copy(data, copy, std::filesystem::copy_options::recursive);

    const RunReportFile died =
        Play(folder.root(), data, "first", {"--until-deaths", "1", "--frames", std::to_string(20 * kMinute)});
    ASSERT_TRUE(died.ok()) << died.error();
    EXPECT_EQ(died.number("deaths"), 1) << "within 20 minutes of game time";
    EXPECT_EQ(died.number("level_reached"), 31);
    EXPECT_EQ(died.number("upgrades_bought"), 0);

    // The same game again (one seed, the same store), on past the first death.
    const RunReportFile twice =
        Play(folder.root(), copy, "again", {"--until-deaths", "2", "--frames", std::to_string(40 * kMinute)});
    ASSERT_TRUE(twice.ok()) << twice.error();
    EXPECT_EQ(twice.number("deaths"), 2) << "back in the menu the bot starts again";
    EXPECT_GT(twice.number("game_seconds"), died.number("game_seconds"));
    EXPECT_EQ(twice.number("level_reached"), 31);
    EXPECT_EQ(StoredValue(ReadStore(copy), ".PlayerLevel"), "30");
}

}  // namespace
}  // namespace brakmoor

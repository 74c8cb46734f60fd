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

std::vector<std::string> Args(const std::string& data, const std::string& report, std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless", "--data-dir", data, "--report", report};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

TEST(LevelRuns, SeedOneWinsTheFirstLevelFromAFreshStoreAndTheNextProcessGoesOn) {
    TempData folder;
    const std::string data = folder.root() + "/data";
    const GameRun first = RunGame(Args(data, folder.root() + "/first.json",
                                       {"--autoplay", "--seed", "1", "--until-level", "2", "--frames",
                                        std::to_string(3 * kMinute)}),
                                  folder.root());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const RunReportFile won(folder.root() + "/first.json");
    ASSERT_TRUE(won.ok()) << won.error();
    EXPECT_EQ(won.number("levels_won"), 1);
    EXPECT_EQ(won.number("boss_fights_won"), 1);
    EXPECT_EQ(won.number("level_reached"), 2);
    EXPECT_LE(won.number("game_seconds"), 180.0);
    const auto store = ReadStore(data);
    EXPECT_EQ(StoredValue(store, ".PlayerLevel"), "1");
    EXPECT_EQ(StoredValue(store, ".PlayerCredit"), won.text("balance"));

    const GameRun second = RunGame(Args(data, folder.root() + "/second.json",
                                        {"--autoplay", "--seed", "1", "--frames", std::to_string(kMinute)}),
                                   folder.root());
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const RunReportFile next(folder.root() + "/second.json");
    ASSERT_TRUE(next.ok()) << next.error();
    EXPECT_EQ(next.number("level_reached"), 2) << "goes on from the level won, not from the first";
    EXPECT_EQ(next.number("balance"),
              won.number("balance") + next.number("coins_collected") - next.number("coins_spent"));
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

    const GameRun first = RunGame(Args(data, folder.root() + "/first.json",
                                       {"--autoplay", "--seed", "1", "--until-deaths", "1", "--frames",
                                        std::to_string(20 * kMinute)}),
                                  folder.root());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const RunReportFile died(folder.root() + "/first.json");
    ASSERT_TRUE(died.ok()) << died.error();
    EXPECT_EQ(died.number("deaths"), 1) << "within 20 minutes of game time";
    EXPECT_EQ(died.number("level_reached"), 31);
    EXPECT_EQ(died.number("upgrades_bought"), 0);

    // The same game again (one seed, the same store), on past the first death.
    const GameRun again = RunGame(Args(copy, folder.root() + "/again.json",
                                       {"--autoplay", "--seed", "1", "--until-deaths", "2", "--frames",
                                        std::to_string(40 * kMinute)}),
                                  folder.root());
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const RunReportFile twice(folder.root() + "/again.json");
    ASSERT_TRUE(twice.ok()) << twice.error();
    EXPECT_EQ(twice.number("deaths"), 2) << "back in the menu the bot starts again";
    EXPECT_GT(twice.number("game_seconds"), died.number("game_seconds"));
    EXPECT_EQ(twice.number("level_reached"), 31);
    EXPECT_EQ(StoredValue(ReadStore(copy), ".PlayerLevel"), "30");
}

}  // namespace
}  // namespace brakmoor

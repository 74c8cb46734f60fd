// Whole runs that play levels from a fresh store: the bot wins the first level and the
// next process goes on from there; the first death comes between the third and the
// eighth level. (The high-level run is in high_level_runs_test.cpp, with the slow ones.)

#include "tests/app/runs/level_play.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <string>

namespace brakmoor {
namespace {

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

// With the aim assist the game aims by itself: the bot sends no aiming touch (only its
// taps on buttons) and still wins the first level within three minutes of game time.
TEST(LevelRuns, WithTheAimAssistAndNoAimingTouchTheBotWinsTheFirstLevelWithinThreeMinutes) {
    TempData folder;
    const std::string data = folder.root() + "/data";
    const RunReportFile won = Play(folder.root(), data, "assisted",
                                   {"--aim-assist", "--until-level", "2", "--frames", std::to_string(3 * kMinute)});
    ASSERT_TRUE(won.ok()) << won.error();
    EXPECT_EQ(won.number("levels_won"), 1);
    EXPECT_LE(won.number("game_seconds"), 180.0);
    EXPECT_EQ(StoredValue(ReadStore(data), ".comfort.aimAssist"), "1") << "the switch is on and saved";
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

}  // namespace
}  // namespace brakmoor

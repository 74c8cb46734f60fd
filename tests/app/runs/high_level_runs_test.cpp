// A whole run at a high level without upgrades: the soldier dies, the game goes back to
// the menu, and the bot starts again and plays on to a second death. Long (more than half
// an hour of game time in all), so it runs with the slow tests.

#include "engine/platform/store/prefs.h"
#include "tests/app/runs/level_play.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace brakmoor {
namespace {

// The boss lies more than twenty minutes of running away and the soldier's own weapons
// do nothing at this level, so it is an enemy that reaches him before the helicopter
// finishes it; one blow is more than his hundred hit points.
TEST(LevelRuns, AtLevelThirtyWithoutUpgradesTheSoldierDiesAndTheBotPlaysOnToASecondDeath) {
    TempData folder;
    const std::string data = folder.root() + "/data";
    ASSERT_NO_FATAL_FAILURE(PrepareLevel(folder.root(), data, 30));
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

// Start pressed while a world scene loads: at start-up, when the gameplay screen opens
// with the load still under way, and after a world is picked from the menu. The tap is
// ignored (the start group stays up, nobody runs, the old scene is not played), and
// the first Start once the level is ready runs on the new world.

#include "engine/core/scene_manager.h"
#include "engine/input/scripted_input.h"
#include "game/core/game_play_manager.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/world_selection_screen.h"
#include "tests/support/whole_game.h"
#include "tests/support/input_driver.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <memory>

namespace brakmoor {
namespace {

class StartDuringLoad : public testing::Test {
protected:
    void SetUp() override { game = std::make_unique<WholeGame>(folder.root() + "/prefs.db"); }

    // Start works once the level is up: the soldier turns to the track and runs.
    void ExpectStartRuns() {
        ASSERT_TRUE(game->WaitForInput(game->screen()));
        ASSERT_TRUE(game->TapUi(WholeGame::kStart));
        EXPECT_FALSE(game->Showing(WholeGame::kStartGroup));
        Player* soldier = game->soldier();
        ASSERT_NE(soldier, nullptr);
        EXPECT_TRUE(game->game().StepUntil([&] { return soldier->state == PlayerState::Running; }, 300));
    }

    TempData folder;
    std::unique_ptr<WholeGame> game;
};

TEST_F(StartDuringLoad, AtStartUpTapsBeforeTheLevelIsReadyStartNothing) {
    GamePlayScreen& screen = game->screen();
    ASSERT_TRUE(game->game().StepUntil([&] { return screen.isShown(); }, 200)) << "the hand-over opens the screen";
    GamePlayManager& flow = game->flow();
    int taps = 0;
    while (!flow.IsLevelReady() && taps < 20) {
        ASSERT_TRUE(game->TapUi(WholeGame::kStart));
        ++taps;
        EXPECT_TRUE(game->Showing(WholeGame::kStartGroup)) << "tap " << taps;
    }
    ASSERT_TRUE(flow.IsLevelReady());
    EXPECT_GE(taps, 1);
    EXPECT_EQ(game->game().engine().scenes().activeSceneName(), "world_1");
    ASSERT_NE(game->soldier(), nullptr);
    EXPECT_EQ(game->soldier()->state, PlayerState::MenuIdle);
    ExpectStartRuns();
}

TEST_F(StartDuringLoad, AfterAWorldIsPickedStartWaitsForItsScene) {
    ASSERT_TRUE(game->ReachMenu());
    GamePlayManager& flow = game->flow();
    flow.SetCredit(2600 - LocalDataManager::PlayerCredit());
    ASSERT_TRUE(game->TapUi("GamePlay/Content/StartGroup/Worlds"));
    WorldSelectionScreen* worlds = WorldSelectionScreen::Instance();
    ASSERT_TRUE(game->WaitForInput(*worlds));
    Drag(game->game(), {420, 480}, {120, 480}, 6);  // the next world to the middle
    game->game().Step(60);
    ASSERT_TRUE(game->TapUi("WorldSelection/Content/Strip/Canyon"));
    // Yes buys the world and starts its load; Start is tapped at once, and its click
    // comes a frame before the new scene is in place.
    ASSERT_TRUE(game->TapUi("WorldSelection/Content/Dialog/Box/YesNo/Yes"));
    ASSERT_EQ(LocalDataManager::GetCurrWorld(), 1) << "Yes bought and picked the second world";
    ASSERT_FALSE(flow.IsLevelReady());
    ScriptedInput input;
    input.Press(0, game->PointIn(WholeGame::kStart));
    game->game().Step();
    ASSERT_FALSE(flow.IsLevelReady());
    EXPECT_TRUE(game->screen().isButtonTouchDown) << "Start has the finger";
    input.Release(0);
    game->game().Step();
    EXPECT_FALSE(game->screen().isButtonTouchDown) << "the tap reached the screen";
    EXPECT_TRUE(game->Showing(WholeGame::kStartGroup));

    ASSERT_TRUE(game->game().StepUntil([&] { return flow.IsLevelReady(); }, 30));
    EXPECT_EQ(game->game().engine().scenes().activeSceneName(), "world_2");
    EXPECT_EQ(game->soldier()->state, PlayerState::MenuIdle);
    ExpectStartRuns();
}

}  // namespace
}  // namespace brakmoor

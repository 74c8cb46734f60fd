// The coin balance across processes: every change goes through SetCredit, which shows
// the short number and saves it, so a second start of the game on the same store file
// shows the balance the first one left, with the same buttons usable.

#include "engine/platform/app.h"
#include "engine/ui/button.h"
#include "game/core/game_play_manager.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/upgrade_cost.h"
#include "game/ui/game_play_screen.h"
#include "tests/support/whole_game.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <memory>

namespace brakmoor {
namespace {

TEST(SavedBalance, ASecondStartOnTheSameStoreShowsTheBalanceTheFirstLeft) {
    TempData folder;
    const std::string store = folder.root() + "/prefs.db";
    {
        WholeGame first(store);
        first.store().SetString(first.Key(".appVersion"), App::Global().version());
        first.store().SetInt("isFirstTime", 0);
        first.store().SetString(first.Key(".PlayerCredit"), "1250180");
        ASSERT_TRUE(first.ReachMenu());
        EXPECT_EQ(first.screen().coinsText(), "1.25M");
        // Coins picked up and an upgrade bought: 1250180 + 20 - 200.
        first.flow().SetCredit(20);
        ASSERT_TRUE(first.TapUi(WholeGame::UpgradeButton(1)));  // level 1: 100
        ASSERT_TRUE(first.TapUi(WholeGame::UpgradeButton(1)));  // level 2: 200
        EXPECT_EQ(LocalDataManager::PlayerCredit(), 1249900);
        EXPECT_EQ(first.screen().coinsText(), "1.25M");
        first.flow().SetCredit(-1249800);
        EXPECT_EQ(first.screen().coinsText(), "100");
        EXPECT_FALSE(first.screen().incUpgrade1->enabled()) << "300 is not below 100";
        // The process ends here without a quit: only what was saved reaches the next one.
    }
    WholeGame second(store);
    ASSERT_TRUE(second.ReachMenu());
    EXPECT_EQ(LocalDataManager::PlayerCredit(), 100);
    EXPECT_EQ(second.screen().coinsText(), "100");
    EXPECT_EQ(second.flow().GetUpgrade()->currUpgrade(1), 3);
    EXPECT_FALSE(second.screen().incUpgrade1->enabled());
    EXPECT_TRUE(second.screen().incUpgrade3->enabled()) << "the sword's 50 is below 100";
}

}  // namespace
}  // namespace brakmoor

// The level-over popup, hidden since the scene loaded, shows for the first time without
// taking anything from the heap: its meshes, its draw list's room and the glyph atlases
// of its texts were made when the scene loaded.

#include "engine/core/game_object.h"
#include "game/core/game_play_manager.h"
#include "game/ui/game_play_screen.h"
#include "tests/support/menu_start.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

TEST(PopupAllocations, TheLevelOverPopupsFirstShowAllocatesNothing) {
    TempData data;
    MenuStart start(data.root() + "/prefs.db");
    ASSERT_TRUE(start.ReachLevelReady());
    GamePlayManager* flow = GamePlayManager::Instance();
    GamePlayScreen* screen = GamePlayScreen::Instance();
    ASSERT_TRUE(flow && screen);
    start.game().Step(30);
    ASSERT_FALSE(screen->levelOverPopup->activeInHierarchy());
    const int builds = screen->levelOverCoinsTxt->meshBuildCount();

    AllocationCount count;
    screen->OnLevelOver(2, "+1234");
    start.game().Step(30);
    EXPECT_EQ(count.Stop(), 0);

    EXPECT_TRUE(screen->levelOverPopup->activeInHierarchy());
    EXPECT_EQ(screen->levelOverLevelTxt->text(), "LEVEL 1");
    EXPECT_EQ(screen->levelOverCoinsTxt->text(), "+1234");
    EXPECT_GT(screen->levelOverCoinsTxt->meshBuildCount(), builds) << "the popup was laid out and drawn";
}

}  // namespace
}  // namespace brakmoor

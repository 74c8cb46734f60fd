// World selection through taps: paging the tiles with a swipe, the purchase dialog's
// three answers, and bought worlds kept across a restart.

#include "engine/core/game_object.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/progress/local_data_manager.h"
#include "game/ui/swipe_control.h"
#include "game/ui/world_selection_screen.h"
#include "tests/support/menu_start.h"
#include "tests/support/input_driver.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace brakmoor {
namespace {

constexpr const char* kDialog = "WorldSelection/Content/Dialog";
// Canyon is the tile at index 1, the first one locked in a fresh store, so one swipe brings it to
// the middle.
constexpr const char* kPass = "WorldSelection/Content/Strip/Canyon";

// Holds one game start on a store in a temporary folder. The start sits behind a pointer so that
// Restart can end it and build another on the same file within one test.
class WorldSelection : public testing::Test {
protected:
    void SetUp() override { Start(); }

    void Start() {
        start = std::make_unique<MenuStart>(data.root() + "/prefs.db");
        ASSERT_TRUE(start->RunPreloader());
        // Fetched anew for each start, because the screen of the previous one goes away with its
        // scene.
        screen = WorldSelectionScreen::Instance();
        ASSERT_NE(screen, nullptr);
    }
    void Restart() {
        // The old game must be gone first: make_unique in Start builds the new one before the
        // assignment would destroy the old, and two games would then be alive on one store.
        start.reset();
        Start();
    }
    // The string names the caller, which the screen writes to the log when it is closed; the last
    // test looks for it.
    void Open() {
        screen->InitScreen(std::string("Menu"));
        ASSERT_TRUE(start->WaitForInput(*screen));
    }
    // One page to the left: the next world comes to the middle.
    void SwipeToNext() {
        Drag(start->game(), {420, 480}, {120, 480}, 6);
        start->game().Step(60);
    }
    // Ui finds only active objects, so a hidden element comes back as null and counts as not
    // shown.
    bool Shown(std::string_view path) {
        GameObject* object = start->Ui(path);
        return object && object->activeInHierarchy();
    }
    // Changes the balance in memory and has the data manager save it too. Tests call it before
    // Open, so the screen opens with the new balance.
    void SetCredit(int64_t credit) {
        LocalDataManager::SetPlayerCredit(credit);
        start->data().SaveCredits();
    }
    // The index isn't checked; it must be below the number of tiles, which is four in the shipped
    // scene.
    CarScreenDef& Tile(int index) { return *screen->tiles()[static_cast<size_t>(index)]; }

    TempData data;
    std::unique_ptr<MenuStart> start;
    WorldSelectionScreen* screen = nullptr;
};

TEST_F(WorldSelection, OpeningFramesTheCurrentWorldAndStaysOpen) {
    Open();
    start->game().Step(30);
    EXPECT_TRUE(screen->isShown());
    ASSERT_EQ(screen->tiles().size(), 4u);
    EXPECT_EQ(screen->selectRect->anchoredPosition(), Tile(0).thisRect->anchoredPosition());
    EXPECT_TRUE(Tile(0).isUnlocked);
    EXPECT_FALSE(Tile(1).isUnlocked);
    // A fresh store starts with 200 coins, far below Canyon's price.
    EXPECT_EQ(screen->tCoins->text(), "200");
}

TEST_F(WorldSelection, ASwipePagesTheTilesAndSnaps) {
    Open();
    SwipeToNext();
    EXPECT_EQ(screen->pager->currentValue, 1);
    // currentValue is the page chosen and smoothValue follows it over the frames, so it is
    // compared with a tolerance. At page 1 the strip has moved left by one tile spacing.
    EXPECT_NEAR(screen->pager->smoothValue, 1.0f, 0.01f);
    EXPECT_NEAR(screen->tileStrip->anchoredPosition().x, -screen->tileSpacing, 5.0f);
    EXPECT_FALSE(Shown(kDialog)) << "the finger lifted over a tile, but it was a swipe";
    // From page 1 the three swipes go to 2, then 3, and the third has to stay at 3, the last index
    // of four tiles.
    for (int i = 0; i < 3; ++i) SwipeToNext();
    EXPECT_EQ(screen->pager->currentValue, 3) << "no page past the last world";
}

// The swipe's drag is over with its press: Enter on the focused tile chooses it.
TEST_F(WorldSelection, EnterOnAFocusedTileAfterASwipeChoosesIt) {
    Open();
    SwipeToNext();
    ASSERT_FALSE(Shown(kDialog));
    Button* canyon = Tile(1).GetComponent<Button>();
    ASSERT_NE(canyon, nullptr);
    UiSystem::Instance().SetFocus(canyon, true);
    ScriptedInput keys;
    keys.TapKey(KeyCode::Return);
    start->game().Step(3);
    EXPECT_TRUE(Shown(kDialog)) << "the locked world's purchase is offered";
}

// Keys reach every tile: one focused outside the view pages the strip to it, so the
// ring and Enter act on the tile in the middle.
TEST_F(WorldSelection, TabbingToATileOutsideTheViewPagesItIn) {
    Open();
    ScriptedInput keys;
    std::vector<int> paged;
    // Eight presses for four tiles leave room for focus to land on the screen's other controls;
    // those presses match no tile and record nothing.
    for (int press = 0; press < 8; ++press) {
        keys.TapKey(KeyCode::Tab);
        start->game().Step(2);
        const Selectable* focus = UiSystem::Instance().focused();
        for (int i = 0; i < static_cast<int>(screen->tiles().size()); ++i) {
            if (focus != Tile(i).GetComponent<Button>()) continue;
            // The chosen page must change within the two frames after the key, while the strip
            // itself gets up to 120 frames to glide there.
            EXPECT_EQ(screen->pager->currentValue, i) << "tile " << i << " focused but not paged in";
            EXPECT_TRUE(start->game().StepUntil(
                [&] { return std::abs(screen->pager->smoothValue - static_cast<float>(i)) < 0.05f; }, 120))
                << "the strip never reached tile " << i;
            paged.push_back(i);
        }
    }
    // Every world, the ones beside the view too.
    EXPECT_NE(std::find(paged.begin(), paged.end(), 3), paged.end());
    // Enter goes to whatever the eighth Tab left focused, so the number of presses above matters:
    // the dialog is offered only for a locked tile.
    keys.TapKey(KeyCode::Return);
    start->game().Step(3);
    EXPECT_TRUE(Shown(kDialog)) << "Enter on the focused tile, now in the middle, offers it";
}

TEST_F(WorldSelection, TooFewCoinsOffersOnlyOkay) {
    // One coin short of the price of 2500, the highest balance that must still be refused.
    SetCredit(2499);
    Open();
    SwipeToNext();
    ASSERT_TRUE(start->TapUi(kPass));
    ASSERT_TRUE(Shown(kDialog));
    EXPECT_TRUE(Shown("WorldSelection/Content/Dialog/Box/Okay"));
    EXPECT_FALSE(Shown("WorldSelection/Content/Dialog/Box/YesNo"));
    // The spaces on both sides of the line break are part of the text and must match.
    EXPECT_EQ(screen->purchaseText->text(), "Purchase Canyon \n for 2500 coins");
    ASSERT_TRUE(start->TapUi("WorldSelection/Content/Dialog/Box/Okay/OkayGo"));
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_EQ(LocalDataManager::PlayerCredit(), 2499);
    EXPECT_FALSE(Tile(1).isUnlocked);
}

TEST_F(WorldSelection, NoLeavesBalanceAndTileAlone) {
    // Exactly the price: the other side of the limit from 2499, so Yes and No are offered.
    // Answering No must then leave all 2500 coins.
    SetCredit(2500);
    Open();
    SwipeToNext();
    ASSERT_TRUE(start->TapUi(kPass));
    EXPECT_TRUE(Shown("WorldSelection/Content/Dialog/Box/YesNo")) << "the exact price is enough";
    EXPECT_FALSE(Shown("WorldSelection/Content/Dialog/Box/Okay"));
    ASSERT_TRUE(start->TapUi("WorldSelection/Content/Dialog/Box/YesNo/No"));
    EXPECT_FALSE(Shown(kDialog));
    EXPECT_EQ(LocalDataManager::PlayerCredit(), 2500);
    EXPECT_FALSE(Tile(1).isUnlocked);
    EXPECT_TRUE(screen->isShown());
}

TEST_F(WorldSelection, YesBuysAndTheWorldStaysBoughtAfterARestart) {
    SetCredit(2600);
    Open();
    SwipeToNext();
    ASSERT_TRUE(start->TapUi(kPass));
    ASSERT_TRUE(start->TapUi("WorldSelection/Content/Dialog/Box/YesNo/Yes"));
    // 2600 less the price of 2500.
    EXPECT_EQ(LocalDataManager::PlayerCredit(), 100);
    EXPECT_TRUE(Tile(1).isUnlocked);
    EXPECT_EQ(LocalDataManager::GetCurrWorld(), 1);
    EXPECT_FALSE(screen->isShown()) << "choosing a world closes the screen";

    // Ends the game without a further save and loads again from the file, so the balance and the
    // unlocked flag below must have been written by the purchase itself.
    Restart();
    EXPECT_EQ(LocalDataManager::PlayerCredit(), 100);
    // Asserts the size first, because the next line reads index 1.
    ASSERT_GE(LocalDataManager::UnlockedWorld().size(), 2u);
    EXPECT_TRUE(LocalDataManager::UnlockedWorld()[1]);
    Open();
    EXPECT_TRUE(Tile(1).isUnlocked) << "tiles take the saved flags when the screen opens";
    EXPECT_FALSE(Tile(1).unlockGO->activeSelf());
    EXPECT_FALSE(Tile(2).isUnlocked);
    EXPECT_EQ(screen->selectRect->anchoredPosition(), Tile(1).thisRect->anchoredPosition());
    EXPECT_EQ(screen->pager->currentValue, 1) << "the strip opens on the current world";
}

TEST_F(WorldSelection, CloseLogsItsCallerAndTheBackKeyCloses) {
    Open();
    ASSERT_TRUE(start->TapUi("WorldSelection/Content/Close"));
    EXPECT_TRUE(start->game().log().Contains("Call Course : Menu"));
    EXPECT_FALSE(screen->isShown());
    // Opening again after Close also shows that one screen object can be reused within a start.
    Open();
    PressBack(start->game());
    start->game().Step(2);
    EXPECT_FALSE(screen->isShown());
}

}  // namespace
}  // namespace brakmoor

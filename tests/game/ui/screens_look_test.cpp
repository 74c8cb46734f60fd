// Every screen drawn by the real renderer at 540x960, probed where its main control
// lies. With BRAKMOOR_SCREENS_PNG set, the six frames are also written side by side to
// that file (docs/screens.png): preloader, menu, running HUD, level-over popup, world
// selection with its dialog, settings.

#include "engine/core/game_object.h"
#include "game/core/game_play_manager.h"
#include "game/progress/local_data_manager.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/gui_move.h"
#include "game/ui/settings_screen.h"
#include "game/ui/world_selection_screen.h"
#include "tests/support/menu_start.h"
#include "tests/support/input_driver.h"
#include "tests/support/offscreen_frame.h"
#include "tests/support/temp_data.h"
#include "tests/game/ui/look_sheet.h"
#include "tests/support/frame_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace brakmoor {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

TEST(ScreensLook, EveryScreenShowsItsControls) {
    TempData data;
    MenuStart start(data.root() + "/prefs.db");
    OffscreenFrame frame(kWidth, kHeight);
    ASSERT_TRUE(frame.ok()) << frame.error();
    const char* sheetPath = std::getenv("BRAKMOOR_SCREENS_PNG");
    // Six slots at the default shrink of 1 lie side by side, so the sheet is 6 x 540 = 3240 pixels
    // wide and 960 high.
    FrameSheet sheet(6, kWidth, kHeight);
    // Steps one frame before copying, so each slot holds a frame drawn after the checks above it.
    // The step runs with or without a sheet path, which keeps the timing of the test the same
    // either way.
    auto shoot = [&](int slot) {
        start.game().Step(1);
        if (sheetPath) sheet.Copy(frame, slot);
    };
    // A window point from the bottom-left, read from the top-left.
    auto at = [&](Vector2 point) { return frame.Average(static_cast<int>(point.x), kHeight - 1 - static_cast<int>(point.y), 2); };

    // Twenty frames at the harness's default 1/45 s are about 0.44 s, inside the preloader's wait,
    // so its button is still there to probe.
    start.game().Step(20);
    EXPECT_TRUE(Near(at(start.PointIn("Preloader/Content/More Games", 0.1f, 0.5f)), Hex(0x3a66d6)));
    shoot(0);

    ASSERT_TRUE(start.ReachMenu());
    GamePlayManager* flow = GamePlayManager::Instance();
    ASSERT_TRUE(start.game().StepUntil([&] { return flow->IsLevelReady(); }, 200));
    // The balance, the coin label and the upgrade buttons are set by separate calls; the label is
    // given its text by hand to match the 260.
    LocalDataManager::SetPlayerCredit(260);
    GamePlayScreen* screen = GamePlayScreen::Instance();
    screen->SetCoins("260");
    screen->RefreshUpgradesData();
    start.game().Step(110);  // the cover clears
    EXPECT_TRUE(Near(at(start.PointIn("GamePlay/Content/StartGroup/Start", 0.1f, 0.5f)), Hex(0x3fae4a)));
    shoot(1);

    ASSERT_TRUE(start.TapUi("GamePlay/Content/StartGroup/Start"));
    start.game().Step(90);
    screen->SetDestinationSlider(0.35f);
    // Ui finds active objects only, so a null result here means that the Start button is hidden
    // during the run.
    EXPECT_FALSE(start.Ui("GamePlay/Content/StartGroup/Start"));
    shoot(2);

    start.data().SetLevel(1);
    flow->ShowLevelOverPopup();
    start.game().Step(2);
    EXPECT_TRUE(Near(at(start.PointIn("GamePlay/Content/LevelOver/Box/Close", 0.1f, 0.5f)), Hex(0x3fae4a)));
    shoot(3);
    ASSERT_TRUE(start.TapUi("GamePlay/Content/LevelOver/Box/Close"));

    // Canyon costs 2500, so 3000 coins bring up the Yes and No buttons probed below; with too few
    // the dialog would show Okay instead.
    LocalDataManager::SetPlayerCredit(3000);
    WorldSelectionScreen* worlds = WorldSelectionScreen::Instance();
    worlds->InitScreen(std::string("Menu"));
    ASSERT_TRUE(start.WaitForInput(*worlds));
    // Six moves of 50 pixels to the left page the strip by one world, and the 60 frames let it
    // settle so that the tap lands on Canyon.
    Drag(start.game(), {420, 480}, {120, 480}, 6);
    start.game().Step(60);
    ASSERT_TRUE(start.TapUi("WorldSelection/Content/Strip/Canyon"));
    start.game().Step(2);
    EXPECT_TRUE(Near(at(start.PointIn("WorldSelection/Content/Dialog/Box/YesNo/Yes", 0.1f, 0.5f)), Hex(0x3fae4a)));
    shoot(4);
    // The dialog is answered and the world screen closed before the settings open, so nothing of
    // them covers the last probe.
    ASSERT_TRUE(start.TapUi("WorldSelection/Content/Dialog/Box/YesNo/No"));
    ASSERT_TRUE(start.TapUi("WorldSelection/Content/Close"));

    SettingsScreen* settings = SettingsScreen::Instance();
    settings->InitScreen();
    ASSERT_TRUE(start.WaitForInput(*settings));
    EXPECT_TRUE(Near(at(start.PointIn("Settings/Content/Box/Back", 0.1f, 0.5f)), Hex(0xd8322a)));
    shoot(5);

    if (sheetPath) {
        std::string error;
        EXPECT_TRUE(sheet.Write(sheetPath, error)) << error;
    }
}

}  // namespace
}  // namespace brakmoor

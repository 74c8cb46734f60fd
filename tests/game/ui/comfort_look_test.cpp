// The comfort screens drawn by the real renderer at 540x960: the settings screen with its
// rows and the keyboard focus on one, the pause overlay over a run, and a run at reduced
// quality (no shadows, half the particles, half the render scale). With
// BRAKMOOR_COMFORT_PNG set, the three frames are also written side by side to that file
// (docs/comfort.png).

#include "engine/platform/app.h"
#include "engine/render/render_quality.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_play_manager.h"
#include "game/ui/comfort_settings.h"
#include "game/ui/pause_screen.h"
#include "game/ui/settings_screen.h"
#include "tests/game/ui/look_sheet.h"
#include "tests/support/frame_sheet.h"
#include "tests/support/menu_start.h"
#include "tests/support/input_driver.h"
#include "tests/support/offscreen_frame.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace brakmoor {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
using Option = ComfortSettings::Option;

TEST(ComfortLook, SettingsRowsPauseOverlayAndReducedQuality) {
    TempData data;
    MenuStart start(data.root() + "/prefs.db");
    OffscreenFrame frame(kWidth, kHeight);
    ASSERT_TRUE(frame.ok()) << frame.error();
    const char* sheetPath = std::getenv("BRAKMOOR_COMFORT_PNG");
    FrameSheet sheet(3, kWidth, kHeight);
    auto shoot = [&](int slot) {
        start.game().Step(1);
        if (sheetPath) sheet.Copy(frame, slot);
    };
    auto at = [&](Vector2 point) { return frame.Average(static_cast<int>(point.x), kHeight - 1 - static_cast<int>(point.y), 2); };

    ASSERT_TRUE(start.ReachMenu());
    GamePlayManager* flow = GamePlayManager::Instance();
    ASSERT_TRUE(start.game().StepUntil([&] { return flow->IsLevelReady(); }, 300));
    start.game().Step(110);

    SettingsScreen* settings = SettingsScreen::Instance();
    settings->InitScreen();
    ASSERT_TRUE(start.WaitForInput(*settings));
    ComfortSettings* comfort = ComfortSettings::Instance();
    UiSystem::Instance().SetFocus(settings->reducedMotionSlider.Get(), true);
    start.game().Step(1);
    // The pause row's switch is on (green fill beside its knob); the focus ring is yellow.
    EXPECT_TRUE(Near(at(start.PointIn("Settings/Content/Box/PauseOnFocusLoss/Slider", 0.12f, 0.5f)), Hex(0x2f8f3a), 0.1f));
    EXPECT_TRUE(Near(at(start.PointIn("Settings/Content/Box/ReducedMotion/Slider", 0.5f, 1.0f) + Vector2(0, 5)),
                     Hex(0xffd60a), 0.15f));
    shoot(0);
    ASSERT_TRUE(start.TapUi("Settings/Content/Box/Back"));
    start.game().Step(20);

    ASSERT_TRUE(start.TapUi("GamePlay/Content/StartGroup/Start"));
    start.game().Step(90);
    PauseScreen::Instance()->Pause();
    start.game().Step(1);
    EXPECT_TRUE(Near(at(start.PointIn("Pause/Content/Box/BarLeft")), Hex(0xf2c230), 0.1f));
    shoot(1);
    PauseScreen::Instance()->Resume();

    start.game().Step(2);
    const RenderStats full = frame.stats();
    comfort->Set(Option::Shadows, 0);
    comfort->Set(Option::FullParticles, 0);
    comfort->Set(Option::RenderScale, 2);
    start.game().Step(1);
    EXPECT_EQ(frame.stats().shadowDrawCalls, 0);
    EXPECT_GT(full.shadowDrawCalls, 0);
    EXPECT_LT(frame.stats().drawCalls, full.drawCalls);
    EXPECT_EQ(frame.stats().renderScale, 0.5f);
    shoot(2);

    if (sheetPath) {
        std::string error;
        EXPECT_TRUE(sheet.Write(sheetPath, error)) << error;
    }
    App::Global().SetFullscreen(false);
}

}  // namespace
}  // namespace brakmoor

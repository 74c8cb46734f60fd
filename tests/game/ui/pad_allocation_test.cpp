// A game controller in play takes nothing from the heap: the pump's pad events, the
// input system's pad, the aim point and its cross, and the helicopter aiming and firing
// along it, frame after frame of a run with the stick circling and the trigger pulled.

#include "game/core/game_play_manager.h"
#include "game/ui/pad_aim_point.h"
#include "game/ui/pause_screen.h"
#include "game/ui/screen_fade.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/menu_start.h"
#include "tests/support/temp_data.h"
#include "tests/support/virtual_pad.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brakmoor {
namespace {

TEST(PadAllocations, AimingAndFiringWithAControllerAllocatesNothing) {
    TempData data;
    MenuStart start(data.root() + "/prefs.db");
    ASSERT_TRUE(start.ReachMenu());
    GamePlayManager* flow = GamePlayManager::Instance();
    ASSERT_TRUE(start.game().StepUntil([&] { return flow->IsLevelReady(); }, 300));
    start.game().Step(110);
    ASSERT_TRUE(start.TapUi("GamePlay/Content/StartGroup/Start"));
    const ScreenFade* fade = ScreenFade::screenFade.Get();
    ASSERT_TRUE(fade && start.game().StepUntil([&] { return PauseScreen::RunIsOn() && fade->alpha() <= 0.0f; }, 300));
    VirtualPad pad;
    VirtualPad::Step(start.game());
    const PadAimPoint* aim = PadAimPoint::Instance();
    ASSERT_TRUE(aim && aim->aiming());
    pad.Pull(PadAxis::RightTrigger, 1.0f);
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            const float turn = static_cast<float>(i) * 0.1f;
            pad.Tilt(PadStick::Left, {std::cos(turn), std::sin(turn)});
            VirtualPad::Step(start.game());
        }
    };
    play(90);  // the shots' pools and lists warm up
    ASSERT_TRUE(aim->firing());
    AllocationCount count;
    play(180);
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_TRUE(aim->firing());
}

}  // namespace
}  // namespace brakmoor

// The game controller's aim point as the player sees it during a run: a yellow cross
// with a dark rim where the point is, gone again when the pad is unplugged. With
// BRAKMOOR_SHOTS set to a folder the frame is written there as pad_aim.png.

#include "engine/platform/app.h"
#include "game/ui/comfort_settings.h"
#include "game/ui/pad_aim_point.h"
#include "game/ui/pause_screen.h"
#include "game/ui/screen_fade.h"
#include "tests/game/player/heli_game.h"
#include "tests/support/offscreen_frame.h"
#include "tests/support/virtual_pad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace brakmoor {
namespace {

bool Yellow(const Color& c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.35f; }

TEST(PadAimView, TheAimPointShowsAsAYellowCrossWhereItIsAndGoesWithThePad) {
    HeliGame g;
    OffscreenFrame frame;
    ASSERT_TRUE(frame.ok()) << frame.error();
    ASSERT_TRUE(g.ready());
    ASSERT_TRUE(g.StartRun());
    const ScreenFade* fade = ScreenFade::screenFade.Get();
    ASSERT_NE(fade, nullptr);
    ComfortSettings::Instance()->Set(ComfortSettings::Option::PauseOnFocusLoss, 0);
    VirtualPad pad;
    VirtualPad::Step(g.game());
    PadAimPoint* aim = PadAimPoint::Instance();
    ASSERT_NE(aim, nullptr);
    ASSERT_TRUE(aim->aiming());
    EXPECT_EQ(aim->mark->activeSelf(), fade->alpha() <= 0.0f) << "the cross waits for the cover to clear";
    ASSERT_TRUE(g.game().StepUntil([&] { return fade->alpha() <= 0.0f; }, 200));
    pad.Tilt(PadStick::Left, {0.7f, 0.5f});
    VirtualPad::Step(g.game(), 12);
    pad.Tilt(PadStick::Left, {0.0f, 0.0f});
    VirtualPad::Step(g.game(), 2);
    const Vector2 at = aim->point();
    EXPECT_FALSE(PauseScreen::Instance()->isPaused());
    EXPECT_FALSE(PauseScreen::Instance()->isShown());
    EXPECT_GT(at.x, frame.width() * 0.6f) << "the stick moved it right";
    // The canvas is 1080 wide on a 540 frame: its arms stand 23 pixels out, 20 long.
    const float scale = static_cast<float>(frame.width()) / 1080.0f;
    const int x = static_cast<int>(at.x);
    const int y = frame.height() - static_cast<int>(at.y);
    const int arm = static_cast<int>(46.0f * scale);
    EXPECT_TRUE(Yellow(frame.Pixel(x, y))) << "the dot";
    for (const auto& [dx, dy] : {std::pair{arm, 0}, std::pair{-arm, 0}, std::pair{0, arm}, std::pair{0, -arm}}) {
        const Color c = frame.Pixel(x + dx, y + dy);
        EXPECT_TRUE(Yellow(c)) << dx << "," << dy << ": " << c.r << " " << c.g << " " << c.b;
    }
    EXPECT_FALSE(Yellow(frame.Pixel(x + arm / 2 + 1, y + arm / 2 + 1))) << "the quarters between the arms are clear";
    if (const char* folder = std::getenv("BRAKMOOR_SHOTS")) {
        EXPECT_TRUE(frame.Save(std::string(folder) + "/pad_aim.png"));
    }
    pad.Unplug();
    VirtualPad::Step(g.game(), 2);
    EXPECT_FALSE(Yellow(frame.Pixel(x + arm, y)) && Yellow(frame.Pixel(x - arm, y))) << "gone with the pad";
}

}  // namespace
}  // namespace brakmoor

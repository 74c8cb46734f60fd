// A game controller plugged in during a run of the shipped game, through SDL's own
// virtual controller and the real event pump: the left stick steers the aim point onto
// a far enemy of the bent world and the helicopter's gun follows it without firing; the
// right trigger, or A, fires and the bullets hit; letting go stops the fire; Start
// pauses and any of its buttons goes on; on the level-over popup A is the menus' again;
// the tutorial's hint names the pad's controls while it is in;
// unplugging it pauses the run as focus loss does, unless the pause switch is off.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/app.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/core/game_play_manager.h"
#include "game/player/helicopter_controller.h"
#include "game/player/helicopter_gun.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "game/progress/local_data_manager.h"
#include "game/ui/comfort_settings.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/pad_aim_point.h"
#include "game/ui/pause_screen.h"
#include "game/ui/screen_fade.h"
#include "tests/game/player/heli_game.h"
#include "tests/game/player/heli_stage.h"
#include "tests/support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace brakmoor {
namespace {

Vector2 Shown(const Camera& view, const Vector3& world) { return Vector2(view.WorldToScreenPoint(world)); }

// The tilt a player would give to bring the aim point onto the target this frame: the
// direction, as far past the dead zone as the distance asks for.
Vector2 TiltToward(const PadAimPoint& aim, Vector2 target, double frameTime) {
    const Vector2 gap = target - aim.point();
    const float distance = glm::length(gap);
    if (distance < 1.0f) return Vector2(0.0f);
    const float perFrame = aim.speed * static_cast<float>(App::Global().screenHeight()) * static_cast<float>(frameTime);
    const float zone = PadInput::kStickDeadZone;
    const float reach = zone + (1.0f - zone) * std::min(1.0f, distance / perFrame);
    return gap / distance * std::min(1.0f, reach + 0.002f);
}

class PadInTheRun : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(g.ready());
        ASSERT_TRUE(g.StartRun());
        const ScreenFade* fade = ScreenFade::screenFade.Get();
        ASSERT_TRUE(fade && g.game().StepUntil([&] { return fade->alpha() <= 0.0f; }, 200)) << "the cover clears";
        aim = PadAimPoint::Instance();
        ASSERT_NE(aim, nullptr) << "the start-up scene holds the controller's aim";
    }
    void TearDown() override { Input::SetPadAims(false); }
    void Step(int frames = 1) { VirtualPad::Step(g.game(), frames); }
    // Steers onto the enemy as it shows (the camera rides on) for the frames given.
    void Follow(VirtualPad& pad, ObstacleEnemy& enemy, int frames) {
        for (int i = 0; i < frames; ++i) {
            pad.Tilt(PadStick::Left, TiltToward(*aim, Shown(g.view(), AimPoint(enemy)), g.game().frameTime()));
            Step();
        }
    }

    HeliGame g;
    PadAimPoint* aim = nullptr;
};

TEST_F(PadInTheRun, PluggedInMidRunTheStickAimsAndTheTriggerOrAFiresAndTheBulletsHit) {
    EXPECT_FALSE(aim->aiming()) << "no pad yet";
    ASSERT_FALSE(aim->mark->activeSelf());
    const Vector3 soldier = g.soldier().position();
    ObstacleEnemy* enemy = PlaceEnemy("opponents/enemy_small", {soldier.x, soldier.y, soldier.z + 22.0f});
    ASSERT_NE(enemy, nullptr);
    g.game().Step(1);
    const int64_t full = enemy->hitPoints;
    HelicopterGun* gun = g.heli().currentGun();
    ASSERT_NE(gun, nullptr);

    VirtualPad pad;
    Step();
    ASSERT_TRUE(aim->aiming());
    EXPECT_TRUE(aim->mark->activeSelf()) << "the aim point shows";
    const Vector2 screen(static_cast<float>(App::Global().screenWidth()), static_cast<float>(App::Global().screenHeight()));
    EXPECT_LT(glm::length(aim->point() - screen * aim->startAt), 1.0f) << "it starts where the data says";

    // Steering alone turns the gun but fires nothing.
    const int64_t before = gun->shotsFired();
    Follow(pad, *enemy, 60);
    EXPECT_LT(glm::length(aim->point() - Shown(g.view(), AimPoint(*enemy))), 12.0f) << "the point reached it";
    EXPECT_EQ(gun->shotsFired(), before);
    ASSERT_TRUE(g.heli().lastAimHit().collider);
    EXPECT_EQ(g.heli().lastAimHit().collider.Get(), enemy->GetManHitArea()->GetComponent<Collider>());

    pad.Pull(PadAxis::RightTrigger, 1.0f);
    Follow(pad, *enemy, 45);
    const int64_t byTrigger = gun->shotsFired() - before;
    EXPECT_GT(byTrigger, 1);
    pad.Pull(PadAxis::RightTrigger, 0.0f);
    Follow(pad, *enemy, 40);  // the last bullets land
    EXPECT_LT(enemy->hitPoints, full) << "hits happen";
    const int64_t afterTrigger = gun->shotsFired();
    Follow(pad, *enemy, 20);
    EXPECT_EQ(gun->shotsFired(), afterTrigger) << "letting go stops the fire";

    pad.Press(PadButton::A);
    const int64_t hit = enemy->hitPoints;
    Follow(pad, *enemy, 60);
    pad.Release(PadButton::A);
    EXPECT_GT(gun->shotsFired(), afterTrigger) << "A fires too";
    EXPECT_TRUE(enemy->hitPoints < hit || enemy->isKilled);
    EXPECT_FALSE(PauseScreen::Instance()->isPaused()) << "A in a run presses no menu button";
}

TEST_F(PadInTheRun, StartPausesAndAnyPadButtonGoesOnWhileThePauseCardGetsTheStickBack) {
    VirtualPad pad;
    Step();
    ASSERT_TRUE(aim->aiming());
    ASSERT_TRUE(InputSystem::Instance().pad().padAims());
    pad.Tap(g.game(), PadButton::Start);
    PauseScreen* pause = PauseScreen::Instance();
    ASSERT_TRUE(pause->isPaused());
    Step(2);
    EXPECT_FALSE(aim->aiming());
    EXPECT_FALSE(aim->mark->activeSelf());
    EXPECT_FALSE(InputSystem::Instance().pad().padAims()) << "the stick and A are the menus' while paused";
    const double time = Time::timeAsDouble();
    Step(10);
    EXPECT_EQ(Time::timeAsDouble(), time);
    pad.Tap(g.game(), PadButton::Y);
    EXPECT_FALSE(pause->isPaused());
    Step(3);
    EXPECT_TRUE(aim->aiming());
    EXPECT_GT(Time::timeAsDouble(), time);
}

TEST_F(PadInTheRun, OnTheLevelOverPopupAPressesCollect) {
    VirtualPad pad;
    Step();
    ASSERT_TRUE(aim->aiming());
    LocalDataManager::Instance()->SetLevel(1);
    GamePlayManager::Instance()->ShowLevelOverPopup();
    Step(2);
    const GameObject* popup = GamePlayScreen::Instance()->levelOverPopup.Get();
    ASSERT_TRUE(popup && popup->activeInHierarchy());
    EXPECT_FALSE(aim->aiming()) << "the popup takes the pad";
    pad.Tap(g.game(), PadButton::A);
    EXPECT_FALSE(popup->activeInHierarchy()) << "A pressed the default, Collect";
}

TEST_F(PadInTheRun, TheTutorialsHintNamesThePadsControlsWhileOneIsPluggedIn) {
    const GameObject* hint = g.game().Find("Gui/Canvas/GamePlay/Content/Tutorial/Hint/Text");
    ASSERT_NE(hint, nullptr) << "the tutorial shows in a run's first seconds";
    const Text* text = hint->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text().find("FINGER"), std::string::npos) << text->text();
    VirtualPad pad;
    Step();
    EXPECT_NE(text->text().find("LEFT STICK"), std::string::npos) << text->text();
    pad.Unplug();
    Step();
    EXPECT_NE(text->text().find("FINGER"), std::string::npos) << text->text();
}

class PadUnplugged : public PadInTheRun, public testing::WithParamInterface<bool> {};

TEST_P(PadUnplugged, PausesTheRunOnlyWhenThePauseSwitchIsOn) {
    const bool pauses = GetParam();
    ComfortSettings::Instance()->Set(ComfortSettings::Option::PauseOnFocusLoss, pauses ? 1 : 0);
    VirtualPad pad;
    Step();
    pad.Press(PadButton::A);
    Step(5);
    ASSERT_TRUE(aim->firing());
    pad.Unplug();
    Step();
    EXPECT_EQ(PauseScreen::Instance()->isPaused(), pauses);
    EXPECT_EQ(g.game().engine().paused(), pauses);
    Step(2);
    EXPECT_FALSE(aim->aiming());
    EXPECT_FALSE(aim->firing()) << "nothing stays held";
    EXPECT_FALSE(aim->mark->activeSelf());
    const double time = Time::timeAsDouble();
    Step(5);
    EXPECT_EQ(Time::timeAsDouble() == time, pauses);
    ComfortSettings::Instance()->Set(ComfortSettings::Option::PauseOnFocusLoss, 1);
}

INSTANTIATE_TEST_SUITE_P(Switch, PadUnplugged, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "On" : "Off"; });

}  // namespace
}  // namespace brakmoor

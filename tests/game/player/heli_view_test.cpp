// The shipped game as the player sees it from the riding camera: after Start the
// camera rides the helicopter (it keeps its place on the helicopter, which keeps its
// place on the screen, while both move on down the track), and a hold on an enemy
// standing on the track turns the gun to it, fires, and the bullets strike it. Pixels
// probed where the camera shows the enemy, the soldier, the helicopter's shadow and the
// HUD hold what stands there. With BRAKMOOR_SHOTS set to a folder the
// frame is written there as heli_riding.png (docs/riding.png is one).

#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_play_manager.h"
#include "game/core/level_manager.h"
#include "game/player/camera_manager.h"
#include "game/player/helicopter_controller.h"
#include "game/player/player.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "game/ui/game_play_screen.h"
#include "tests/game/player/heli_game.h"
#include "tests/game/player/heli_stage.h"
#include "tests/support/game_harness.h"
#include "tests/support/offscreen_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {
namespace {

// A HUD element's rectangle in window pixels from the lower left.
Rect HudRect(GameHarness& game, std::string_view path) {
    Rect out;
    const GameObject* object = game.Find(path);
    const RectTransform* element = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!element) return out;
    const Rect& rect = element->rect();
    Vector2 low, high;
    UiSystem& ui = UiSystem::Instance();
    if (!ui.LocalToScreen(*element, {rect.x, rect.y}, low) ||
        !ui.LocalToScreen(*element, {rect.x + rect.width, rect.y + rect.height}, high)) {
        return out;
    }
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(high.y - low.y)};
}

TEST(RidingView, TheCameraRidesTheHelicopterThatFiresAtTheEnemyUnderTheFinger) {
    HeliGame g;
    OffscreenFrame frame;
    ASSERT_TRUE(frame.ok()) << frame.error();
    ASSERT_TRUE(g.ready());
    HelicopterController& heli = g.heli();
    // The level set-up parked both at the world's start points.
    const LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    EXPECT_LT(Math::Distance(heli.transform()->position(), level->heliStartPos->position()), 1e-4f);
    EXPECT_LT(Math::Distance(CameraManager::Instance()->transform()->position(), level->camStartPos->position()), 1e-4f);
    ASSERT_TRUE(g.StartRun());
    const Player& soldier = *GamePlayManager::Instance()->GetPlayer();
    ASSERT_TRUE(g.game().StepUntil([&] { return soldier.isActive; }, 200));
    g.game().Step(20);
    // The tutorial of the run's first seconds is left out of the picture.
    GamePlayScreen::Instance()->tutorialGO->SetActive(false);
    const Transform& camera = *g.view().transform();
    const Vector3 rideStart = heli.transform()->position();
    const Vector3 mount = heli.transform()->InverseTransformPoint(camera.position());
    const Vector3 heliOnScreen = g.view().WorldToScreenPoint(rideStart);

    // Two enemies stand on the track ahead; the finger holds the nearer.
    const Vector3 at = g.soldier().position();
    ObstacleEnemy* enemy = PlaceEnemy("opponents/enemy_small", {at.x - 0.8f, at.y, at.z + 16.0f});
    ASSERT_NE(enemy, nullptr);
    ObstacleEnemy* bigEnemy = PlaceEnemy("opponents/enemy_big", {at.x + 1.6f, at.y, at.z + 24.0f});
    ASSERT_NE(bigEnemy, nullptr);
    g.game().Step(1);
    const Camera& view = g.view();
    ScriptedInput input;
    input.Press(0, Vector2(view.WorldToScreenPoint(AimPoint(*enemy))));
    HelicopterGun* gun = heli.currentGun();
    const int64_t before = gun->shotsFired();
    const int64_t full = enemy->hitPoints;
    // Held until the second bullet strikes: the picture shows it flashing from the hit.
    int strikes = 0;
    for (int i = 0; i < 90 && strikes < 2; ++i) {
        const int64_t left = enemy->hitPoints;
        input.MoveTo(0, Vector2(view.WorldToScreenPoint(AimPoint(*enemy))));
        g.game().Step(1);
        if (enemy->hitPoints < left) ++strikes;
    }
    EXPECT_EQ(strikes, 2) << "its bullets strike the enemy";
    EXPECT_GT(gun->shotsFired(), before);
    ASSERT_TRUE(heli.lastAimHit().collider);
    EXPECT_EQ(heli.lastAimHit().collider.Get(), enemy->GetManHitArea()->GetComponent<Collider>());
    EXPECT_EQ(enemy->hitPoints, full - 2 * gun->gunDamage);

    // The ride: on down the track, the camera still at its mount, the helicopter where it was on the screen.
    const Vector3 rideNow = heli.transform()->position();
    EXPECT_GT(rideNow.z - rideStart.z, 3.0f) << "the helicopter follows the soldier";
    EXPECT_LT(Math::Distance(heli.transform()->InverseTransformPoint(camera.position()), mount), 0.01f);
    const Vector3 heliNow = view.WorldToScreenPoint(rideNow);
    EXPECT_NEAR(heliNow.x, heliOnScreen.x, 2.0f);
    EXPECT_NEAR(heliNow.y, heliOnScreen.y, 2.0f);

    // Each is drawn where the camera sees it: the picture changes there without it.
    const Vector3 big = AimPoint(*bigEnemy);
    EXPECT_GT(frame.Shows(view, *bigEnemy->gameObject(), {big}), 0.25f) << "the big enemy";
    const Vector3 feet = g.soldier().position();
    GameObject& soldierObject = *GamePlayManager::Instance()->GetPlayer()->gameObject();
    EXPECT_GT(frame.Shows(view, soldierObject, {feet + Vector3(0, 0.6f, 0), feet + Vector3(0, 1.0f, 0),
                                                  feet + Vector3(0, 1.4f, 0)}),
              0.25f)
        << "the soldier";
    // The portrait frame is too narrow to hold the helicopter beside a soldier framed this
    // large, so what shows of it is its shadow on the ground, where its sun throws it.
    const Light* sun = Light::Active();
    ASSERT_NE(sun, nullptr);
    const Vector3 ray = sun->transform()->forward();
    ASSERT_LT(ray.y, 0.0f);
    std::vector<Vector3> shadow;
    for (const Vector3& part : {rideNow, heli.transform()->TransformPoint({0, 0.8f, 0}), heli.gunTransform->position()}) {
        shadow.push_back(part + ray * ((feet.y - part.y) / ray.y));
    }
    EXPECT_GT(frame.Shows(view, *heli.gameObject(), shadow), 0.25f) << "the helicopter's shadow";
    const Rect pill = HudRect(g.game(), "Gui/Canvas/GamePlay/Content/Hud/LevelPill");
    const Color hud = frame.Pixel(static_cast<int>(pill.x + pill.width * 0.08f),
                                  frame.height() - static_cast<int>(pill.y + pill.height * 0.5f));
    const Color sky = frame.Pixel(static_cast<int>(pill.x + pill.width * 0.08f),
                                  frame.height() - static_cast<int>(pill.y + pill.height * 1.25f));
    EXPECT_GT(pill.width, 0.0f) << "no level pill on the screen";
    EXPECT_LT(hud.r + hud.g + hud.b, 1.5f) << "the level pill is dark";
    EXPECT_GT(OffscreenFrame::Difference(hud, sky), 0.5f) << "the level pill stands out of the sky above it";
    if (const char* folder = std::getenv("BRAKMOOR_SHOTS")) {
        EXPECT_TRUE(frame.Save(std::string(folder) + "/heli_riding.png"));
    }
    input.Release(0);
    g.game().Step(1);
}

}  // namespace
}  // namespace brakmoor

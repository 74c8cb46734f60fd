// The shipped game as the player sees it from the riding camera: after Start the
// camera rides the helicopter, and a hold on an enemy standing on the track turns the
// gun to it, fires, and the bullets strike it. With BRAKMOOR_SHOTS set to a folder the
// frame is written there as heli_riding.png (docs/riding.png is one).

#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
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
#include "tests/support/offscreen_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace brakmoor {
namespace {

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

    // Two enemies stand on the track ahead; the finger holds the nearer.
    const Vector3 at = g.soldier().position();
    ObstacleEnemy* enemy = PlaceEnemy("opponents/enemy_small", {at.x - 0.8f, at.y, at.z + 16.0f});
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(PlaceEnemy("opponents/enemy_big", {at.x + 1.6f, at.y, at.z + 24.0f}), nullptr);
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
    if (const char* folder = std::getenv("BRAKMOOR_SHOTS")) {
        EXPECT_TRUE(frame.Save(std::string(folder) + "/heli_riding.png"));
    }
    input.Release(0);
    g.game().Step(1);
}

}  // namespace
}  // namespace brakmoor

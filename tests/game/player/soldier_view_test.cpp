// The soldier drawn from the shipped game, offscreen: on the first segments of a run he
// stops for an enemy and shoots it with the gun turned at it, and he cuts down the one
// that comes close. With BRAKMOOR_SHOTS set to a folder the frames are written there as
// soldier_gun.png and soldier_sword.png (docs/soldier_gun.png and docs/soldier_sword.png
// are two).

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/core/game_play_manager.h"
#include "game/player/camera_manager.h"
#include "game/player/player.h"
#include "game/track/pools/bullet_pool.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/track/pools/pool_manager.h"
#include "game/ui/game_play_screen.h"
#include "tests/game/player/heli_game.h"
#include "tests/support/offscreen_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// A near view from above and behind the soldier, up the track to what he fights, over
// one frame (the bars and numbers place themselves for it); the camera goes back to its
// mount afterwards.
void ShootSoldier(GameHarness& game, OffscreenFrame& frame, const Player& soldier, const char* name) {
    Camera* camera = CameraManager::MainCamera();
    Transform& eye = *camera->transform();
    const Vector3 localPosition = eye.localPosition();
    const Quaternion localRotation = eye.localRotation();
    const Vector3 at = soldier.transform()->position();
    eye.SetPosition(at + Vector3(-1.2f, 4.2f, -3.2f));
    eye.LookAt(at + Vector3(0.3f, 0.8f, 3.0f));
    game.Step(1);
    // Where this camera sees him, his gun or sword and his target, each is drawn: the
    // picture changes there without it.
    GameObject& body = *const_cast<Player&>(soldier).gameObject();
    EXPECT_GT(frame.Shows(*camera, body, {at + Vector3(0, 0.6f, 0), at + Vector3(0, 1.0f, 0), at + Vector3(0, 1.4f, 0)}),
              0.25f)
        << name << ": the soldier";
    GameObject* weapon = soldier.isGunOut() ? soldier.gunGO.Get() : soldier.meleeGO.Get();
    std::vector<Renderer*> parts;
    weapon->GetComponentsInChildren(parts);
    std::vector<Vector3> partPoints;
    for (const Renderer* part : parts) partPoints.push_back(part->transform()->position());
    ASSERT_FALSE(partPoints.empty()) << name << ": no weapon drawn";
    EXPECT_GT(frame.Shows(*camera, *weapon, partPoints), 0.2f) << name << ": his weapon";
    if (ObstacleEnemy* target = soldier.target()) {
        EXPECT_GT(frame.Shows(*camera, *target->gameObject(), {target->playerAimPos->position()}), 0.25f)
            << name << ": the target";
    }
    if (const char* folder = std::getenv("BRAKMOOR_SHOTS")) {
        EXPECT_TRUE(frame.Save(std::string(folder) + "/" + name));
    }
    eye.SetLocalPosition(localPosition);
    eye.SetLocalRotation(localRotation);
}

TEST(SoldierView, HeShootsTheEnemyAheadWithTheGunTurnedAtItAndCutsDownTheOneThatComesClose) {
    HeliGame g;
    OffscreenFrame frame;
    ASSERT_TRUE(frame.ok()) << frame.error();
    ASSERT_TRUE(g.ready());
    GameHarness& game = g.game();
    ASSERT_TRUE(g.StartRun());
    Player& soldier = *GamePlayManager::Instance()->GetPlayer();
    ASSERT_TRUE(game.StepUntil([&] { return soldier.isActive; }, 200));
    // The tutorial of the run's first seconds is left out of the picture.
    GamePlayScreen::Instance()->tutorialGO->SetActive(false);

    // The gun: drawn, ready, a few shots out, pointing at the target's aim point.
    ASSERT_TRUE(game.StepUntil([&] { return soldier.isGunReady() && soldier.target(); }, 45 * 40));
    const BulletPool& bullets = *PoolManager::Instance()->bulletPoolArray.front();
    ASSERT_TRUE(game.StepUntil([&] { return bullets.outCount() >= 3 && soldier.isGunOut() && soldier.target(); }, 45 * 3));
    const ObstacleEnemy& target = *soldier.target();
    const Transform& holder = *soldier.gunGO->transform();
    const Vector3 toAim = target.playerAimPos->position() - holder.position();
    EXPECT_LT(Math::Angle(holder.forward(), Math::Normalized(toAim)), 2.0f);
    ShootSoldier(game, frame, soldier, "soldier_gun.png");

    // The sword: raised for the strike.
    const int swing = Animator::StringToHash("SwordAttack");
    auto swinging = [&] {
        const AnimatorStateInfo state = soldier.animator()->GetCurrentStateInfo(0);
        return soldier.isSwordOut() && state.shortNameHash == swing && state.normalizedTime >= 0.2f;
    };
    ASSERT_TRUE(game.StepUntil(swinging, 45 * 40));
    EXPECT_TRUE(soldier.meleeGO->activeSelf());
    EXPECT_FALSE(soldier.gunGO->activeSelf());
    ShootSoldier(game, frame, soldier, "soldier_sword.png");
}

}  // namespace
}  // namespace brakmoor

// The shipped game as the player sees it from the riding camera: after Start the
// camera rides the helicopter, and a hold on an enemy of the laid track turns the gun
// to it and fires. With BRAKMOOR_SHOTS set to a folder the frame is written there as
// heli_riding.png (docs/riding.png is one).

#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "game/core/game_play_manager.h"
#include "game/core/level_manager.h"
#include "game/core/main_director.h"
#include "game/player/camera_manager.h"
#include "game/player/helicopter_controller.h"
#include "game/progress/local_data_manager.h"
#include "game/ui/preloader_screen.h"
#include "tests/support/game_harness.h"
#include "tests/support/input_driver.h"
#include "tests/support/offscreen_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

bool InView(const Camera& camera, const Vector3& at, float aheadOf) {
    if (at.z < aheadOf + 8.0f) return false;
    const Vector3 view = camera.WorldToViewportPoint(at);
    return view.x > 0.15f && view.x < 0.85f && view.y > 0.2f && view.y < 0.8f && view.z > 0;
}

// The nearest hit area ahead that the camera shows inside the screen's middle band.
// Enemies of the track without hit areas of their own get one, so the aim has
// something to meet.
Collider* EnemyInView(const Camera& camera, float aheadOf) {
    const int hitArea = LayerMask::NameToLayer("HitArea");
    std::vector<Transform*> all;
    FindObjectsOfType(all);
    for (Transform* object : all) {
        const std::string& name = object->gameObject()->name();
        if ((name != "Small Enemy" && name != "Big Enemy") || object->GetComponentInChildren<Collider>()) continue;
        GameObject* area = GameObject::Create("Hit Area", object);
        area->SetLayer(hitArea);
        area->transform()->SetLocalPosition({0, 1.2f, 0});
        area->AddComponent<BoxCollider>()->SetSize({0.8f, 2.4f, 0.8f});
    }
    std::vector<Collider*> colliders;
    FindObjectsOfType(colliders);
    Collider* best = nullptr;
    for (Collider* collider : colliders) {
        if (collider->gameObject()->layer() != hitArea) continue;
        const Vector3 at = collider->transform()->position();
        if (!InView(camera, at, aheadOf)) continue;
        if (!best || at.z < best->transform()->position().z) best = collider;
    }
    return best;
}

TEST(RidingView, TheCameraRidesTheHelicopterThatFiresAtTheEnemyUnderTheFinger) {
    Prefs store;
    store.OpenInMemory();
    GameHarness game({.scene = "startup"});
    OffscreenFrame frame;
    ASSERT_TRUE(frame.ok()) << frame.error();
    ASSERT_NE(LocalDataManager::Instance(), nullptr);
    LocalDataManager::Instance()->UseStore(store);
    // The test starts the game by hand; the preloader would start it again at 1.5 s.
    if (PreloaderScreen* preloader = PreloaderScreen::instance()) Destroy(preloader->gameObject());
    game.Step(1);
    MainDirector::Instance()->LoadData();
    GamePlayManager* flow = GamePlayManager::Instance();
    ASSERT_TRUE(game.StepUntil([&] { return flow->IsLevelReady(); }, 120));

    HelicopterController* heli = HelicopterController::Instance();
    CameraManager* camera = CameraManager::Instance();
    ASSERT_NE(heli, nullptr);
    ASSERT_NE(camera, nullptr);
    // The level set-up parked both at the world's start points.
    const LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    EXPECT_LT(Math::Distance(heli->transform()->position(), level->heliStartPos->position()), 1e-4f);
    EXPECT_LT(Math::Distance(camera->transform()->position(), level->camStartPos->position()), 1e-4f);
    game.Step(5);
    ASSERT_TRUE(TapObject(game, "Gui/Canvas/GamePlay/Content/StartGroup/Start"));
    ASSERT_TRUE(game.StepUntil([&] { return heli->isFollowEnabled && camera->isRiding(); }, 300));
    game.Step(30);

    const Camera& view = *CameraManager::MainCamera();
    Collider* enemy = nullptr;
    ASSERT_TRUE(game.StepUntil([&] { return (enemy = EnemyInView(view, flow->GetPlayerObject()->transform()->position().z)); }, 400));
    ScriptedInput input;
    input.Press(0, Vector2(view.WorldToScreenPoint(enemy->transform()->position())));
    HelicopterGun* gun = heli->currentGun();
    const int64_t before = gun->shotsFired();
    for (int i = 0; i < 20; ++i) {
        input.MoveTo(0, Vector2(view.WorldToScreenPoint(enemy->transform()->position())));
        game.Step(1);
    }
    EXPECT_GT(gun->shotsFired(), before);
    ASSERT_TRUE(heli->lastAimHit().collider);
    EXPECT_EQ(heli->lastAimHit().collider.Get(), enemy);
    if (const char* folder = std::getenv("BRAKMOOR_SHOTS")) {
        EXPECT_TRUE(frame.Save(std::string(folder) + "/heli_riding.png"));
    }
    input.Release(0);
    game.Step(1);
}

}  // namespace
}  // namespace brakmoor

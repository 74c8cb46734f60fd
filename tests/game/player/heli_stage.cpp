/*
 * Builds a small scene by hand for helicopter and camera tests, and offers helpers that place
 * enemies and targets in whatever scene is current. The constructor creates the saved-progress
 * manager and the pools first, then the pad, menu view and runner, then the camera and helicopter,
 * and parks both before it steps one frame. From there a test calls TakeOff to start the follow,
 * and Park to return to the start points.
 */
#include "tests/game/player/heli_stage.h"

#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/player_data.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/track/opponents/obstacle_hit_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brakmoor {
namespace {

GameObject* FromTemplate(const char* name) {
    std::vector<std::string> errors;
    GameObject* original = SceneManager::Instance().prefabs().Get(name, errors);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return original ? Instantiate(*original) : nullptr;
}

}  // namespace

ObstacleEnemy* PlaceEnemy(std::string_view prefab, const Vector3& position) {
    std::vector<std::string> errors;
    GameObject* source = SceneManager::Instance().prefabs().Get(prefab, errors);
    EXPECT_NE(source, nullptr) << (errors.empty() ? std::string(prefab) : errors.front());
    if (!source) return nullptr;
    GameObject* object = Instantiate(*source);
    // A yaw of 180 turns forward from +z to -z, so an enemy placed ahead faces back towards the
    // runner.
    object->transform()->SetPositionAndRotation(position, Math::Euler(0, 180, 0));
    auto* enemy = object->GetComponent<ObstacleEnemy>();
    EXPECT_NE(enemy, nullptr) << prefab;
    if (enemy) enemy->OnSpawn(nullptr);
    return enemy;
}

Vector3 AimPoint(ObstacleEnemy& enemy) {
    ObstacleHitArea* area = enemy.GetManHitArea();
    const Collider* collider = area ? area->GetComponent<Collider>() : nullptr;
    // Without a hit area or collider the aim falls back to the enemy's own origin.
    if (!collider) return enemy.transform()->position();
    // The collider's centre is in its local space, so it goes through the transform to follow the
    // enemy's position and rotation.
    return collider->transform()->TransformPoint(collider->center());
}

HeliStage::HeliStage() : game_(GameHarness::Options{}) {
    store_.OpenInMemory();
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<LocalDataManager>()->UseStore(store_);
    FromTemplate("track/pool_manager");

    GameObject* level = GameObject::Create("Level");
    pad_ = GameObject::Create("HeliStart", level->transform())->transform();
    pad_->SetPosition({-4.5f, kPadHeight, -3});
    camStart_ = GameObject::Create("CamStart", level->transform())->transform();
    camStart_->SetPositionAndRotation({3, 3.2f, -4.5f}, Math::Euler(13, -20, 0));
    runner_ = GameObject::Create("Runner")->transform();
    runner_->SetPosition({0, 0, 2});

    GameObject* view = GameObject::Create("Main Camera");
    view->SetTag("MainCamera");
    camera_ = view->AddComponent<Camera>();
    cameraManager_ = view->AddComponent<CameraManager>();

    GameObject* heli = FromTemplate("player/helicopter");
    heli_ = heli ? heli->GetComponent<HelicopterController>() : nullptr;
    EXPECT_NE(heli_, nullptr);
    Park();
    game_.Step(1);
}

void HeliStage::Park() {
    heli_->MoveToTrans(pad_, true, false);
    cameraManager_->MoveToInitCamPos(camStart_);
}

bool HeliStage::TakeOff() {
    heli_->OnStartGame(runner_);
    // Both flags must hold in the same frame. The climb from 0.35 at 0.1 a frame takes 38 raises
    // to pass 4.07, well inside the 400 steps.
    return game_.StepUntil([&] { return heli_->isFollowEnabled && cameraManager_->isRiding(); }, 400);
}

// Counts levels beaten, so 3 means level 4 is the one being played.
void HeliStage::SetPlayerLevel(int32_t beaten) { LocalDataManager::GetPlayerData()->playerLevel = beaten; }

GameObject& HeliStage::AddTarget(const Vector3& position, const Vector3& size) {
    GameObject* target = GameObject::Create("Target");
    target->SetLayer(LayerMask::NameToLayer("HitArea"));
    target->transform()->SetPosition(position);
    target->AddComponent<BoxCollider>()->SetSize(size);
    return *target;
}

}  // namespace brakmoor

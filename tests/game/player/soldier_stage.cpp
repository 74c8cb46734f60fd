/*
 * Sets up the floor and the game flow's manager, then takes the soldier through his menu and
 * start. The manager gets its level values and the player template before MakeSoldier asks it for
 * a player, and the upgrades sit on the same object. The stage keeps plain pointers to what the
 * engine's scene holds.
 */
#include "tests/game/player/soldier_stage.h"

#include "engine/anim/animator.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "game/core/game_play_manager.h"
#include "game/progress/upgrade_cost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brakmoor {

SoldierStage::SoldierStage() : game_(GameHarness::Options{}) {
    GameObject* floor = GameObject::Create("Floor");
    floor->SetLayer(12);
    floor->transform()->SetPosition({0, -0.5f, 200});
    // One unit thick around y = -0.5, its top is at y = 0; it runs from z = -100 to 500.
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 600});
    GameObject* flow = GameObject::Create("GamePlayManager");
    upgrades_ = flow->AddComponent<UpgradeCost>();
    flow_ = flow->AddComponent<GamePlayManager>();
    flow_->levelValues = GamePlayManager::LevelValuesFor(1);
    std::vector<std::string> errors;
    flow_->playerPrefab = SceneManager::Instance().prefabs().Get("player/soldier", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    MakeSoldier();
}

Player& SoldierStage::MakeSoldier(float yaw) {
    if (player_) {
        Destroy(player_->gameObject());
        // The frame lets the destruction take effect, so that the manager finds no player and
        // makes a new one. References to the old soldier are dead from here on.
        game_.Step(1);
    }
    flow_->OnSceneLoaded("stage", 1);  // makes the player when there is none
    GameObject* copy = flow_->GetPlayerObject();
    copy->transform()->SetRotation(Math::Euler(0, yaw, 0));
    player_ = copy->GetComponent<Player>();
    game_.Step(1);
    return *player_;
}

void SoldierStage::StartRun() {
    player_->InitPlayer();
    // Ten frames, 0.22 s, outlast the menu's delay.
    game_.Step(10);
    player_->OnStartGame();
    EXPECT_TRUE(game_.StepUntil([&] { return player_->isActive; }, 400));
}

GameObject& SoldierStage::AddVolume(float z, std::string_view tag, std::string_view name) {
    GameObject* volume = GameObject::Create(name);
    volume->SetTag(tag);
    volume->SetLayer(14);
    volume->transform()->SetPosition({0, 1, z});
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize({6, 2, 0.5f});
    box->SetIsTrigger(true);
    return *volume;
}

std::string_view SoldierStage::controllerPath() const {
    return player_->animator()->runtimeController().path();
}

}  // namespace brakmoor

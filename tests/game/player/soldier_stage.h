#pragma once
// A stage for the soldier's tests: the real engine, headless, with a long floor, the
// game flow's manager and its upgrades (so upgrade levels can be set), and the soldier
// made from his template at the origin as the game flow's player.

#include "engine/core/game_object.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_locomotion.h"
#include "game/player/player.h"
#include "tests/support/game_harness.h"

#include <string_view>

namespace brakmoor {

class GamePlayManager;
class UpgradeCost;

class SoldierStage {
public:
    SoldierStage();

    GameHarness& game() { return game_; }
    Player& player() { return *player_; }
    UpgradeCost& upgrades() { return *upgrades_; }
    GamePlayManager& flow() { return *flow_; }

    // A new soldier from the template (the old one is destroyed), facing `yaw` degrees.
    Player& MakeSoldier(float yaw = 0);
    // Menu, Start, and the frames until he runs.
    void StartRun();
    // A box volume centred at z ahead on the floor, with a tag and a name.
    GameObject& AddVolume(float z, std::string_view tag, std::string_view name = "Volume");
    // The name of the animator's controller file the soldier plays now.
    std::string_view controllerPath() const;

private:
    GameHarness game_;
    Player* player_ = nullptr;
    UpgradeCost* upgrades_ = nullptr;
    GamePlayManager* flow_ = nullptr;
};

}  // namespace brakmoor

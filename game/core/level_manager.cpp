/*
 * Sets a world scene up for the menu and later starts the run by passing the work to the player,
 * track, helicopter and camera. Both steps look the managers up anew on each call, so none is held
 * across a scene load.
 */
#include "game/core/level_manager.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/manager_instance.h"
#include "game/player/camera_manager.h"
#include "game/player/helicopter_controller.h"
#include "game/player/player.h"
#include "game/track/segments/platform.h"
#include "game/track/pools/platform_pool.h"
#include "game/track/segments/platform_spawner.h"

namespace brakmoor {

Ref<LevelManager> LevelManager::_instance;

// The last one to wake replaces the one before.
void LevelManager::Awake() { _instance = this; }

LevelManager* LevelManager::Instance() { return FindManager(_instance); }

// The player object is moved before InitPlayer runs, so that call finds it at the start point.
// Each manager has its own null test: a missing one skips its step and the rest still run.
void LevelManager::InitLevel() {
    const GamePlayManager* flow = GamePlayManager::Instance();
    GameObject* player = flow ? flow->GetPlayerObject() : nullptr;
    if (player && playerStartPos) {
        player->transform()->SetPositionAndRotation(playerStartPos->position(), playerStartPos->rotation());
    } else if (!playerStartPos) {
        // Logged with or without a player; a missing player alone passes silently.
        Log::ErrorFor(this, "LevelManager: no playerStartPos");
    }
    if (Player* soldier = flow ? flow->GetPlayer() : nullptr) soldier->InitPlayer();
    if (PlatformSpawner* track = PlatformSpawner::Instance()) track->InitPlatforms();
    if (HelicopterController* heli = HelicopterController::Instance()) heli->MoveToTrans(heliStartPos.Get(), true, false);
    if (CameraManager* camera = CameraManager::Instance()) camera->MoveToInitCamPos(camStartPos.Get());
}

void LevelManager::StartGameplay() {
    if (PlatformSpawner* track = PlatformSpawner::Instance()) track->OnStartPlay();
    const GamePlayManager* flow = GamePlayManager::Instance();
    GameObject* player = flow ? flow->GetPlayerObject() : nullptr;
    // The helicopter is handed the player's transform, so without a player only the track starts.
    if (HelicopterController* heli = HelicopterController::Instance(); heli && player) heli->OnStartGame(player->transform());
}

}  // namespace brakmoor

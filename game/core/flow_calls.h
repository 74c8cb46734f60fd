#pragma once
// The calls a lower floor of the game (progress, services, ui, track, player,
// autoplay_view, tools) may make up into the flow that orchestrates it: the handful its
// behaviour needs, so none includes the flow's managers whole (docs/architecture.md,
// "The game's floors"). Each goes to the running GamePlayManager or MainDirector and,
// when there is none, does nothing or answers the empty value named beside it.

#include "engine/core/math.h"
#include "game/core/level_values.h"

#include <cstdint>

namespace brakmoor {

class EnemyBoss;
class GameObject;
class Player;
class ScreenBase;
class UpgradeCost;

namespace flow {

// The current level's opponent values; null without a flow.
const LevelValues* CurrentLevelValues();

// Start-up (MainDirector).
void LoadSavedProgress();
// False without a director, so the caller can say so.
bool HandOverLoadedProgress();
void SetCurrentScreen(ScreenBase* screen);

// The run (GamePlayManager).
bool HasFlow();
// The menu is up (the gameplay screen at its menu), or there is no gameplay screen at all.
bool AtMenu();
bool IsLevelReady();
void StartGameplay();
void EndGameplay();
void OnClosePopUp();
void OnUpgrade(int track);
void SetWorld(int32_t sceneIndex);
void SetCredit(int64_t change);
void OnGoldCollect(int32_t value);
void PlayExplosionAtPos(const Vector3& position);
// The credit check of the flow on flowObject (false when it has none).
bool CanAfford(const GameObject& flowObject, int64_t cost);
// True when flowObject carries the flow.
bool CarriesFlow(const GameObject& flowObject);

// The boss: the one picked and set up for this level (null without a flow), the one in
// play, and the fight's start and end.
EnemyBoss* GetBoss();
EnemyBoss* CurrentBoss();
void BeginBossFight();
void EndBossFight();

// Who plays (null without a flow).
Player* GetPlayer();
GameObject* GetPlayerObject();
UpgradeCost* GetUpgrade();

// Feedback and the level's scaling (GamePlayManager's statics).
void OnButtonClick();
int32_t CurrentLevel();
int64_t ValueForLevel(int64_t baseValue, int32_t level);
int64_t ValueForUpgradeLevel(int64_t baseValue, int32_t level);
int64_t Lerp(int64_t a, int64_t b, float t);
// The helicopter gun's level-1 damage.
int64_t HeliGunBaseDamage();

}  // namespace flow
}  // namespace brakmoor

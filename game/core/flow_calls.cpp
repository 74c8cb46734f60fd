/*
 * Passes calls from the lower floors on to the running GamePlayManager or MainDirector. The
 * manager is looked up anew in each call that needs one, so nothing here holds a pointer across
 * scene loads. AtMenu asks the gameplay screen instead, and the level and scaling calls go to
 * statics, so these answer without a running flow.
 */
#include "game/core/flow_calls.h"

#include "engine/core/game_object.h"
#include "game/core/game_play_manager.h"
#include "game/core/main_director.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/screen_base.h"

namespace brakmoor::flow {

// Points into the manager itself, so it must not outlive it. After a won level the values behind
// it are replaced in stages, not all at once.
const LevelValues* CurrentLevelValues() {
    const GamePlayManager* manager = GamePlayManager::Instance();
    return manager ? &manager->levelValues : nullptr;
}

void LoadSavedProgress() {
    if (MainDirector* director = MainDirector::Instance()) director->LoadData();
}

bool HandOverLoadedProgress() {
    MainDirector* director = MainDirector::Instance();
    if (!director) return false;
    // True means a director was found and called; it says nothing about how the hand-over went.
    director->OnDataLoadComplete();
    return true;
}

void SetCurrentScreen(ScreenBase* screen) { MainDirector::_currentScreen = screen; }

bool HasFlow() { return GamePlayManager::Instance() != nullptr; }

bool AtMenu() {
    const GamePlayScreen* screen = GamePlayScreen::Instance();
    // No screen counts as being at the menu, while the other yes-or-no queries here answer false
    // when nothing is there to ask.
    return !screen || screen->IsAtMenu();
}

bool IsLevelReady() {
    const GamePlayManager* manager = GamePlayManager::Instance();
    return manager && manager->IsLevelReady();
}

void StartGameplay() {
    // The manager ignores the call as well while its level is still loading.
    if (GamePlayManager* manager = GamePlayManager::Instance()) manager->StartGameplay();
}

void EndGameplay() {
    if (GamePlayManager* manager = GamePlayManager::Instance()) manager->EndGameplay();
}

void OnClosePopUp() {
    if (GamePlayManager* manager = GamePlayManager::Instance()) manager->OnClosePopUp();
}

void OnUpgrade(int track) {
    if (GamePlayManager* manager = GamePlayManager::Instance()) manager->OnUpgrade(track);
}

void SetWorld(int32_t sceneIndex) {
    if (GamePlayManager* manager = GamePlayManager::Instance()) manager->SetWorld(sceneIndex);
}

void SetCredit(int64_t change) {
    // A change and not a new balance: -50 takes 50 coins away.
    if (GamePlayManager* manager = GamePlayManager::Instance()) manager->SetCredit(change);
}

void OnGoldCollect(int32_t value) {
    // The value is the one on the coin's template; the manager looks up what it is worth at the
    // present upgrade level.
    if (GamePlayManager* manager = GamePlayManager::Instance()) manager->OnGoldCollect(value);
}

void PlayExplosionAtPos(const Vector3& position) {
    if (GamePlayManager* manager = GamePlayManager::Instance()) manager->PlayExplosionAtPos(position);
}

bool CanAfford(const GameObject& flowObject, int64_t cost) {
    // Asks the manager on the given object, not the running one. The comparison is strict: a cost
    // of 100 needs a balance of at least 101.
    const GamePlayManager* manager = flowObject.GetComponent<GamePlayManager>();
    return manager && manager->CheckForSufficientCredit(cost);
}

bool CarriesFlow(const GameObject& flowObject) { return flowObject.GetComponent<GamePlayManager>() != nullptr; }

EnemyBoss* GetBoss() {
    GamePlayManager* manager = GamePlayManager::Instance();
    // Not a plain getter: each call takes a boss from a pool and sets it up. CurrentBoss looks
    // without taking.
    return manager ? manager->GetBoss() : nullptr;
}

EnemyBoss* CurrentBoss() {
    const GamePlayManager* manager = GamePlayManager::Instance();
    return manager ? manager->GetCurrBoss() : nullptr;
}

void BeginBossFight() {
    if (GamePlayManager* manager = GamePlayManager::Instance()) manager->BeginBossFight();
}

void EndBossFight() {
    if (GamePlayManager* manager = GamePlayManager::Instance()) manager->EndBossFight();
}

Player* GetPlayer() {
    const GamePlayManager* manager = GamePlayManager::Instance();
    return manager ? manager->GetPlayer() : nullptr;
}

GameObject* GetPlayerObject() {
    const GamePlayManager* manager = GamePlayManager::Instance();
    return manager ? manager->GetPlayerObject() : nullptr;
}

UpgradeCost* GetUpgrade() {
    const GamePlayManager* manager = GamePlayManager::Instance();
    return manager ? manager->GetUpgrade() : nullptr;
}

void OnButtonClick() { GamePlayManager::OnButtonClick(); }

int32_t CurrentLevel() { return GamePlayManager::CurrentLevel(); }

int64_t ValueForLevel(int64_t baseValue, int32_t level) { return GamePlayManager::ValueForLevel(baseValue, level); }

int64_t ValueForUpgradeLevel(int64_t baseValue, int32_t level) {
    return GamePlayManager::ValueForUpgradeLevel(baseValue, level);
}

int64_t Lerp(int64_t a, int64_t b, float t) { return GamePlayManager::Lerp(a, b, t); }

int64_t HeliGunBaseDamage() { return GamePlayManager::kHeliGunBaseDmg; }

}  // namespace brakmoor::flow

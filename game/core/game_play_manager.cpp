#include "game/core/game_play_manager.h"

#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "game/core/global_class.h"
#include "game/core/manager_instance.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/upgrade_cost.h"

#include <limits>

namespace brakmoor {

Ref<GamePlayManager> GamePlayManager::_instance;

void GamePlayManager::Awake() {
    App& app = App::Global();
    app.SetSleepTimeout(App::kNeverSleep);
    app.SetTargetFrameRate(kTargetFrameRate);
    _instance = this;
    thisUpgrades = GetComponent<UpgradeCost>();
    if (!thisUpgrades) Log::ErrorFor(this, "GamePlayManager: no UpgradeCost on its object");
}

GamePlayManager* GamePlayManager::Instance() { return FindManager(_instance); }

UpgradeCost* GamePlayManager::GetUpgrade() const { return thisUpgrades.Get(); }

void GamePlayManager::InitManager() {
    UpgradeCost* upgrades = thisUpgrades.Get();
    PlayerData* data = LocalDataManager::GetPlayerData();
    if (upgrades && data) {
        upgrades->SetAllNextData(*data);
    } else {
        Log::ErrorFor(this, "GamePlayManager: upgrade prices need an UpgradeCost and loaded progress");
    }
    GlobalClass::enableColor = Color(1, 1, 1, 1);
    GlobalClass::disableColor = Color(1, 1, 1, 0.5f);
    StartRoutine(CalculateValuesOnLevelUp());
    // The coin templates register their base values (AddGoldValue) before this.
    CalculateAllGoldValue();
}

int32_t GamePlayManager::CurrentLevel() {
    const int32_t saved = LocalDataManager::PlayerLevel();
    return saved == std::numeric_limits<int32_t>::max() ? saved : saved + 1;
}

Routine GamePlayManager::CalculateValuesOnLevelUp() {
    // The level is read once: every stage uses the level the routine started with.
    const LevelValues values = LevelValuesFor(CurrentLevel());
    levelValues.propObsHealth = values.propObsHealth;
    levelValues.smallEnemyHealth = values.smallEnemyHealth;
    levelValues.smallEnemyDamage = values.smallEnemyDamage;
    co_await GlobalClass::update_EOF;
    levelValues.mediumEnemyHealth = values.mediumEnemyHealth;
    levelValues.mediumEnemyDamage = values.mediumEnemyDamage;
    co_await GlobalClass::update_EOF;
    levelValues.bossEnemyHealth = values.bossEnemyHealth;
    levelValues.bossEnemyDamage = values.bossEnemyDamage;
}

void GamePlayManager::CalculateAllGoldValue() {
    const UpgradeCost* upgrades = thisUpgrades.Get();
    const int32_t level = upgrades ? upgrades->currUpgrade(4) : 1;
    for (auto& [base, worth] : goldValues) worth = GoldValueAtUpgrade(base, level);
}

bool GamePlayManager::AddGoldValue(int32_t goldValue) {
    if (!goldValues.emplace(goldValue, goldValue).second) {
        Log::ErrorFor(this, "GamePlayManager: two coin templates have the value {}; their values must differ", goldValue);
        return false;
    }
    return true;
}

int64_t GamePlayManager::OnGoldCollect(int32_t value) {
    const auto found = goldValues.find(value);
    if (found == goldValues.end()) {
        Log::ErrorFor(this, "GamePlayManager: a coin of value {} was collected but no coin template has it", value);
        return 0;
    }
    return found->second;
}

void GamePlayManager::CalculateLevelWinCoins() { levelWinCoins = LevelWinCoins(CurrentLevel()); }

bool GamePlayManager::CheckForSufficientCredit(int64_t _checkCredit) const {
    return _checkCredit < LocalDataManager::PlayerCredit();
}

}  // namespace brakmoor

#include "game/progress/player_data.h"

#include "engine/core/log.h"
#include "game/progress/local_data_manager.h"

namespace brakmoor {

void PlayerData::SetUpgrade1(int32_t level) {
    upgradeValue1 = level;
    SaveUpgrades();
}

void PlayerData::SetUpgrade2(int32_t level) {
    upgradeValue2 = level;
    SaveUpgrades();
}

void PlayerData::SetUpgrade3(int32_t level) {
    upgradeValue3 = level;
    SaveUpgrades();
}

void PlayerData::SetUpgrade4(int32_t level) {
    upgradeValue4 = level;
    SaveUpgrades();
}

void PlayerData::SetUpgrade5(int32_t level) {
    upgradeValue5 = level;
    SaveUpgrades();
}

void PlayerData::SaveUpgrades() {
    if (LocalDataManager* manager = LocalDataManager::Instance()) {
        manager->SaveUpgrades();
        return;
    }
    Log::Error("PlayerData: no LocalDataManager to save the upgrade levels");
}

}  // namespace brakmoor

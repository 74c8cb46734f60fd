/*
 * Maps upgrade numbers to array slots and passes a changed level on to LocalDataManager for
 * saving.
 */
#include "game/progress/player_data.h"

#include "engine/core/log.h"
#include "game/progress/local_data_manager.h"

#include <algorithm>
#include <cassert>

namespace brakmoor {
namespace {

size_t Slot(int upgrade) {
    assert(upgrade >= 1 && upgrade <= PlayerData::kUpgradeCount && "upgrades are numbered 1 to 5");
    // Where assert is compiled out, 0 lands on slot 0 and 9 on slot 4.
    return static_cast<size_t>(std::clamp(upgrade, 1, PlayerData::kUpgradeCount) - 1);
}

}  // namespace

int32_t PlayerData::upgradeValue(int upgrade) const { return upgradeValues[Slot(upgrade)]; }

void PlayerData::SetUpgrade(int upgrade, int32_t level) {
    upgradeValues[Slot(upgrade)] = level;
    SaveUpgrades();
}

void PlayerData::SaveUpgrades() {
    if (LocalDataManager* manager = LocalDataManager::Instance()) {
        // The manager stores its own record, so a level set on another PlayerData does not reach
        // the store.
        manager->SaveUpgrades();
        return;
    }
    Log::Error("PlayerData: no LocalDataManager to save the upgrade levels");
}

}  // namespace brakmoor

#pragma once
// The saved progress in memory. LocalDataManager owns the one record and writes each
// piece to the preference store when it changes.

#include <array>
#include <cstdint>
#include <vector>

namespace brakmoor {

class PlayerData {
public:
    static constexpr int kUpgradeCount = 5;

    int32_t playerLevel = 0;  // levels beaten; the level shown and scaled is playerLevel + 1
    int32_t currWorldIndex = 0;
    float bossHealth = 1.0f;  // share of the boss's hit points left at the last death in his fight
    std::vector<bool> worldUnloackArray;
    int64_t playerCredit = 0;
    // Levels of upgrades 1 to 5, at [0] to [4].
    std::array<int32_t, kUpgradeCount> upgradeValues{1, 1, 1, 1, 1};

    // Upgrade 1..5; a number outside that range is a caller's fault (asserted, clamped).
    int32_t upgradeValue(int upgrade) const;
    // Stores the level and saves all five upgrade levels.
    void SetUpgrade(int upgrade, int32_t level);

private:
    static void SaveUpgrades();
};

}  // namespace brakmoor

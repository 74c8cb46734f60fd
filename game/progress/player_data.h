#pragma once
// The saved progress in memory. LocalDataManager owns the one record and writes each
// piece to the preference store when it changes.

#include <cstdint>
#include <vector>

namespace brakmoor {

class PlayerData {
public:
    int32_t playerLevel = 0;  // levels beaten; the level shown and scaled is playerLevel + 1
    int32_t currWorldIndex = 0;
    float bossHealth = 1.0f;  // share of the boss's hit points left at the last death in his fight
    std::vector<bool> worldUnloackArray;
    int64_t playerCredit = 0;
    int32_t upgradeValue1 = 1;
    int32_t upgradeValue2 = 1;
    int32_t upgradeValue3 = 1;
    int32_t upgradeValue4 = 1;
    int32_t upgradeValue5 = 1;

    // Each stores the level and saves all five upgrade levels.
    void SetUpgrade1(int32_t level);
    void SetUpgrade2(int32_t level);
    void SetUpgrade3(int32_t level);
    void SetUpgrade4(int32_t level);
    void SetUpgrade5(int32_t level);

private:
    static void SaveUpgrades();
};

}  // namespace brakmoor

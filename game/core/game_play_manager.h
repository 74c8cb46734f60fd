#pragma once
// The game-flow manager: one persistent component that keeps the opponents' values
// for the current level, the coin-value table and the upgrade component on its own
// object, and offers the growth functions everything that scales uses.

#include "engine/core/reflect.h"

#include <cstdint>
#include <map>

namespace brakmoor {

class UpgradeCost;

class GamePlayManager : public Component {
    BRAKMOOR_REFLECT(GamePlayManager)
public:
    static constexpr int kTargetFrameRate = 45;
    // Level-1 damage of the helicopter's gun, which grows with the level like an opponent.
    static constexpr int32_t kHeliGunBaseDmg = 10;

    // Hit points and damage of the opponents at one level.
    struct LevelValues {
        int64_t propObsHealth = 0;
        int64_t smallEnemyHealth = 0;
        int64_t smallEnemyDamage = 0;
        int64_t mediumEnemyHealth = 0;
        int64_t mediumEnemyDamage = 0;
        int64_t bossEnemyHealth = 0;
        int64_t bossEnemyDamage = 0;
    };

    // Reward of the level just won: computed when the popup opens, paid when it closes.
    int64_t levelWinCoins = 0;
    // The current level's opponents; read by obstacles and the boss when they spawn.
    LevelValues levelValues;
    // Base value of a coin template -> what such a coin is worth now.
    std::map<int32_t, int64_t> goldValues;

    void Awake() override;

    static GamePlayManager* Instance();
    UpgradeCost* GetUpgrade() const;

    void InitManager();

    // Growth of opponents with the level and of the player with upgrade levels. The
    // fractional steps go through 32-bit floats on purpose: these are the balanced
    // numbers. Past the 64-bit range the values stay at its top. isLog has no effect.
    static int64_t ValueForLevel(int64_t baseValue, int32_t currLevel, bool isLog = false);
    static int64_t ValueForUpgradeLevel(int64_t baseValue, int32_t currLevel, bool isLog = false);
    // In 32-bit floats like the health refill it drives; t is clamped to [0, 1].
    static int64_t Lerp(int64_t a, int64_t b, float t);
    // Degrees into [0, 360).
    static float ClampAngle(float eulerAngles);
    // Coins for reaching level n (the number of the level just reached).
    static int64_t LevelWinCoins(int32_t n);
    // A coin of base value k at coin-upgrade level u4: k + k * (u4 - 1) / 5, rounded down.
    static int64_t GoldValueAtUpgrade(int32_t k, int32_t u4);
    static LevelValues LevelValuesFor(int32_t level);
    // The level shown and scaled: saved level + 1.
    static int32_t CurrentLevel();

    // Opponent values for the current level, spread over three frames.
    Routine CalculateValuesOnLevelUp();
    void CalculateAllGoldValue();
    // Registers a coin template's base value with itself as its worth; false (logged)
    // when the value is registered already.
    bool AddGoldValue(int32_t goldValue);
    // What a collected coin of this base value adds to the balance; 0 (logged) for a
    // value no template registered.
    int64_t OnGoldCollect(int32_t value);
    void CalculateLevelWinCoins();
    // The balance must exceed the price: equal is not enough.
    bool CheckForSufficientCredit(int64_t _checkCredit) const;

private:
    static Ref<GamePlayManager> _instance;
    Ref<UpgradeCost> thisUpgrades;
};

BRAKMOOR_COMPONENT(GamePlayManager, BRAKMOOR_METHOD(InitManager), BRAKMOOR_METHOD(CalculateAllGoldValue), BRAKMOOR_METHOD(OnGoldCollect),
                   BRAKMOOR_METHOD(CalculateLevelWinCoins));

}  // namespace brakmoor

// The growth functions of GamePlayManager. The 32-bit float steps are the balance:
// keep the float type and the separate rounding of each operation.

#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/core/settings/saturating.h"

#include <cmath>
#include <limits>

namespace brakmoor {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Through a 32-bit float, truncated back toward zero.
int64_t FractionalStep(int64_t value, float factor) {
    const float product = static_cast<float>(value) * factor;
    return Saturating::FromFloat(product);
}

int64_t LevelStep(int64_t value, int64_t level) {
    return level % 3 == 0 ? FractionalStep(value, 2.5f) : Saturating::Mul(value, 2);
}

int64_t UpgradeStep(int64_t value, int64_t level) {
    return level % 10 == 0 ? Saturating::Mul(value, 3) : FractionalStep(value, 1.5f);
}

// Steps for levels 2..currLevel. Below 1 a single step, chosen by the level itself.
// 0 and both ends of the range are fixed points of every step, so the loop stops
// there: a huge level costs no more than a level just past saturation.
template <class Step>
int64_t Grow(int64_t baseValue, int32_t currLevel, Step step) {
    if (currLevel == 1) return baseValue;
    if (currLevel < 1) return step(baseValue, currLevel);
    int64_t value = baseValue;
    for (int64_t level = 2; level <= currLevel; ++level) {
        value = step(value, level);
        if (value == 0 || value == kMax || value == kMin) break;
    }
    return value;
}

}  // namespace

int64_t GamePlayManager::ValueForLevel(int64_t baseValue, int32_t currLevel, bool /*isLog*/) {
    return Grow(baseValue, currLevel, LevelStep);
}

int64_t GamePlayManager::ValueForUpgradeLevel(int64_t baseValue, int32_t currLevel, bool /*isLog*/) {
    return Grow(baseValue, currLevel, UpgradeStep);
}

GamePlayManager::LevelValues GamePlayManager::LevelValuesFor(int32_t level) {
    return {
        .propObsHealth = ValueForLevel(GlobalClass::propObsBaseHp, level),
        .smallEnemyHealth = ValueForLevel(GlobalClass::smallEnemyBaseHp, level),
        .smallEnemyDamage = ValueForLevel(GlobalClass::smallEnemyBaseDmg, level),
        .mediumEnemyHealth = ValueForLevel(GlobalClass::medEnemyBaseHp, level),
        .mediumEnemyDamage = ValueForLevel(GlobalClass::medEnemyBaseDmg, level),
        .bossEnemyHealth = ValueForLevel(GlobalClass::lvlBossBaseHP, level),
        .bossEnemyDamage = ValueForLevel(GlobalClass::lvlBossBaseDmg, level),
    };
}

int64_t GamePlayManager::Lerp(int64_t a, int64_t b, float t) {
    if (!(t >= 0.0f)) t = 0.0f;  // NaN too
    if (t > 1.0f) t = 1.0f;
    const float span = static_cast<float>(Saturating::Sub(b, a));
    const float scaled = t * span;
    const float result = scaled + static_cast<float>(a);
    return Saturating::FromFloat(result);
}

float GamePlayManager::ClampAngle(float eulerAngles) {
    // The whole turns stay a float: an integer would overflow for huge angles.
    const float turns = std::ceil(eulerAngles / 360.0f);
    const float x = eulerAngles - turns * 360.0f;
    return x < 0.0f ? x + 360.0f : x;
}

int64_t GamePlayManager::LevelWinCoins(int32_t n) {
    const int64_t square = Saturating::Mul(n, n);
    if (n <= 9) return Saturating::Mul(square, 100);
    if (n <= 19) return Saturating::Mul(square, 200);
    if (n <= 29) return Saturating::Mul(square, 400);
    return Saturating::Mul(Saturating::Mul(square, n), 200);
}

int64_t GamePlayManager::GoldValueAtUpgrade(int32_t k, int32_t u4) {
    const int64_t base = k;
    return base + base * (static_cast<int64_t>(u4) - 1) / 5;
}

}  // namespace brakmoor

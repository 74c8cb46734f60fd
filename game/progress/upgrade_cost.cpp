#include "game/progress/upgrade_cost.h"

#include "engine/core/log.h"
#include "game/core/game_play_manager.h"
#include "game/core/saturating.h"
#include "game/progress/player_data.h"

namespace brakmoor {
namespace {

// Tracks 1 to 4: n x F up to level 9, then n^2, n^3 and n^4 times F by decade.
int64_t TrackPrice(int32_t n, int64_t factor) {
    const int64_t level = n;
    int64_t power = level;
    if (n >= 10) power = Saturating::Mul(power, level);
    if (n >= 20) power = Saturating::Mul(power, level);
    if (n >= 30) power = Saturating::Mul(power, level);
    return Saturating::Mul(power, factor);
}

int64_t NextPrice(int32_t level, int32_t maximum, int64_t (*price)(int32_t)) {
    return level >= maximum ? 0 : price(level);
}

}  // namespace

void UpgradeCost::Awake() {
    thisBase = GetComponent<GamePlayManager>();
    if (!thisBase) Log::ErrorFor(this, "UpgradeCost: no GamePlayManager on its object");
}

void UpgradeCost::SetAllNextData(const PlayerData& _data) {
    currUpgrade1 = _data.upgradeValue1;
    currUpgrade2 = _data.upgradeValue2;
    currUpgrade3 = _data.upgradeValue3;
    currUpgrade4 = _data.upgradeValue4;
    currUpgrade5 = _data.upgradeValue5;
    SetNextUpgrade1();
    SetNextUpgrade2();
    SetNextUpgrade3();
    SetNextUpgrade4();
    SetNextUpgrade5();
}

void UpgradeCost::SetNextUpgrade1() { m_nextUpgrade1Cost = NextPrice(currUpgrade1, maxUpgrade1, GetUpgrade1Value); }
void UpgradeCost::SetNextUpgrade2() { m_nextUpgrade2Cost = NextPrice(currUpgrade2, maxUpgrade2, GetUpgrade2Value); }
void UpgradeCost::SetNextUpgrade3() { m_nextUpgrade3Cost = NextPrice(currUpgrade3, maxUpgrade3, GetUpgrade3Value); }
void UpgradeCost::SetNextUpgrade4() { m_nextUpgrade4Cost = NextPrice(currUpgrade4, maxUpgrade4, GetUpgrade4Value); }
void UpgradeCost::SetNextUpgrade5() { m_nextUpgrade5Cost = NextPrice(currUpgrade5, maxUpgrade5, GetUpgrade5Value); }

int64_t UpgradeCost::GetUpgrade1Value(int32_t index) { return TrackPrice(index, 100); }
int64_t UpgradeCost::GetUpgrade2Value(int32_t index) { return TrackPrice(index, 75); }
int64_t UpgradeCost::GetUpgrade3Value(int32_t index) { return TrackPrice(index, 50); }
int64_t UpgradeCost::GetUpgrade4Value(int32_t index) { return TrackPrice(index, 50); }

int64_t UpgradeCost::GetUpgrade5Value(int32_t index) {
    // Two separately rounded float products, as balanced: 75 n while floats are exact.
    const float scaled = static_cast<float>(index) * 7.5f;
    return Saturating::FromFloat(scaled * 10.0f);
}

int32_t UpgradeCost::Check(int32_t& last, int64_t price, bool isForced) const {
    if (last == kAtMaximum) return kAtMaximum;
    if (last == kAffordable && !isForced) return kAffordable;
    int32_t result = kAtMaximum;
    if (price != 0) {
        const GamePlayManager* flow = thisBase.Get();
        result = flow && flow->CheckForSufficientCredit(price) ? kAffordable : kNotAffordable;
    }
    last = result;
    return result;
}

int32_t UpgradeCost::OnCheckForUpdateUpgrade1(bool isForced) {
    return Check(lastUpgrade1CheckVal, m_nextUpgrade1Cost, isForced);
}
int32_t UpgradeCost::OnCheckForUpdateUpgrade2(bool isForced) {
    return Check(lastUpgrade2CheckVal, m_nextUpgrade2Cost, isForced);
}
int32_t UpgradeCost::OnCheckForUpdateUpgrade3(bool isForced) {
    return Check(lastUpgrade3CheckVal, m_nextUpgrade3Cost, isForced);
}
int32_t UpgradeCost::OnCheckForUpdateUpgrade4(bool isForced) {
    return Check(lastUpgrade4CheckVal, m_nextUpgrade4Cost, isForced);
}
int32_t UpgradeCost::OnCheckForUpdateUpgrade5(bool isForced) {
    return Check(lastUpgrade5CheckVal, m_nextUpgrade5Cost, isForced);
}

}  // namespace brakmoor

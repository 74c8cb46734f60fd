/*
 * Prices the five upgrade tracks and remembers whether the next level of each can be paid for.
 * SetAllNextData copies the levels from the saved record and derives each next price from them;
 * OnCheckForUpdateUpgrade then tests that price through the flow calls. Prices must be set before
 * the first check: a track's default price of 0 reads as the maximum, and that result is final.
 */
#include "game/progress/upgrade_cost.h"

#include "engine/core/log.h"
#include "game/core/flow_calls.h"
#include "game/core/settings/saturating.h"
#include "game/progress/player_data.h"

#include <algorithm>
#include <cassert>

namespace brakmoor {
namespace {

// Price factor of tracks 1 to 4.
constexpr int64_t kFactors[] = {100, 75, 50, 50};

// Tracks 1 to 4: n x F up to level 9, then n^2, n^3 and n^4 times F by decade.
int64_t TrackPrice(int32_t n, int64_t factor) {
    // Each decade multiplies by the level once more, so the price jumps at its edge: on track 1,
    // level 9 gives 9 x 100 = 900 and level 10 gives 10 x 10 x 100 = 10000.
    const int64_t level = n;
    int64_t power = level;
    if (n >= 10) power = Saturating::Mul(power, level);
    if (n >= 20) power = Saturating::Mul(power, level);
    if (n >= 30) power = Saturating::Mul(power, level);
    return Saturating::Mul(power, factor);
}

// Track 5: two separately rounded float products, as balanced: 75 n while floats are exact.
int64_t TrackFivePrice(int32_t n) {
    const float scaled = static_cast<float>(n) * 7.5f;
    return Saturating::FromFloat(scaled * 10.0f);
}

int Clamped(int number) {
    assert(number >= 1 && number <= UpgradeCost::kTrackCount && "upgrade tracks are numbered 1 to 5");
    // Track numbers start at 1 and the arrays at 0, so 5 becomes index 4; with asserts compiled
    // out, 9 does too.
    return std::clamp(number, 1, UpgradeCost::kTrackCount) - 1;
}

}  // namespace

void UpgradeCost::Awake() {
    if (!flow::CarriesFlow(*gameObject())) Log::ErrorFor(this, "UpgradeCost: no GamePlayManager on its object");
}

UpgradeCost::Track& UpgradeCost::track(int number) { return tracks[static_cast<size_t>(Clamped(number))]; }
const UpgradeCost::Track& UpgradeCost::track(int number) const {
    return tracks[static_cast<size_t>(Clamped(number))];
}

void UpgradeCost::SetAllNextData(const PlayerData& _data) {
    for (int number = 1; number <= kTrackCount; ++number) {
        track(number).currUpgrade = _data.upgradeValue(number);
        SetNextUpgrade(number);
    }
}

void UpgradeCost::SetNextUpgrade(int number) {
    Track& t = track(number);
    t.nextUpgradeCost = t.currUpgrade >= t.maxUpgrade ? 0 : GetUpgradeValue(number, t.currUpgrade);
}

int64_t UpgradeCost::GetUpgradeValue(int number, int32_t index) {
    const int i = Clamped(number);
    return i == kTrackCount - 1 ? TrackFivePrice(index) : TrackPrice(index, kFactors[i]);
}

int32_t UpgradeCost::OnCheckForUpdateUpgrade(int number, bool isForced) {
    Track& t = track(number);
    if (t.lastCheckVal == kAtMaximum) return kAtMaximum;
    if (t.lastCheckVal == kAffordable && !isForced) return kAffordable;
    // Stands when the price is 0, so a track at its maximum is never tested against the balance.
    int32_t result = kAtMaximum;
    if (t.nextUpgradeCost != 0) {
        result = flow::CanAfford(*gameObject(), t.nextUpgradeCost) ? kAffordable : kNotAffordable;
    }
    t.lastCheckVal = result;
    return result;
}

}  // namespace brakmoor

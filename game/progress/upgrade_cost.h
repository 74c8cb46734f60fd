#pragma once
// The five upgrade tracks: current levels (from the saved record), maximum levels
// (scene data, "maxUpgrade1" ... "maxUpgrade5"), the price of each next level and the
// last affordability result. Tracks are numbered 1 to 5 everywhere.

#include "engine/core/reflect.h"

#include <array>
#include <cstdint>

namespace brakmoor {

class PlayerData;

class UpgradeCost : public Component {
    BRAKMOOR_REFLECT(UpgradeCost)
public:
    static constexpr int kTrackCount = 5;
    // Affordability results.
    static constexpr int32_t kAffordable = 1;
    static constexpr int32_t kNotAffordable = 0;
    static constexpr int32_t kAtMaximum = -1;  // final: never tested again

    struct Track {
        int32_t currUpgrade = 1;
        int32_t maxUpgrade = 0;
        int64_t nextUpgradeCost = 0;  // 0 when the track is at its maximum
        int32_t lastCheckVal = 0;
    };

    void Awake() override;

    // Track 1..5; a number outside that range is a caller's fault (asserted, clamped).
    Track& track(int number);
    const Track& track(int number) const;
    int32_t currUpgrade(int number) const { return track(number).currUpgrade; }
    int64_t nextUpgradeCost(int number) const { return track(number).nextUpgradeCost; }

    // Levels from the record, then every next price.
    void SetAllNextData(const PlayerData& _data);
    void SetNextUpgrade(int number);

    // The price of the level after `index` on a track, ignoring the maximum. Computed
    // in 64 bits, where 32 bits would wrap past level 68 (track 1); they agree below
    // that, and far past it the price stays at the top of the range.
    static int64_t GetUpgradeValue(int number, int32_t index);

    // Affordability of one track, remembered: a gain of coins (isForced false) does not
    // re-test a track that was affordable, and a track at its maximum stays there.
    int32_t OnCheckForUpdateUpgrade(int number, bool isForced);

private:
    std::array<Track, kTrackCount> tracks;
};

BRAKMOOR_COMPONENT(UpgradeCost, BRAKMOOR_FIELD_ELEMENT(maxUpgrade1, tracks, 0, maxUpgrade),
                   BRAKMOOR_FIELD_ELEMENT(maxUpgrade2, tracks, 1, maxUpgrade),
                   BRAKMOOR_FIELD_ELEMENT(maxUpgrade3, tracks, 2, maxUpgrade),
                   BRAKMOOR_FIELD_ELEMENT(maxUpgrade4, tracks, 3, maxUpgrade),
                   BRAKMOOR_FIELD_ELEMENT(maxUpgrade5, tracks, 4, maxUpgrade));

}  // namespace brakmoor

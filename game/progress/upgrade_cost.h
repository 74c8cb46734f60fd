#pragma once
// The five upgrade tracks: current levels (from the saved record), maximum levels
// (scene data), the price of each next level and the last affordability result.

#include "engine/core/reflect.h"

#include <cstdint>

namespace brakmoor {

class GamePlayManager;
class PlayerData;

class UpgradeCost : public Component {
    BRAKMOOR_REFLECT(UpgradeCost)
public:
    // Affordability results.
    static constexpr int32_t kAffordable = 1;
    static constexpr int32_t kNotAffordable = 0;
    static constexpr int32_t kAtMaximum = -1;  // final: never tested again

    int32_t currUpgrade1 = 1;
    int32_t currUpgrade2 = 1;
    int32_t currUpgrade3 = 1;
    int32_t currUpgrade4 = 1;
    int32_t currUpgrade5 = 1;
    int32_t maxUpgrade1 = 0;
    int32_t maxUpgrade2 = 0;
    int32_t maxUpgrade3 = 0;
    int32_t maxUpgrade4 = 0;
    int32_t maxUpgrade5 = 0;
    // 0 when the track is at its maximum.
    int64_t m_nextUpgrade1Cost = 0;
    int64_t m_nextUpgrade2Cost = 0;
    int64_t m_nextUpgrade3Cost = 0;
    int64_t m_nextUpgrade4Cost = 0;
    int64_t m_nextUpgrade5Cost = 0;
    int32_t lastUpgrade1CheckVal = 0;
    int32_t lastUpgrade2CheckVal = 0;
    int32_t lastUpgrade3CheckVal = 0;
    int32_t lastUpgrade4CheckVal = 0;
    int32_t lastUpgrade5CheckVal = 0;

    void Awake() override;

    // Levels from the record, then every next price.
    void SetAllNextData(const PlayerData& _data);
    void SetNextUpgrade1();
    void SetNextUpgrade2();
    void SetNextUpgrade3();
    void SetNextUpgrade4();
    void SetNextUpgrade5();

    // The price of the level after `index`, ignoring the maximum. Computed in 64 bits,
    // where 32 bits would wrap past level 68 (track 1); they agree below that, and
    // far past it the price stays at the top of the range.
    static int64_t GetUpgrade1Value(int32_t index);
    static int64_t GetUpgrade2Value(int32_t index);
    static int64_t GetUpgrade3Value(int32_t index);
    static int64_t GetUpgrade4Value(int32_t index);
    static int64_t GetUpgrade5Value(int32_t index);

    // Affordability of one track, remembered: a gain of coins (isForced false) does not
    // re-test a track that was affordable, and a track at its maximum stays there.
    int32_t OnCheckForUpdateUpgrade1(bool isForced);
    int32_t OnCheckForUpdateUpgrade2(bool isForced);
    int32_t OnCheckForUpdateUpgrade3(bool isForced);
    int32_t OnCheckForUpdateUpgrade4(bool isForced);
    int32_t OnCheckForUpdateUpgrade5(bool isForced);

private:
    int32_t Check(int32_t& last, int64_t price, bool isForced) const;

    Ref<GamePlayManager> thisBase;
};

BRAKMOOR_COMPONENT(UpgradeCost, BRAKMOOR_FIELD(maxUpgrade1), BRAKMOOR_FIELD(maxUpgrade2), BRAKMOOR_FIELD(maxUpgrade3), BRAKMOOR_FIELD(maxUpgrade4),
                   BRAKMOOR_FIELD(maxUpgrade5));

}  // namespace brakmoor

#pragma once
// The last segment of a level: laid like any other, then it stands the level's boss on
// its spawn point, wakes it when the fight begins and resets it when handed back.

#include "game/track/segments/platform.h"

#include <vector>

namespace brakmoor {

class BossPlatform : public Platform {
    BRAKMOOR_REFLECT(BossPlatform)
public:
    Ref<Transform> bossSpawnPos;
    // One dressing per track type (jungle, desert, second desert); the one of the level
    // that the segment ends is shown.
    std::vector<Ref<GameObject>> trackDressings;

    void InitPlatform(Transform* prevEndPoint, float _obsChance) override;
    void ReleasePlatform() override;
    void OnBossBattleBegin();
    // Any track type beyond the list shows the last dressing, as the track does.
    void ShowDressing(int trackType);

    GameObject* currBoss() const { return currBoss_.object.Get(); }

private:
    Placed currBoss_;
};

BRAKMOOR_COMPONENT(BossPlatform, BRAKMOOR_BASE(Platform), BRAKMOOR_FIELD(bossSpawnPos), BRAKMOOR_FIELD(trackDressings),
                   BRAKMOOR_METHOD(OnBossBattleBegin));

}  // namespace brakmoor

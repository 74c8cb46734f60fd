#pragma once
// Lays the track: a short window of segments along +z, one more at every "EndTrigger",
// the oldest handed back when the window is full, and a boss segment once the track has
// passed the level's finish; after the boss the next track type begins.

#include "engine/core/reflect.h"

#include <cstdint>
#include <vector>

namespace brakmoor {

class BossPlatform;
class Platform;

class PlatformSpawner : public Component {
    BRAKMOOR_REFLECT(PlatformSpawner)
public:
    static constexpr int kTrackTypes = 3;  // jungle, desert, second desert

    bool isSpawningBossPlatform = false;
    bool changeTrackType = false;
    int trackType = 0;
    int startPlatType = 0;
    Ref<Platform> startPlatform;
    float finishPosition = 80;
    float approxBossDistance = 0;
    int startPlatformCount = 4;
    float obstacleChance = 0.5f;

    void Awake() override;
    // A world switch takes the track down with the scene: every segment goes back.
    void OnDestroy() override;

    static PlatformSpawner* Instance();
    BossPlatform* GetCurrBossPlatform() const;
    const std::vector<Ref<Platform>>& ActivePlatforms() const { return activePlatforms; }
    Platform* PrevPlatform() const { return prevPlatform.Get(); }

    void InitPlatforms();
    void OnStartPlay() {}
    void SpawnPlatform();
    void OnBeginBossFight();
    void OnEndBossFight();
    static float CalculateFinishDist(int64_t _level);
    float GetDistToBoss() const { return approxBossDistance; }
    void ResetAll();

private:
    static Ref<PlatformSpawner> _instance;
    std::vector<Ref<Platform>> activePlatforms;
    Ref<Platform> prevPlatform;
    Ref<BossPlatform> bossPlatform;
};

BRAKMOOR_COMPONENT(PlatformSpawner, BRAKMOOR_FIELD(startPlatform), BRAKMOOR_FIELD(finishPosition),
                   BRAKMOOR_COUNT(startPlatformCount, 1, 8), BRAKMOOR_FIELD(obstacleChance), BRAKMOOR_METHOD(InitPlatforms),
                   BRAKMOOR_METHOD(OnStartPlay), BRAKMOOR_METHOD(SpawnPlatform), BRAKMOOR_METHOD(OnBeginBossFight),
                   BRAKMOOR_METHOD(OnEndBossFight), BRAKMOOR_METHOD(ResetAll));

}  // namespace brakmoor

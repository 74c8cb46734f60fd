/*
 * Keeps a moving window of segments in activePlatforms. InitPlatforms sets the finish distance and
 * lays the first ones; each further SpawnPlatform call joins one to prevPlatform and, once the
 * window is full, releases the oldest. A segment laid past finishPosition makes the next call lay
 * the boss segment, which also moves the finish and track type on to the next level.
 * OnEndBossFight then stores that track type as the new start.
 */
#include "game/track/segments/platform_spawner.h"

#include "engine/core/log.h"
#include "game/core/settings/manager_instance.h"
#include "game/progress/local_data_manager.h"
#include "game/track/segments/boss_platform.h"
#include "game/track/segments/platform.h"
#include "game/track/pools/pool_manager.h"

namespace brakmoor {

Ref<PlatformSpawner> PlatformSpawner::_instance;

void PlatformSpawner::Awake() {
    _instance = this;
    if (LocalDataManager* data = LocalDataManager::Instance()) startPlatType = data->GetPlatType();
    // Room for the peak: SpawnPlatform adds the new segment before it drops the oldest.
    activePlatforms.reserve(static_cast<size_t>(startPlatformCount) + 2);
}

void PlatformSpawner::OnDestroy() {
    ResetAll();
    // What would hand itself back later (an enemy still falling, a coin of a segment
    // already gone) goes now: nothing of this world's track outlives it.
    if (PoolManager* pools = PoolManager::Live(); pools && !pools->gameObject()->isDestroying()) {
        pools->ReleaseAllInstances();
    }
    // Another spawner may have registered itself in the meantime; its entry must stay.
    if (_instance.Get() == this) _instance = nullptr;
}

PlatformSpawner* PlatformSpawner::Instance() { return FindManager(_instance); }

// In 64 bits: a level times 300 outgrows 32 bits long before a level outgrows them.
float PlatformSpawner::CalculateFinishDist(int64_t _level) { return static_cast<float>(_level * 200 * 3 / 2); }

void PlatformSpawner::InitPlatforms() {
    const int64_t level = LocalDataManager::PlayerLevel();
    isSpawningBossPlatform = false;
    obstacleChance = 0.5f;
    trackType = startPlatType;
    // At player level 0 the finish lies at 1 * 300 = 300 and the boss is expected at about 450.
    finishPosition = CalculateFinishDist(level + 1);
    approxBossDistance = finishPosition + 150;
    changeTrackType = true;
    ResetAll();
    // It only lends its end pivot to the first segment and is not added to activePlatforms, so the
    // window does not release it.
    prevPlatform = startPlatform;
    for (int i = 0; i < startPlatformCount; ++i) SpawnPlatform();
}

void PlatformSpawner::SpawnPlatform() {
    PoolManager* pools = PoolManager::Instance();
    if (!pools) {
        Log::ErrorFor(this, "no PoolManager: no segment laid");
        return;
    }
    Platform* next = nullptr;
    if (isSpawningBossPlatform) {
        isSpawningBossPlatform = false;
        changeTrackType = true;
        // Kept before the type moves on, because the boss segment wears the dressing of the level
        // it ends. The types run 0, 1, 2 and then 0 again.
        const int endingType = trackType;
        trackType = trackType + 1 >= kTrackTypes ? 0 : trackType + 1;
        // Adds the next level's length: at player level 0 the finish goes from 300 to 300 + 600 =
        // 900.
        finishPosition += CalculateFinishDist(int64_t{LocalDataManager::PlayerLevel()} + 2);
        next = pools->GetBossPlatform();
        bossPlatform = dynamic_cast<BossPlatform*>(next);
        if (bossPlatform) bossPlatform->ShowDressing(endingType);
    } else {
        next = pools->GetTrack(changeTrackType, trackType);
        changeTrackType = false;
    }
    if (!next) return;
    Platform* previous = prevPlatform.Get();
    next->InitPlatform(previous ? previous->EndPivotPos() : nullptr, obstacleChance);
    if (next->transform()->position().z > finishPosition) isSpawningBossPlatform = true;
    activePlatforms.emplace_back(next);
    prevPlatform = next;
    // With a start count of 4, five segments stay; the sixth pushes out the oldest.
    if (static_cast<int>(activePlatforms.size()) > startPlatformCount + 1) {
        Platform* oldest = activePlatforms.front().Get();
        activePlatforms.erase(activePlatforms.begin());
        if (oldest) oldest->ReleasePlatform();
    }
}

BossPlatform* PlatformSpawner::GetCurrBossPlatform() const { return bossPlatform.Get(); }

void PlatformSpawner::OnBeginBossFight() {
    if (BossPlatform* boss = bossPlatform.Get()) boss->OnBossBattleBegin();
}

void PlatformSpawner::OnEndBossFight() {
    bossPlatform = nullptr;
    approxBossDistance = CalculateFinishDist(int64_t{LocalDataManager::PlayerLevel()} + 1) + 150;
    // The type already advanced when the boss segment was laid, so the next start begins on the
    // new track.
    startPlatType = trackType;
    if (LocalDataManager* data = LocalDataManager::Instance()) data->SetPlatType(startPlatType);
}

void PlatformSpawner::ResetAll() {
    for (const Ref<Platform>& platform : activePlatforms) {
        if (Platform* live = platform.Get(); live && !live->gameObject()->isDestroying()) live->ReleasePlatform();
    }
    activePlatforms.clear();
}

}  // namespace brakmoor

/*
 * Adds the level's boss to an ordinary segment. Laying the segment records the boss and its pool
 * in currBoss_ and moves it to the spawn point; the start of the fight and the segment's release
 * then reach it by message through that record, and skip it when there is none.
 */
#include "game/track/segments/boss_platform.h"

#include "engine/core/log.h"
#include "game/core/flow_calls.h"
#include "game/progress/local_data_manager.h"
#include "game/track/pools/boss_pool.h"
#include "game/track/opponents/enemy_boss.h"

namespace brakmoor {

void BossPlatform::InitPlatform(Transform* prevEndPoint, float _obsChance) {
    Platform::InitPlatform(prevEndPoint, _obsChance);
    // Cleared first, so a reused segment does not keep an earlier boss when GetBoss gives none.
    currBoss_ = {};
    EnemyBoss* boss = flow::GetBoss();
    if (!boss) return;
    currBoss_ = {boss->gameObject(), boss->thisPool, ObstacleType::LevelBoss};
    const Transform* spot = bossSpawnPos ? bossSpawnPos.Get() : transform();
    boss->transform()->SetPositionAndRotation(spot->position(), spot->rotation());
}

void BossPlatform::ShowDressing(int trackType) {
    if (trackDressings.empty()) return;
    const int last = static_cast<int>(trackDressings.size()) - 1;
    // With three dressings, track type 1 shows index 1, while 3 and -1 both show index 2.
    const int shown = trackType < 0 || trackType > last ? last : trackType;
    for (int i = 0; i <= last; ++i) {
        if (GameObject* dressing = trackDressings[static_cast<size_t>(i)].Get()) dressing->SetActive(i == shown);
    }
}

void BossPlatform::OnBossBattleBegin() {
    if (GameObject* boss = currBoss_.object.Get()) boss->SendMessage("ActivateBoss", this);
}

void BossPlatform::ReleasePlatform() {
    Platform::ReleasePlatform();
    // Also when the segment was back already: the boss may still be out (its pool ignores a second return).
    SendBack(currBoss_, "ResetBoss");
}

}  // namespace brakmoor

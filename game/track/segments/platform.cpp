/*
 * Lays a pooled segment and takes it up again. OnPoolCreate collects the pivots and spots once;
 * InitPlatform then moves the segment to the previous end pivot, fills the spots from the pools
 * and switches the bullet blockers on. What was placed is kept in two lists of Placed records,
 * which ReleasePlatform walks to hand it all back. An obstacle killed in between leaves its list,
 * so the segment no longer returns it.
 */
#include "game/track/segments/platform.h"

#include "engine/core/log.h"
#include "game/track/segments/bullet_blocker.h"
#include "game/track/coins/coin_group.h"
#include "game/track/coins/coin_spawner.h"
#include "game/track/pools/coin_group_pool.h"
#include "game/track/coins/coin_pos.h"
#include "game/track/current_player.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/track/opponents/obstacle.h"
#include "game/track/pools/obstacle_pool.h"
#include "game/track/segments/obstacle_pos.h"
#include "game/track/pools/platform_pool.h"
#include "game/track/pools/pool_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brakmoor {
namespace {
template <class T>
void Collect(GameObject& root, std::vector<Ref<T>>& out) {
    std::vector<T*> found;
    root.GetComponentsInChildren(found);
    out.assign(found.begin(), found.end());
}
}  // namespace

void Platform::OnPoolCreate(PlatformPool* _pool) {
    thisPool = _pool;
    FindPivots();
    Collect(*gameObject(), obsPosArray);
    Collect(*gameObject(), coinPosArray);
    Collect(*gameObject(), bulletBlockerArray);
    // Laying never grows these lists.
    spawnedObsList.reserve(obsPosArray.size());
    spawnedCoinList.reserve(coinPosArray.size());
}

void Platform::FindPivots() {
    startPivot = transform()->Find("start_point");
    endPivot = transform()->Find("end_point");
    // Only a direct child will do, because PlaceAfter reads the pivot's local pose as relative to
    // the segment itself.
    if (startPivot && startPivot->parent() != transform()) startPivot = nullptr;
    if (endPivot && endPivot->parent() != transform()) endPivot = nullptr;
    if (!startPivot || !endPivot) Log::ErrorFor(this, "a segment needs the direct children start_point and end_point");
}

Transform* Platform::EndPivotPos() {
    if (!endPivot) {
        // Searched again on demand, so a segment whose FindPivots never ran can still be followed
        // by another.
        Transform* found = transform()->Find("end_point");
        if (found && found->parent() == transform()) endPivot = found;
    }
    return endPivot.Get();
}

void Platform::PlaceAfter(const Transform& prevEndPoint) {
    if (!startPivot) return;
    // Solved backwards from the pivot: the segment's rotation times the pivot's local rotation
    // must give the previous end's rotation, and the same holds for position. Unrotated and at
    // scale 1, a start_point at local z -10 and a previous end at z 40 put the segment's origin at
    // z 50.
    const Quaternion rotation = prevEndPoint.rotation() * glm::inverse(startPivot->localRotation());
    const Vector3 offset = transform()->localScale() * startPivot->localPosition();
    transform()->SetPositionAndRotation(prevEndPoint.position() - rotation * offset, rotation);
}

void Platform::InitPlatform(Transform* prevEndPoint, float _obsChance) {
    isActive = true;
    // Has to come before FillSpots, which reads the spots' world positions.
    if (prevEndPoint) PlaceAfter(*prevEndPoint);
    FillSpots(_obsChance);
    for (const Ref<BulletBlocker>& blocker : bulletBlockerArray) {
        if (blocker) blocker->gameObject()->SetActive(true);
    }
}

void Platform::FillSpots(float _obsChance) {
    // Old entries are only forgotten here, not handed back, so a laid segment must go through
    // ReleasePlatform before it is laid again.
    spawnedObsList.clear();
    spawnedCoinList.clear();
    PoolManager* pools = PoolManager::Instance();
    if (!pools) {
        Log::ErrorFor(this, "no PoolManager: the segment stays empty");
        return;
    }
    for (const Ref<ObstaclePos>& spot : obsPosArray) {
        // At a threshold of 0.5 a spot with chance 0.5 is filled and one with 0.4 stays empty.
        if (!spot || spot->spawnChance < _obsChance) continue;
        ObstaclePool* pool = pools->ObstaclePoolFor(spot->thisType, platformType);
        // Handed out already on the spot, so the subtree is placed once.
        const Transform& at = *spot->transform();
        GameObject* obstacle = pool ? pool->Take(at.position(), at.rotation()) : nullptr;
        if (!obstacle) continue;
        Obstacle* item = obstacle->GetComponent<Obstacle>();
        spawnedObsList.push_back({obstacle, pool, spot->thisType, item});
        if (item) item->OnSpawn(this);
    }
    for (const Ref<CoinPos>& spot : coinPosArray) {
        if (!spot) continue;
        CoinGroupPool* pool = pools->CoinGroupPoolFor(spot->maxCoins);
        const Transform& at = *spot->transform();
        GameObject* group = pool ? pool->Take(at.position(), at.rotation()) : nullptr;
        if (!group) continue;
        CoinGroup* item = group->GetComponent<CoinGroup>();
        // The type is a filler here; the segment's own code reads it only from the obstacle list.
        spawnedCoinList.push_back({group, pool, ObstacleType::StaticObstacle, item});
        if (item) item->OnSpawn();
    }
}

void Platform::SendBack(const Placed& placed, std::string_view message) {
    GameObject* object = placed.object.Get();
    if (!object) return;
    object->SendMessage(message);
    if (placed.pool) placed.pool->Release(object);  // refused when it went back already
}

// The cast is unchecked, so the caller must pair list and method: Obstacle for spawnedObsList,
// CoinGroup for spawnedCoinList. The item's own release runs first, and the pool call after it
// covers items that did not return themselves.
template <class Item>
void Platform::HandBack(const Placed& placed, void (Item::*release)()) {
    GameObject* object = placed.object.Get();
    if (!object) return;
    if (Item* item = static_cast<Item*>(placed.item.Get())) (item->*release)();
    if (placed.pool) placed.pool->Release(object);  // refused when it went back already
}

void Platform::ReleasePlatform() {
    if (!isActive) return;
    // Cleared before anything goes back, so a repeated call, even one made during the release,
    // returns at once.
    isActive = false;
    for (const Placed& placed : spawnedObsList) HandBack(placed, &Obstacle::ReleaseObstacle);
    spawnedObsList.clear();
    for (const Placed& placed : spawnedCoinList) HandBack(placed, &CoinGroup::ReleaseCoinGroup);
    spawnedCoinList.clear();
    // The coins its killed obstacles dropped go with it.
    if (CoinSpawner* coins = CoinSpawner::Instance()) coins->OnPlatformRelease(this);
    if (thisPool) thisPool->Release(gameObject());
}

void Platform::OnObstacleKilled(Component* _obs) {
    if (!_obs) return;
    // Matched by game object, so whichever component of the obstacle reports the kill, its entry
    // is found. An obstacle no longer listed is ignored.
    auto it = std::find_if(spawnedObsList.begin(), spawnedObsList.end(),
                           [&](const Placed& placed) { return placed.object.Get() == _obs->gameObject(); });
    if (it == spawnedObsList.end()) return;
    // Looked up before the erase, which invalidates the iterator that holds the type.
    ObstacleEnemy* enemy = IsEnemyType(it->type) ? _obs->GetComponent<ObstacleEnemy>() : nullptr;
    spawnedObsList.erase(it);
    // The soldier forgets it and picks his next target.
    if (Player* player = enemy ? CurrentPlayer() : nullptr) player->ActiveObstacleKilled(enemy);
}

void Platform::DisableBulletBlocker(const Vector3& playPos) {
    BulletBlocker* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const Ref<BulletBlocker>& blocker : bulletBlockerArray) {
        if (!blocker || !blocker->gameObject()->activeSelf()) continue;
        // Distance counts along z alone, ahead or behind. With the player at z 10 and blockers at
        // 4 and 18, the first call switches off the one at 4 (6 against 8) and the next call the
        // one at 18; after that nothing happens.
        const float distance = std::abs(blocker->transform()->position().z - playPos.z);
        if (distance < best) {
            best = distance;
            nearest = blocker.Get();
        }
    }
    if (nearest) nearest->gameObject()->SetActive(false);
}

}  // namespace brakmoor

/*
 * Maps gameplay requests to pools and takes the instance from the chosen one. Segments, enemies
 * and static obstacles draw at random from a list, coin groups are chosen by a weighted size, and
 * bosses and bullets by id. The bullet choice is remembered: SetPlayerBulletPool and
 * SetHeliBulletPool must run before the bullet getters can return anything. AllPools and
 * ReleaseAllInstances go through the same set of pools, the first to list them and the second to
 * call everything back in.
 */
#include "game/track/pools/pool_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/core/settings/manager_instance.h"
#include "game/track/segments/platform.h"

#include <algorithm>

namespace brakmoor {

Ref<PoolManager> PoolManager::_instance;

namespace {
// Draws one entry at random. An empty list is logged, whereas an unset entry that happens to be
// drawn comes back as nullptr without a log line, so callers must check the result.
template <class P>
P* PickAny(const std::vector<Ref<P>>& pools, const Object* context, std::string_view what) {
    if (pools.empty()) {
        Log::ErrorFor(context, "no {} pool is set in the scene", what);
        return nullptr;
    }
    return pools[static_cast<size_t>(Random::Range(0, static_cast<int>(pools.size())))].Get();
}

// Skips unset pools and those already in the list, so a pool used in two roles appears once, at
// its first position.
template <class P>
void AddOnce(std::vector<Pool*>& out, P* pool) {
    if (pool && std::find(out.begin(), out.end(), pool) == out.end()) out.push_back(pool);
}

// Tells every instance that is out to go back by its own method, then takes back the rest.
void HandBackAll(Pool* pool, std::string_view itemMessage) {
    // A pool whose object is being destroyed is left alone, as are its instances.
    if (!pool || pool->gameObject()->isDestroying()) return;
    if (!itemMessage.empty()) {
        for (size_t i = 0; i < pool->allInstances().size(); ++i) {
            GameObject* instance = pool->allInstances()[i].Get();
            // The free test is made per item as the loop reaches it, because the release of an
            // earlier item may already have brought this one back.
            if (instance && !instance->isDestroying() && !pool->IsFree(instance)) instance->SendMessage(itemMessage);
        }
    }
    // Picks up whatever is still out after the messages; instances already back are passed over.
    pool->ReleaseAllInstances();
}
}  // namespace

// The newest manager takes the slot, and the check in OnDestroy keeps an older one from clearing
// it on its way out.
void PoolManager::Awake() { _instance = this; }

void PoolManager::OnDestroy() {
    if (_instance.Get() == this) _instance = nullptr;
}

PoolManager* PoolManager::Instance() { return FindManager(_instance); }

PlatformPool* PoolManager::TrackPoolFor(bool changeingTrack, int id) {
    // The second desert is the default, and ids 0 and 1 override it. For example, id 1 without a
    // track change draws from desertPoolArray, while id 5 with one returns desert2StartPool.
    // Pointers are used so that no pool list is copied.
    const Ref<PlatformPool>* start = &desert2StartPool;
    const std::vector<Ref<PlatformPool>>* pools = &desert2PoolArray;
    if (id == 0) {
        start = &jungleStartPool;
        pools = &junglePoolArray;
    } else if (id == 1) {
        start = &desertStartPool;
        pools = &desertPoolArray;
    }
    if (!changeingTrack) return PickAny(*pools, this, "segment");
    if (!*start) Log::ErrorFor(this, "no start segment pool is set for track type {}", id);
    return start->Get();
}

Platform* PoolManager::GetTrack(bool changeingTrack, int id) {
    PlatformPool* pool = TrackPoolFor(changeingTrack, id);
    return pool ? pool->GetInstance({}) : nullptr;
}

Platform* PoolManager::GetBossPlatform() { return bossPlatformPool ? bossPlatformPool->GetInstance({}) : nullptr; }

Platform* PoolManager::GetBridge() { return bridgePlatformPool ? bridgePlatformPool->GetInstance({}) : nullptr; }

ObstaclePool* PoolManager::ObstaclePoolFor(ObstacleType _type, int platformId) {
    // The segment kind matters for enemies alone; TNT and static obstacles ignore platformId, so
    // it is range-checked only in the enemy branch.
    if (_type == ObstacleType::TNTObstacle) return tntObsPool.Get();
    if (IsEnemyType(_type)) {
        if (platformId < 0 || platformId >= static_cast<int>(platformsObsArray.size())) {
            Log::ErrorFor(this, "no enemy pools are set for segment kind {}", platformId);
            return nullptr;
        }
        const PlatformObstacle& kind = platformsObsArray[static_cast<size_t>(platformId)];
        // Every enemy type other than BigEnemyObs is served from the small enemy pools.
        return PickAny(_type == ObstacleType::BigEnemyObs ? kind.bigEnemyPoolArray : kind.smallEnemyPoolArray, this,
                       "enemy");
    }
    return PickAny(staticObsPoolArray, this, "static obstacle");
}

CoinGroupPool* PoolManager::CoinGroupPoolOf(int coins) const {
    switch (coins) {
        case 2: return TwoCoinSetPoolArray.Get();
        case 3: return ThreeCoinSetPoolArray.Get();
        case 4: return FourCoinSetPoolArray.Get();
        case 5: return FiveCoinSetPoolArray.Get();
        case 6: return SixCoinSetPoolArray.Get();
        case 7: return SevenCoinSetPoolArray.Get();
        default: return nullptr;
    }
}

CoinGroupPool* PoolManager::CoinGroupPoolFor(int _maxCount) {
    // Counts below 3, zero and negative ones included, keep this value.
    int coins = 2;
    if (_maxCount == 3) {
        coins = Random::value() < 0.5f ? 3 : 2;
    } else if (_maxCount >= 4) {
        // Up to seven: the most, one fewer or two fewer, at 0.3 and 0.6.
        const int most = std::min(_maxCount, 7);
        const float r = Random::value();
        // With _maxCount 5, a draw of 0.2 gives 5 coins, 0.45 gives 4 and 0.8 gives 3. With 9 the
        // cap makes it 7, 6 or 5. The lowest result is 4 - 2 = 2, so the size stays within the 2
        // to 7 that CoinGroupPoolOf knows.
        coins = r < 0.3f ? most : r < 0.6f ? most - 1 : most - 2;
    }
    CoinGroupPool* pool = CoinGroupPoolOf(coins);
    // There is no fallback to another size: an unset pool means no coin group for this request.
    if (!pool) Log::ErrorFor(this, "no pool of {}-coin groups is set in the scene", coins);
    return pool;
}

BossPool* PoolManager::BossPoolFor(int id) {
    for (const Ref<BossPool>& pool : bossPoolArray) {
        if (pool && pool->poolId == id) return pool.Get();
    }
    Log::InfoFor(this, "herer {}", id);
    return nullptr;
}

namespace {
Ref<BulletPool> LastBulletPool(const std::vector<Ref<BulletPool>>& pools, int poolID) {
    // The loop runs to the end, so the last match wins, unlike BossPoolFor, which stops at the
    // first. Without a match the result is empty, which clears the current pool in both setters,
    // and the bullet getters then return nullptr.
    Ref<BulletPool> found;
    for (const Ref<BulletPool>& pool : pools) {
        if (pool && pool->bulletPoolID == poolID) found = pool;
    }
    return found;
}
}  // namespace

void PoolManager::SetPlayerBulletPool(int poolID) { currPlayerBulletPool = LastBulletPool(bulletPoolArray, poolID); }

void PoolManager::SetHeliBulletPool(int poolID) { currHeliBulletPool = LastBulletPool(bulletPoolArray, poolID); }

void PoolManager::AllPools(std::vector<Pool*>& out) const {
    // Appends to the caller's list without clearing it. Looping over addresses of the members
    // avoids copying the references.
    for (const auto* start : {&jungleStartPool, &desertStartPool, &desert2StartPool, &bossPlatformPool, &bridgePlatformPool})
        AddOnce(out, start->Get());
    for (const auto* pools : {&junglePoolArray, &desertPoolArray, &desert2PoolArray})
        for (const auto& pool : *pools) AddOnce(out, pool.Get());
    for (const auto& pool : staticObsPoolArray) AddOnce(out, pool.Get());
    AddOnce(out, tntObsPool.Get());
    for (const PlatformObstacle& kind : platformsObsArray) {
        for (const auto& pool : kind.smallEnemyPoolArray) AddOnce(out, pool.Get());
        for (const auto& pool : kind.bigEnemyPoolArray) AddOnce(out, pool.Get());
    }
    // The bounds match the sizes CoinGroupPoolOf has a case for; another value would only yield
    // nullptr.
    for (int coins = 2; coins <= 7; ++coins) AddOnce(out, CoinGroupPoolOf(coins));
    for (const auto* coins : {&smallCoins, &medCoins, &largeCoins}) AddOnce(out, coins->Get());
    for (const auto& pool : bulletPoolArray) AddOnce(out, pool.Get());
    for (const auto& pool : bossPoolArray) AddOnce(out, pool.Get());
}

void PoolManager::ReleaseAllInstances() {
    // Segments first: each hands back what stands on it.
    for (const auto* start : {&jungleStartPool, &desertStartPool, &desert2StartPool, &bossPlatformPool, &bridgePlatformPool})
        HandBackAll(start->Get(), "ReleasePlatform");
    for (const auto* pools : {&junglePoolArray, &desertPoolArray, &desert2PoolArray})
        for (const auto& pool : *pools) HandBackAll(pool.Get(), "ReleasePlatform");
    // Obstacles still out after the segments are done are told one by one. A pool named in two
    // lists is simply gone over twice, and the second pass skips what is already free.
    for (const auto& pool : staticObsPoolArray) HandBackAll(pool.Get(), "ReleaseObstacle");
    HandBackAll(tntObsPool.Get(), "ReleaseObstacle");
    for (const PlatformObstacle& kind : platformsObsArray) {
        for (const auto& pool : kind.smallEnemyPoolArray) HandBackAll(pool.Get(), "ReleaseObstacle");
        for (const auto& pool : kind.bigEnemyPoolArray) HandBackAll(pool.Get(), "ReleaseObstacle");
    }
    for (const auto& pool : bossPoolArray) HandBackAll(pool.Get(), "ResetBoss");
    for (int coins = 2; coins <= 7; ++coins) HandBackAll(CoinGroupPoolOf(coins), "ReleaseCoinGroup");
    for (const auto* coins : {&smallCoins, &medCoins, &largeCoins}) HandBackAll(coins->Get(), "OnRelease");
    // A bullet hears of it from its pool.
    for (const auto& pool : bulletPoolArray) HandBackAll(pool.Get(), {});
}

}  // namespace brakmoor

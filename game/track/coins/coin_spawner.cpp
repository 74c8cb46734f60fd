/*
 * Turns a kill into coins: the obstacle type picks a count and two sizes, each coin comes from the
 * pool of its size, and Coin::Spawn launches it. Coins handed out are listed in allSpawnedCoins,
 * which lets OnPlatformRelease find those belonging to a platform. The list is swept before new
 * coins are added and after a platform's coins are released.
 */
#include "game/track/coins/coin_spawner.h"

#include "engine/core/random.h"
#include "game/core/settings/manager_instance.h"
#include "game/track/coins/coin.h"
#include "game/track/pools/coin_pool.h"
#include "game/track/segments/platform.h"
#include "game/track/pools/platform_pool.h"
#include "game/track/pools/pool_manager.h"

#include <algorithm>

namespace brakmoor {

Ref<CoinSpawner> CoinSpawner::_instance;

namespace {
// Room reserved up front to spare reallocations, not a limit: the list can grow past it.
constexpr size_t kExpectedOut = 128;
}  // namespace

void CoinSpawner::Awake() {
    _instance = this;
    allSpawnedCoins.reserve(kExpectedOut);
}

CoinSpawner* CoinSpawner::Instance() { return FindManager(_instance); }

CoinSpawner::Drop CoinSpawner::DropFor(ObstacleType type) {
    switch (type) {
        case ObstacleType::StaticObstacle: return {2, Size::Small, Size::Small};
        case ObstacleType::SmallEnemyObs: return {3, Size::Small, Size::Medium};
        case ObstacleType::BigEnemyObs: return {4, Size::Medium, Size::Large};
        case ObstacleType::LevelBoss: return {10, Size::Large, Size::Large};
        // Leaves the switch for the empty Drop, whose count of 0 makes Spawn return early.
        case ObstacleType::TNTObstacle: break;
    }
    return {};
}

CoinPool* CoinSpawner::PoolFor(Size size) {
    PoolManager* pools = PoolManager::Instance();
    if (!pools) return nullptr;
    switch (size) {
        case Size::Small: return pools->smallCoins.Get();
        case Size::Medium: return pools->medCoins.Get();
        case Size::Large: return pools->largeCoins.Get();
    }
    return nullptr;
}

void CoinSpawner::ForgetCollected() {
    std::erase_if(allSpawnedCoins, [](const Ref<Coin>& coin) { return !coin || !coin->isOut(); });
}

void CoinSpawner::Spawn(const Vector3& _pos, Platform* _platform, ObstacleType _type) {
    const Drop drop = DropFor(_type);
    if (drop.count == 0) return;
    // Before taking coins, so a coin back from its pool is listed once again, not twice.
    ForgetCollected();
    const Vector3 at(_pos.x, _pos.y + 1, _pos.z);
    for (int i = 0; i < drop.count; ++i) {
        // With equal sizes no random number is drawn. A small enemy's coin is Small on a draw of
        // 0.3 and Medium on 0.7.
        const Size size = drop.smaller == drop.larger || Random::value() < 0.5f ? drop.smaller : drop.larger;
        CoinPool* pool = PoolFor(size);
        Coin* coin = pool ? pool->GetInstance(at) : nullptr;
        // A missing pool or coin costs only this one coin; the index still advances, so the others
        // keep their own launch directions.
        if (!coin) continue;
        coin->Spawn(_platform, i);
        allSpawnedCoins.push_back(coin);
    }
}

void CoinSpawner::OnPlatformRelease(Platform* _platform) {
    for (const Ref<Coin>& held : allSpawnedCoins) {
        Coin* coin = held.Get();
        // Releasing reports no gold, so a coin still flying to the player goes uncounted. Erasing
        // waits until after the loop, which keeps the iteration valid.
        if (coin && coin->isOut() && coin->thisPlatform.Get() == _platform) coin->OnRelease();
    }
    ForgetCollected();
}

}  // namespace brakmoor

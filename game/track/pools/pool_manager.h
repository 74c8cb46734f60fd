#pragma once
// The registry of the gameplay pools, filled in the scene: it decides which pool serves a
// request (by track type, obstacle type, coin count, bullet id and boss id). Items are
// handed out at the origin; the caller places them.
//
// The item accessors are templates only so that this header needs no item headers; the
// ...PoolFor methods say which pool serves and are what the accessors use.

#include "engine/core/reflect.h"
#include "game/track/pools/boss_pool.h"
#include "game/track/pools/bullet_pool.h"
#include "game/track/pools/coin_group_pool.h"
#include "game/track/pools/coin_pool.h"
#include "game/track/pools/obstacle_pool.h"
#include "game/track/opponents/obstacle_type.h"
#include "game/track/segments/platform_obstacle.h"
#include "game/track/pools/platform_pool.h"

#include <vector>

namespace brakmoor {

class CoinGroup;
class EnemyBoss;
class Obstacle;
class Platform;

class PoolManager : public Component {
    BRAKMOOR_REFLECT(PoolManager)
public:
    Ref<PlatformPool> jungleStartPool;
    std::vector<Ref<PlatformPool>> junglePoolArray;
    Ref<PlatformPool> desertStartPool;
    std::vector<Ref<PlatformPool>> desertPoolArray;
    Ref<PlatformPool> desert2StartPool;
    std::vector<Ref<PlatformPool>> desert2PoolArray;
    Ref<PlatformPool> bossPlatformPool;
    Ref<PlatformPool> bridgePlatformPool;
    std::vector<Ref<ObstaclePool>> staticObsPoolArray;
    Ref<ObstaclePool> tntObsPool;
    std::vector<PlatformObstacle> platformsObsArray;
    // Each is a single pool despite its name.
    Ref<CoinGroupPool> TwoCoinSetPoolArray;
    Ref<CoinGroupPool> ThreeCoinSetPoolArray;
    Ref<CoinGroupPool> FourCoinSetPoolArray;
    Ref<CoinGroupPool> FiveCoinSetPoolArray;
    Ref<CoinGroupPool> SixCoinSetPoolArray;
    Ref<CoinGroupPool> SevenCoinSetPoolArray;
    Ref<CoinPool> smallCoins;
    Ref<CoinPool> medCoins;
    Ref<CoinPool> largeCoins;
    std::vector<Ref<BulletPool>> bulletPoolArray;
    std::vector<Ref<BossPool>> bossPoolArray;

    void Awake() override;
    void OnDestroy() override;

    static PoolManager* Instance();
    // The registered one only, no search: safe while scenes are being torn down.
    static PoolManager* Live() { return _instance.Get(); }

    // id 0 jungle, 1 desert, anything else second desert; the start pool when changing track.
    Platform* GetTrack(bool changeingTrack, int id);
    Platform* GetBossPlatform();
    Platform* GetBridge();

    template <class T = Obstacle>
    T* GetObstacleForType(ObstacleType _type, int platformId) {
        ObstaclePool* pool = ObstaclePoolFor(_type, platformId);
        return pool ? pool->GetInstance<T>({}) : nullptr;
    }
    template <class T = CoinGroup>
    T* GetCoinWithMaxCoin(int _maxCount) {
        CoinGroupPool* pool = CoinGroupPoolFor(_maxCount);
        return pool ? pool->GetInstance<T>({}) : nullptr;
    }
    template <class T = EnemyBoss>
    T* GetEnemyBossForId(int id) {
        BossPool* pool = BossPoolFor(id);
        return pool ? pool->GetInstance<T>({}) : nullptr;
    }
    template <class T = Bullet>
    T* GetPlayerBullet(const Transform& gunTip) {
        return currPlayerBulletPool ? currPlayerBulletPool->GetInstance<T>(gunTip) : nullptr;
    }
    template <class T = Bullet>
    T* GetHelicopterBullet(const Transform& gunTip) {
        return currHeliBulletPool ? currHeliBulletPool->GetInstance<T>(gunTip) : nullptr;
    }

    void SetPlayerBulletPool(int poolID);
    void SetHeliBulletPool(int poolID);
    BulletPool* playerBulletPool() const { return currPlayerBulletPool.Get(); }
    BulletPool* heliBulletPool() const { return currHeliBulletPool.Get(); }

    // Which pool serves a request; nullptr (logged) when the scene left the choice empty.
    PlatformPool* TrackPoolFor(bool changeingTrack, int id);
    ObstaclePool* ObstaclePoolFor(ObstacleType _type, int platformId);
    // r below 0.3 the most coins the count allows, then one and two fewer (see the table
    // in the .cpp); never more than _maxCount coins, and two for a count below 3.
    CoinGroupPool* CoinGroupPoolFor(int _maxCount);
    // The first boss pool whose poolId is id; nullptr and the line "herer " otherwise.
    BossPool* BossPoolFor(int id);
    // The coin-group pool holding `coins` coins (2..7), else nullptr.
    CoinGroupPool* CoinGroupPoolOf(int coins) const;

    // Every pool the registry names, once each, for checks and resets.
    void AllPools(std::vector<Pool*>& out) const;
    // Every instance still out goes back: first its own way (a segment with what is on it,
    // an obstacle, a boss, a coin group, a coin), then the pools take what is left.
    void ReleaseAllInstances();

private:
    static Ref<PoolManager> _instance;
    Ref<BulletPool> currHeliBulletPool;
    Ref<BulletPool> currPlayerBulletPool;
};

BRAKMOOR_COMPONENT(PoolManager, BRAKMOOR_FIELD(jungleStartPool), BRAKMOOR_FIELD(junglePoolArray),
                   BRAKMOOR_FIELD(desertStartPool), BRAKMOOR_FIELD(desertPoolArray), BRAKMOOR_FIELD(desert2StartPool),
                   BRAKMOOR_FIELD(desert2PoolArray), BRAKMOOR_FIELD(bossPlatformPool),
                   BRAKMOOR_FIELD(bridgePlatformPool), BRAKMOOR_FIELD(staticObsPoolArray), BRAKMOOR_FIELD(tntObsPool),
                   BRAKMOOR_FIELD(platformsObsArray), BRAKMOOR_FIELD(TwoCoinSetPoolArray),
                   BRAKMOOR_FIELD(ThreeCoinSetPoolArray), BRAKMOOR_FIELD(FourCoinSetPoolArray),
                   BRAKMOOR_FIELD(FiveCoinSetPoolArray), BRAKMOOR_FIELD(SixCoinSetPoolArray),
                   BRAKMOOR_FIELD(SevenCoinSetPoolArray), BRAKMOOR_FIELD(smallCoins), BRAKMOOR_FIELD(medCoins),
                   BRAKMOOR_FIELD(largeCoins), BRAKMOOR_FIELD(bulletPoolArray), BRAKMOOR_FIELD(bossPoolArray),
                   BRAKMOOR_METHOD(SetPlayerBulletPool), BRAKMOOR_METHOD(SetHeliBulletPool),
                   BRAKMOOR_METHOD(ReleaseAllInstances));

}  // namespace brakmoor

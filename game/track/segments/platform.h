#pragma once
// A track segment: laid after the previous one's end pivot, it fills its obstacle and coin
// spots from the pools and hands everything back with itself.
//
// Obstacles and coin groups are told directly (their OnSpawn, ReleaseObstacle and
// ReleaseCoinGroup), the boss by message; an item without such a component (a plain
// prop) is handed back by the segment to the pool it came from.

#include "engine/core/reflect.h"
#include "game/track/opponents/obstacle_type.h"

#include <vector>

namespace brakmoor {

class BulletBlocker;
class CoinPos;
class ObstacleEnemy;
class ObstaclePos;
class PlatformPool;
class TypedPool;

class Platform : public Component {
    BRAKMOOR_REFLECT(Platform)
public:
    // A spot's occupant and where it came from.
    struct Placed {
        Ref<GameObject> object;
        Ref<TypedPool> pool;
        ObstacleType type = ObstacleType::StaticObstacle;
        Ref<Component> item;  // its Obstacle or CoinGroup, found once when placed
    };

    int platformType = 0;
    bool isActive = false;

    // Called once by the pool that made it: keeps the pool, finds the pivots, collects the spots.
    void OnPoolCreate(PlatformPool* _pool);
    virtual void InitPlatform(Transform* prevEndPoint, float _obsChance);
    virtual void ReleasePlatform();

    Transform* EndPivotPos();
    Transform* StartPivot() const { return startPivot.Get(); }

    template <class Enemy = ObstacleEnemy>
    void GetObstacleEnemies(std::vector<Enemy*>& out) const {
        for (const Placed& placed : spawnedObsList) {
            if (!IsEnemyType(placed.type) || !placed.object) continue;
            if (Enemy* enemy = placed.object->template GetComponent<Enemy>()) out.push_back(enemy);
        }
    }
    void DisableBulletBlocker(const Vector3& playPos);
    // The obstacle hands itself back from now on.
    void OnObstacleKilled(Component* _obs);

    const std::vector<Placed>& obstacles() const { return spawnedObsList; }
    const std::vector<Placed>& coinGroups() const { return spawnedCoinList; }
    const std::vector<Ref<ObstaclePos>>& obstacleSpots() const { return obsPosArray; }
    const std::vector<Ref<CoinPos>>& coinSpots() const { return coinPosArray; }
    const std::vector<Ref<BulletBlocker>>& bulletBlockers() const { return bulletBlockerArray; }
    PlatformPool* pool() const { return thisPool.Get(); }

protected:
    // The segment's pose so that its start pivot sits exactly on the given end pivot.
    void PlaceAfter(const Transform& prevEndPoint);
    void FillSpots(float _obsChance);
    // Tells an item to go back; hands it back itself when nobody did.
    static void SendBack(const Placed& placed, std::string_view message);
    template <class Item>
    static void HandBack(const Placed& placed, void (Item::*release)());

private:
    void FindPivots();

    std::vector<Ref<ObstaclePos>> obsPosArray;
    std::vector<Ref<CoinPos>> coinPosArray;
    std::vector<Ref<BulletBlocker>> bulletBlockerArray;
    Ref<Transform> startPivot;
    Ref<Transform> endPivot;
    Ref<PlatformPool> thisPool;
    std::vector<Placed> spawnedObsList;
    std::vector<Placed> spawnedCoinList;
};

BRAKMOOR_COMPONENT(Platform, BRAKMOOR_FIELD(platformType), BRAKMOOR_METHOD(OnPoolCreate),
                   BRAKMOOR_METHOD(ReleasePlatform), BRAKMOOR_METHOD(OnObstacleKilled));

}  // namespace brakmoor

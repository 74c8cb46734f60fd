#pragma once
// Drops coins from killed obstacles: two small for a prop, three small or medium for a
// small enemy, four medium or large for a big one, ten large for a boss, none for a
// barrel. Keeps the dropped coins that are still out, so a segment handed back takes
// its coins with it.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "game/track/opponents/obstacle_type.h"

#include <vector>

namespace brakmoor {

class Coin;
class CoinPool;
class Platform;

class CoinSpawner : public Component {
    BRAKMOOR_REFLECT(CoinSpawner)
public:
    enum class Size { Small, Medium, Large };
    struct Drop {
        int count = 0;
        Size smaller = Size::Small;
        Size larger = Size::Small;  // even odds between the two, drawn per coin
    };

    // Only coins still out of their pools: the list stays bounded over any number of
    // levels and never names a coin twice.
    std::vector<Ref<Coin>> allSpawnedCoins;

    void Awake() override;

    static CoinSpawner* Instance();
    static Drop DropFor(ObstacleType type);

    void Spawn(const Vector3& _pos, Platform* _platform, ObstacleType _type);
    void OnPlatformRelease(Platform* _platform);

private:
    static CoinPool* PoolFor(Size size);
    void ForgetCollected();

    static Ref<CoinSpawner> _instance;
};

BRAKMOOR_COMPONENT(CoinSpawner);

}  // namespace brakmoor

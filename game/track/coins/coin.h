#pragma once
// A coin, dropped by a killed obstacle or lying in a coin group. A dropped coin pops out
// with an impulse and grows in from nothing by 0.05 a frame (frames, not seconds); once
// grown it flies to the soldier by itself when he is within 5 units, as any coin does
// when he touches it. Flying moves it 12 units a second in physics steps; within the
// collect distance it reports its base value (goldValue, the key of the game flow's coin
// table) and leaves play. The object carries the tag "Coin".

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "game/track/pools/coin_pool.h"

#include <cstdint>

namespace brakmoor {

class Platform;
class Rigidbody;

class Coin : public Component {
    BRAKMOOR_REFLECT(Coin)
public:
    static constexpr float kGrowPerFrame = 0.05f;
    static constexpr float kSelfPullDistance = 5.0f;
    static constexpr float kFlySpeed = 12.0f;
    static constexpr float kCollectSqrDistance = 0.1f;

    bool isSpawning = false;
    bool isPulling = false;
    int32_t goldValue = 1;
    Ref<Platform> thisPlatform;
    Ref<CoinPool> thisPool;
    Ref<Transform> thisTrans;
    Ref<Rigidbody> thisBody;  // dropped coins only
    Vector3 scaleVec{1.0f};
    Ref<Transform> target;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    void OnPoolCreate(CoinPool* _pool);
    void Spawn(Platform* _platform, int index);
    void PullGold(Transform* _target);
    void OnRelease();

    // Out of its pool and in play (dropped coins), or shown (group coins).
    bool isOut() const;
    // The launch impulse of the index-th coin of a drop.
    static Vector3 LaunchImpulse(int index);
};

BRAKMOOR_COMPONENT(Coin, BRAKMOOR_FIELD(goldValue), BRAKMOOR_METHOD(OnPoolCreate), BRAKMOOR_METHOD(OnRelease));

}  // namespace brakmoor

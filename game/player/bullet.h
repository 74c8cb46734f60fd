#pragma once
// A pooled shot of the soldier's or the helicopter's gun: a body launched along the
// muzzle's forward, dealing its damage on its first collision only (to an obstacle's hit
// area outside boss fights, to a boss's hit area in them) and showing the counted hit as
// a floating number. It lives 100 frames, counted in frames, not seconds, whatever it
// hit, and then hands itself back to its pool.

#include "engine/core/reflect.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <string>

namespace brakmoor {

class BulletPool;
class Rigidbody;
class TrailRenderer;

class Bullet : public Component {
    BRAKMOOR_REFLECT(Bullet)
public:
    static constexpr int kLifeFrames = 100;

    float bulletSpeed = 10;
    int64_t damage = 0;
    Ref<Transform> thisTrans;
    Ref<Rigidbody> thisBody;

    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    // At every hand-out, already placed at the muzzle.
    void OnPoolCreate(BulletPool* pool);
    void Fire(int64_t _damage, const std::string& _damageString, bool _isPlayer);
    void ReleaseBullet();

    bool isFlying() const { return isActive; }
    bool isSpent() const { return isHit; }
    bool isPlayer() const { return isPlayerBullet; }
    int framesLeft() const { return timer; }
    const std::string& damageText() const { return damageString; }
    BulletPool* pool() const { return _pool.Get(); }

private:
    Ref<TrailRenderer> thisTrail;
    Ref<GameObject> bulletGO;  // the visible model: the first child
    bool isActive = false;
    bool isHit = false;
    bool isPlayerBullet = false;
    int timer = kLifeFrames;
    std::string damageString;
    Ref<BulletPool> _pool;
    int64_t firedFrame_ = -1;
};

}  // namespace brakmoor

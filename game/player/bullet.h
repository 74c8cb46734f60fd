#pragma once
// A pooled shot of the soldier's or the helicopter's gun, launched along the muzzle's
// forward. It is no body in the physics world: each frame it sweeps a sphere of its
// radius over the way it flies, against the layers its own layer collides with, so it
// costs the simulation nothing and cannot pass through a thin collider. It deals its
// damage on its first hit only (to an obstacle's hit area outside boss fights, to a
// boss's hit area in them) and shows the counted hit as a floating number. It lives 100
// frames, counted in frames, not seconds, whatever it hit, and then hands itself back
// to its pool.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <string>

namespace brakmoor {

class BulletPool;
class GameObject;
class TrailRenderer;

class Bullet : public Component {
    BRAKMOOR_REFLECT(Bullet)
public:
    static constexpr int kLifeFrames = 100;

    float bulletSpeed = 10;
    // The sphere swept along the flight; the shot's size against what it meets.
    float radius = 0.08f;
    int64_t damage = 0;
    Ref<Transform> thisTrans;

    void Update() override;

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
    // The first hit: the damage to what the shot met (only its own object counts).
    void OnHit(GameObject* other, const Vector3& point);

    Ref<TrailRenderer> thisTrail;
    Ref<GameObject> bulletGO;  // the visible model: the first child
    bool isActive = false;
    bool isHit = false;
    bool isPlayerBullet = false;
    int timer = kLifeFrames;
    std::string damageString;
    Ref<BulletPool> _pool;
    int64_t firedFrame_ = -1;
    uint32_t hitMask_ = 0;
};

}  // namespace brakmoor

#include "game/player/bullet.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/trail_renderer.h"
#include "game/core/settings/global_class.h"
#include "game/player/bullet_hit_win_ui.h"
#include "game/track/pools/bullet_pool.h"
#include "game/track/opponents/enemy_boss.h"
#include "game/track/opponents/enemy_boss_hit_area.h"
#include "game/track/opponents/obstacle.h"
#include "game/track/opponents/obstacle_hit_area.h"

namespace brakmoor {

void Bullet::OnPoolCreate(BulletPool* pool) {
    _pool = pool;
    thisTrans = transform();
    thisBody = GetComponent<Rigidbody>();
    thisTrail = GetComponent<TrailRenderer>();
    bulletGO = transform()->childCount() > 0 ? transform()->GetChild(0)->gameObject() : nullptr;
    if (TrailRenderer* trail = thisTrail.Get()) trail->SetEmitting(false);
}

void Bullet::Fire(int64_t _damage, const std::string& _damageString, bool _isPlayer) {
    damageString = _damageString;
    isActive = true;
    isHit = false;
    timer = kLifeFrames;
    isPlayerBullet = _isPlayer;
    damage = _damage;
    // Counting starts with the frame after the shot, however the update order falls.
    firedFrame_ = Time::frameCount();
    if (TrailRenderer* trail = thisTrail.Get()) trail->SetEmitting(true);
    if (Rigidbody* body = thisBody.Get()) body->SetVelocity(transform()->forward() * bulletSpeed);
}

void Bullet::Update() {
    if (!isActive || Time::frameCount() == firedFrame_) return;
    if (--timer < 0) ReleaseBullet();
}

void Bullet::OnCollisionEnter(const Collision& collision) {
    if (isHit) return;
    isHit = true;
    if (TrailRenderer* trail = thisTrail.Get()) trail->SetEmitting(false);
    if (GameObject* model = bulletGO.Get()) model->SetActive(false);
    // Only the collider's own object counts: a blocker or scenery has no hit area.
    GameObject* other = collision.gameObject();
    if (!other) return;
    // During a boss fight only the boss's hit areas take damage, and outside one only the obstacles'.
    bool counted = false;
    if (GlobalClass::isBossFight) {
        EnemyBossHitArea* area = other->GetComponent<EnemyBossHitArea>();
        counted = area && area->OnHit(static_cast<double>(damage));
    } else {
        ObstacleHitArea* area = other->GetComponent<ObstacleHitArea>();
        counted = area && area->OnHit(damage, isPlayerBullet);
    }
    if (!counted) return;
    const Vector3 where =
        collision.contactCount() > 0 ? collision.GetContact(0).point : other->transform()->position();
    BulletHitWinUI::ShowHit(damageString, where);
}

void Bullet::ReleaseBullet() {
    isActive = false;
    if (TrailRenderer* trail = thisTrail.Get()) trail->Clear();
    if (GameObject* model = bulletGO.Get()) model->SetActive(true);
    if (Rigidbody* body = thisBody.Get()) body->Sleep();
    if (BulletPool* pool = _pool.Get()) {
        pool->ReleaseInstance(this);
    } else {
        gameObject()->SetActive(false);
    }
}

BRAKMOOR_COMPONENT_SOURCE(Bullet, BRAKMOOR_FIELD(bulletSpeed), BRAKMOOR_METHOD(OnPoolCreate), BRAKMOOR_METHOD(ReleaseBullet));

}  // namespace brakmoor

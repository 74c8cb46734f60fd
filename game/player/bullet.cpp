/*
 * Runs one pooled shot from hand-out to return. OnPoolCreate ties it to its pool and looks up its
 * parts, Fire arms it, and Update then moves it and counts its frames down. A hit ends the
 * movement and hides the model, but the countdown goes on and Update still makes the release.
 * OnPoolCreate has to come before Fire, which switches on the trail found there.
 */
#include "game/player/bullet.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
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
    thisTrail = GetComponent<TrailRenderer>();
    bulletGO = transform()->childCount() > 0 ? transform()->GetChild(0)->gameObject() : nullptr;
    // Emission stays off until Fire, so nothing is drawn while the shot is only handed out.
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
    // Read anew at each shot and kept for the whole flight, so a layer change after Fire does not
    // alter what the shot can hit.
    hitMask_ = Physics::CollisionMask(gameObject()->layer());
    if (TrailRenderer* trail = thisTrail.Get()) trail->SetEmitting(true);
}

void Bullet::Update() {
    if (!isActive || Time::frameCount() == firedFrame_) return;
    // The way of this frame first, so a shot still hits in its last frame of life.
    if (!isHit) {
        Transform* own = transform();
        const Vector3 from = own->position();
        const Vector3 direction = own->forward();
        const float step = bulletSpeed * Time::deltaTime();
        RaycastHit hit;
        // With a step of zero, as when time stands still, there is no way to sweep and the shot
        // stays put, but the frame still counts against its life.
        if (step > 0.0f &&
            Physics::SphereSweep(from, radius, direction, hit, step, hitMask_, QueryTriggerInteraction::Ignore)) {
            own->SetPosition(from + direction * hit.distance);
            Collider* other = hit.collider.Get();
            OnHit(other ? other->gameObject() : nullptr, hit.point);
        } else {
            own->SetPosition(from + direction * step);
        }
    }
    // From 100, the hundredth counted update leaves 0 and the next one releases the shot.
    if (--timer < 0) ReleaseBullet();
}

void Bullet::OnHit(GameObject* other, const Vector3& point) {
    if (isHit) return;
    // Set before any damage is dealt, so the shot can deal it only once, and Update stops moving
    // it.
    isHit = true;
    if (TrailRenderer* trail = thisTrail.Get()) trail->SetEmitting(false);
    if (GameObject* model = bulletGO.Get()) model->SetActive(false);
    // Only the collider's own object counts: a blocker or scenery has no hit area.
    if (!other) return;
    // During a boss fight only the boss's hit areas take damage, and outside one only the obstacles'.
    bool counted = false;
    if (GlobalClass::isBossFight) {
        EnemyBossHitArea* area = other->GetComponent<EnemyBossHitArea>();
        // A hit area may refuse the hit by returning false. The shot is spent all the same, but no
        // number appears.
        counted = area && area->OnHit(static_cast<double>(damage));
    } else {
        ObstacleHitArea* area = other->GetComponent<ObstacleHitArea>();
        counted = area && area->OnHit(damage, isPlayerBullet);
    }
    // The number shows the text given to Fire, which is not derived from damage here.
    if (counted) BulletHitWinUI::ShowHit(damageString, point);
}

void Bullet::ReleaseBullet() {
    isActive = false;
    // Without this, the next flight could begin with the old trail still drawn.
    if (TrailRenderer* trail = thisTrail.Get()) trail->Clear();
    // OnHit hid the model and Fire does not show it, so it has to be restored before the shot is
    // reused.
    if (GameObject* model = bulletGO.Get()) model->SetActive(true);
    if (BulletPool* pool = _pool.Get()) {
        pool->ReleaseInstance(this);
    } else {
        // A shot that was never given a pool, or whose pool is gone, is only switched off.
        gameObject()->SetActive(false);
    }
}

BRAKMOOR_COMPONENT_SOURCE(Bullet, BRAKMOOR_FIELD(bulletSpeed), BRAKMOOR_FIELD(radius), BRAKMOOR_METHOD(OnPoolCreate), BRAKMOOR_METHOD(ReleaseBullet));

}  // namespace brakmoor

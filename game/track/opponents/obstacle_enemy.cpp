/*
 * Runs an enemy as a small state machine over the flags isEnemyAlerted, isIdleSet, isWalkSet and
 * isDieDrop. OnSpawn resets them, OnEnemyAlert picks the player and spreads to neighbours, and
 * Update then chooses each frame between walking and Fight by the last measured distance. The
 * animation calls AttackTrigger to deal the damage. Death does not release the enemy at once:
 * OnObstacleKilled schedules DieTimeOut, which lets Update sink the body and release it.
 */
#include "game/track/opponents/obstacle_enemy.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/steering/seek_behaviour.h"
#include "engine/steering/steering_context.h"
#include "game/core/flow_calls.h"
#include "game/track/current_player.h"
#include "game/track/opponents/enemy_health_bar_ui.h"
#include "game/track/opponents/enemy_simple_controller.h"
#include "game/track/opponents/obstacle_hit_area.h"

namespace brakmoor {

namespace {
constexpr float kSweep = 0.1f;
constexpr float kTurnFactor = 50.0f;
constexpr float kFacedWithin = 0.1f;  // degrees
constexpr size_t kExpectedNeighbours = 32;
}  // namespace

void ObstacleEnemy::Awake() {
    hits_.reserve(kExpectedNeighbours);
    // An alert adds the player and the neighbours found; the lists keep their room when cleared.
    if (SeekBehaviour* seek = playerSeek.Get()) seek->targets.reserve(1);
    if (SeekBehaviour* seek = obstacleSeek.Get()) seek->targets.reserve(kExpectedNeighbours);
    FindParts();
}

// Called from both Awake and OnPoolCreate, so the parts are found whichever runs first. References
// that are already set are kept.
void ObstacleEnemy::FindParts() {
    thisTrans = transform();
    if (!mainHitArea) mainHitArea = GetComponentInChildren<ObstacleHitArea>(true);
    if (!aimContext) aimContext = GetComponentInChildren<SteeringContext>(true);
    if (!thisController) thisController = GetComponentInChildren<EnemySimpleController>(true);
    if (!thisAnimator) thisAnimator = GetComponentInChildren<Animator>(true);
    if (!thisCollider) thisCollider = GetComponentInChildren<Collider>(true);
    if (!healthBar) healthBar = GetComponentInChildren<EnemyHealthBarUI>(true);
}

void ObstacleEnemy::OnPoolCreate(ObstaclePool* _pool) {
    Obstacle::OnPoolCreate(_pool);
    FindParts();
}

void ObstacleEnemy::OnSpawn(Platform* _thisPlatform) {
    // Reads as far away until the first measurement, so a freshly spawned enemy starts by walking
    // when alerted.
    currPlayerDist = std::numeric_limits<float>::max();
    isEnemyAlerted = false;
    isDieDrop = false;
    // A timeout left over from the previous life would make the reused enemy sink.
    CancelInvoke("DieTimeOut");
    const LevelValues* values = flow::CurrentLevelValues();
    if (values) attackDamage = thisType == ObstacleType::BigEnemyObs ? values->mediumEnemyDamage : values->smallEnemyDamage;
    if (SeekBehaviour* seek = playerSeek.Get()) seek->ClearTargets();
    if (SeekBehaviour* seek = obstacleSeek.Get()) seek->ClearTargets();
    // Back from the pool it would still lie in the death it died, and never strike again.
    if (Animator* animator = thisAnimator.Get()) animator->StartOver();
    SetIdle();
    if (Collider* body = thisCollider.Get()) body->SetEnabled(true);
    if (EnemyHealthBarUI* bar = healthBar.Get()) bar->HideMeter();
    Obstacle::OnSpawn(_thisPlatform);
}

void ObstacleEnemy::SetIdle() {
    isIdleSet = true;
    isWalkSet = false;
    if (EnemySimpleController* mover = thisController.Get()) mover->isActive = false;
    if (Animator* animator = thisAnimator.Get()) animator->SetTrigger("Idle");
}

void ObstacleEnemy::SetWalk() {
    isIdleSet = false;
    isWalkSet = true;
    if (EnemySimpleController* mover = thisController.Get()) mover->isActive = true;
    if (Animator* animator = thisAnimator.Get()) animator->SetTrigger("Walk");
}

// Taking the enemy's own height keeps the direction to the player level, so the body turns without
// tilting.
Vector3 ObstacleEnemy::AtOwnHeight(const Vector3& point) const {
    return {point.x, transform()->position().y, point.z};
}

void ObstacleEnemy::OnEnemyAlert() {
    if (isEnemyAlerted || !isActive || isKilled) return;
    Player* player = CurrentPlayer();
    if (!player) return;  // nobody to fight
    // Must be set before the neighbours are alerted: two enemies in range of each other would
    // otherwise alert one another without end. With it set, the nested call returns at the first
    // check.
    isEnemyAlerted = true;
    currPlayer = player;
    if (SeekBehaviour* seek = playerSeek.Get()) seek->AddTarget(player->gameObject());
    if (EnemyHealthBarUI* bar = healthBar.Get()) bar->Init();
    playerPosition = AtOwnHeight(player->transform()->position());
    player->closeByEnemyRange += 1;
    // A random slot spreads the distance checks of a group alerted together over different frames.
    turnFrameCheck = Random::Range(0, kFrameSlots);

    Physics::SphereCastAll(GetPos(), kAlertRadius, Math::Up(), hits_, kSweep, LayerMask(1u << ObstacleHitArea::kLayer));
    // Alerting a neighbour may run its own query; walk a copy-free index over ours.
    for (size_t i = 0; i < hits_.size(); ++i) {
        Collider* collider = hits_[i].collider.Get();
        ObstacleHitArea* area = collider ? collider->GetComponent<ObstacleHitArea>() : nullptr;
        auto* neighbour = area ? dynamic_cast<ObstacleEnemy*>(area->GetObstacle()) : nullptr;
        if (!neighbour) continue;
        if (SeekBehaviour* seek = obstacleSeek.Get()) seek->AddTarget(neighbour->gameObject());
        neighbour->OnEnemyAlert();
    }
}

void ObstacleEnemy::OnPlayerKilled() {
    isEnemyAlerted = false;
    SetIdle();
}

void ObstacleEnemy::OnHit(int64_t damage, bool _isPlayer) {
    // Alerted before the damage is taken, because OnEnemyAlert refuses a killed enemy. This way
    // even a first hit that kills still rouses the neighbours.
    if (!isEnemyAlerted && _isPlayer) OnEnemyAlert();
    Obstacle::OnHit(damage, _isPlayer);
    // A killed enemy has hidden its bar, full again for its next life.
    if (EnemyHealthBarUI* bar = healthBar.Get(); bar && maxHP > 0 && !isKilled) {
        // The fill is the share of health left: 30 of 120 hit points gives 0.25.
        bar->SetHealth(static_cast<float>(static_cast<double>(hitPoints) / static_cast<double>(maxHP)));
    }
}

void ObstacleEnemy::Update() {
    Transform& self = *transform();
    // Checked before the alert, which death has already cleared. From height 0 the sinking takes
    // about 100 frames.
    if (isDieDrop) {
        Vector3 position = self.position();
        position.y -= kSinkPerFrame;
        self.SetPosition(position);
        if (position.y < kSunkHeight) ReleaseObstacle();
        return;
    }
    if (!isEnemyAlerted) return;
    Player* player = currPlayer.Get();
    if (!player) return;
    // Distance and player position are refreshed once every 20 frames: slot 7 acts on frames 7,
    // 27, 47 and so on. In between, the stored values are used.
    const bool onSlot = Time::frameCount() % kFrameSlots == turnFrameCheck;
    if (onSlot) currPlayerDist = Math::Distance(self.position(), player->transform()->position());
    if (currPlayerDist < minPlayerDist) {
        Fight(*player, onSlot);
    } else if (!isWalkSet) {
        SetWalk();
    }
}

void ObstacleEnemy::Fight(Player& player, bool onSlot) {
    if (!isIdleSet) SetIdle();
    // With an attackRate of 0.5, a strike begun at 10.0 holds the next one back until after 10.5.
    // Facing the player is not a condition.
    if (Time::time() > nextFire) {
        nextFire = Time::time() + attackRate;
        if (Animator* animator = thisAnimator.Get()) animator->SetTrigger("Attack");
    }
    Transform& self = *transform();
    if (onSlot) playerPosition = AtOwnHeight(player.transform()->position());
    const Vector3 toPlayer = playerPosition - self.position();
    // Closer than 0.0001 units there is no usable direction to look along, so the last rotation
    // stays.
    if (glm::dot(toPlayer, toPlayer) > 1e-8f) {
        targetRotation = Math::LookRotation(toPlayer);
        if (Math::Angle(self.rotation(), targetRotation) > kFacedWithin) {
            // At 60 frames a second the factor is about 0.83, so most of the remaining angle
            // closes in one frame; at 50 it reaches 1.
            self.SetRotation(Math::Slerp(self.rotation(), targetRotation, kTurnFactor * Time::deltaTime()));
        }
    }
    if (EnemySimpleController* mover = thisController.Get()) mover->isActive = false;
}

void ObstacleEnemy::AttackTrigger() {
    // A calmed or dead enemy's strike still in the air lands on nobody.
    if (isKilled || !isActive || !isEnemyAlerted) return;
    if (Player* player = currPlayer.Get()) player->ApplyDamage(attackDamage);
}

// Replaces the base's immediate release. isActive stays true so that DieTimeOut still acts, and
// the collider goes off so the dying body no longer takes part in physics.
void ObstacleEnemy::OnObstacleKilled() {
    isEnemyAlerted = false;
    isIdleSet = false;
    isWalkSet = false;
    if (EnemySimpleController* mover = thisController.Get()) mover->isActive = false;
    if (Collider* body = thisCollider.Get()) body->SetEnabled(false);
    if (Animator* animator = thisAnimator.Get()) animator->SetTrigger("Die");
    Invoke("DieTimeOut", 1.0f);
    if (EnemyHealthBarUI* bar = healthBar.Get()) bar->HideMeter();
}

void ObstacleEnemy::DieTimeOut() {
    // An enemy released during the wait is no longer active and must not start sinking.
    if (isActive) isDieDrop = true;
}

void ObstacleEnemy::ReleaseObstacle() {
    // Cleared before the base hands the instance back, so Update stops moving it.
    isDieDrop = false;
    Obstacle::ReleaseObstacle();
}

}  // namespace brakmoor

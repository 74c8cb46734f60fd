#pragma once
// An enemy soldier. Stands calm until alerted (by the player's gun or first hit, or by
// an alerted neighbour within 10 units), then walks up under its steering mover, stops
// within minPlayerDist, faces the player and strikes every attackRate seconds; the blow
// lands at the attack animation's event. Killed, it plays its death, waits a second and
// sinks 0.02 units a frame until it is below -2, then returns to its pool.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/raycast_hit.h"
#include "engine/steering/seek_behaviour.h"
#include "game/track/opponents/obstacle.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace brakmoor {

class Animator;
class Collider;
class EnemyHealthBarUI;
class EnemySimpleController;
class Player;
class SteeringContext;

class ObstacleEnemy : public Obstacle {
    BRAKMOOR_REFLECT(ObstacleEnemy)
public:
    static constexpr int kFrameSlots = 20;
    static constexpr float kAlertRadius = 10.0f;
    static constexpr float kSinkPerFrame = 0.02f;
    static constexpr float kSunkHeight = -2.0f;

    bool isEnemyAlerted = false;
    float minPlayerDist = 1.5f;
    Ref<Transform> playerAimPos;
    int64_t attackDamage = 0;
    float attackRate = 0.5f;
    Ref<EnemyHealthBarUI> healthBar;
    bool isIdleSet = false;
    bool isWalkSet = false;
    bool isDieDrop = false;
    int turnFrameCheck = 0;
    float currPlayerDist = std::numeric_limits<float>::max();
    float nextFire = 0;
    Ref<Collider> thisCollider;
    Ref<Player> currPlayer;
    Ref<SteeringContext> aimContext;
    Ref<SeekBehaviour> playerSeek;
    Ref<SeekBehaviour> obstacleSeek;
    Ref<Animator> thisAnimator;
    Vector3 playerPosition{0.0f};
    Quaternion targetRotation{1, 0, 0, 0};
    Ref<EnemySimpleController> thisController;

    void Awake() override;
    void Update() override;

    void OnPoolCreate(ObstaclePool* _pool) override;
    void OnSpawn(Platform* _thisPlatform) override;
    void OnHit(int64_t damage, bool _isPlayer) override;
    void OnObstacleKilled() override;
    void ReleaseObstacle() override;

    void OnEnemyAlert();
    // Calm again: not alerted, idle.
    void OnPlayerKilled();
    // The attack animation's event.
    void AttackTrigger();
    // A second after death: start sinking.
    void DieTimeOut();

    void SetIdle();
    void SetWalk();

private:
    void FindParts();
    void Fight(Player& player, bool onSlot);
    Vector3 AtOwnHeight(const Vector3& point) const;

    std::vector<RaycastHit> hits_;
};

BRAKMOOR_COMPONENT(ObstacleEnemy, BRAKMOOR_BASE(Obstacle), BRAKMOOR_FIELD(minPlayerDist), BRAKMOOR_FIELD(playerAimPos),
                   BRAKMOOR_FIELD(attackRate), BRAKMOOR_FIELD(playerSeek), BRAKMOOR_FIELD(obstacleSeek),
                   BRAKMOOR_METHOD(OnEnemyAlert), BRAKMOOR_METHOD(OnPlayerKilled), BRAKMOOR_METHOD(AttackTrigger),
                   BRAKMOOR_METHOD(DieTimeOut));

}  // namespace brakmoor

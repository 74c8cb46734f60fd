#pragma once
// The level's boss, one of three kinds (saved level modulo 3). Set up when its segment
// is laid, it wakes when the player enters the boss trigger, attacks in two-blow strikes
// (the attack animation raises AttackTrigger twice), takes hits through its hit areas,
// shows its hit points on its own bar, and when beaten breaks into physics-driven
// pieces and ends the fight half a second later. A boss whose fight ended in the
// player's death starts the next attempt with the share of hit points it had left.

#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/track/pools/boss_pool.h"
#include "game/track/opponents/enemy_boss_die_parts.h"
#include "game/track/opponents/enemy_boss_hit_area.h"
#include "game/track/segments/platform.h"
#include "game/track/pools/platform_pool.h"

#include <cstdint>
#include <vector>

namespace brakmoor {

class Animator;

class EnemyBoss : public Component {
    BRAKMOOR_REFLECT(EnemyBoss)
public:
    static constexpr float kFightEndDelay = 0.5f;

    bool isActive = false;
    bool isKilled = false;
    int64_t hitPoints = 0;  // never below 0
    int64_t attackDamage = 0;
    float attackRate = 0.5f;
    Ref<Image> bossHealth;
    Ref<Text> bossHealthText;
    Ref<GameObject> healthBarBase;
    Ref<GameObject> mainRenderGO;
    Ref<GameObject> dieRenderGO;
    Ref<Transform> playerAimPos;
    int attackCount = 0;
    Ref<Animator> thisAnimator;
    Ref<BossPool> thisPool;
    int64_t maxHP = 0;
    float nextFire = 0;
    Ref<Platform> thisPlatform;
    Ref<EnemyBossHitArea> mainHitArea;
    std::vector<Ref<EnemyBossDieParts>> dieParts;

    void Awake() override;
    void Update() override;

    void OnPoolCreate(BossPool* _pool);
    EnemyBossHitArea* GetManHitArea() const { return mainHitArea.Get(); }
    float GetBossHealthPercent() const;
    void SetUpBoss();
    // A boss woken without a set-up since it left its pool sets itself up first.
    void ActivateBoss(Platform* _thisPlatform);
    // Whether the boss took the hit: only while it fights and the soldier stands.
    bool OnBossHit(int64_t damage);
    void BossDie();
    // The attack animation's event, twice per attack.
    void AttackTrigger();
    void ResetBoss();

private:
    void OnBossFightEnd();
    void ShowHealth();
    // The soldier is down: the boss stops fighting, so blows and bullets still in the
    // air change nothing (the soldier has saved the share left by then).
    bool StopIfPlayerDown();

    bool setUp_ = false;  // since it last left its pool
};

BRAKMOOR_COMPONENT(EnemyBoss, BRAKMOOR_FIELD(attackRate), BRAKMOOR_FIELD(bossHealth), BRAKMOOR_FIELD(bossHealthText),
                   BRAKMOOR_FIELD(healthBarBase), BRAKMOOR_FIELD(mainRenderGO), BRAKMOOR_FIELD(dieRenderGO),
                   BRAKMOOR_FIELD(playerAimPos), BRAKMOOR_FIELD(mainHitArea), BRAKMOOR_FIELD(dieParts),
                   BRAKMOOR_METHOD(OnPoolCreate), BRAKMOOR_METHOD(SetUpBoss), BRAKMOOR_METHOD(ActivateBoss), BRAKMOOR_METHOD(BossDie), BRAKMOOR_METHOD(OnBossFightEnd),
                   BRAKMOOR_METHOD(AttackTrigger), BRAKMOOR_METHOD(ResetBoss));

}  // namespace brakmoor

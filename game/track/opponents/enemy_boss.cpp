/*
 * Runs a boss through set-up, fight, death and return to its pool. SetUpBoss loads the level's
 * values and the saved health share, ActivateBoss starts the fight, and Update then starts attacks
 * whose damage lands in AttackTrigger. Hits arrive through OnBossHit, which calls BossDie at zero
 * and so schedules the end of the fight. isActive gates attacks and hits alike, while setUp_ tells
 * ActivateBoss whether the preparation is already done.
 */
#include "game/track/opponents/enemy_boss.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/flow_calls.h"
#include "game/track/current_player.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/number_handler.h"
#include "game/track/pools/boss_pool.h"
#include "game/track/opponents/enemy_boss_die_parts.h"

namespace brakmoor {

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace

void EnemyBoss::Awake() {
    if (!thisAnimator) thisAnimator = GetComponentInChildren<Animator>(true);
}

void EnemyBoss::OnPoolCreate(BossPool* _pool) {
    thisPool = _pool;
    if (!thisAnimator) thisAnimator = GetComponentInChildren<Animator>(true);
}

float EnemyBoss::GetBossHealthPercent() const {
    // Before the level's values are loaded maxHP is 0, and the division must not happen.
    if (maxHP <= 0) return 0;
    return static_cast<float>(hitPoints) / static_cast<float>(maxHP);
}

void EnemyBoss::SetUpBoss() {
    setUp_ = true;
    isKilled = false;
    isActive = false;
    // An end of fight still pending from an earlier kill would otherwise close the new one.
    CancelInvoke("OnBossFightEnd");
    if (const LevelValues* values = flow::CurrentLevelValues()) {
        maxHP = values->bossEnemyHealth;
        attackDamage = values->bossEnemyDamage;
    }
    const PlayerData* saved = LocalDataManager::GetPlayerData();
    const double share = saved ? static_cast<double>(saved->bossHealth) : 1.0;
    // The fraction is cut off: a maxHP of 25 with a share of 0.5 gives 12. Without saved data the
    // share is 1, full health.
    hitPoints = static_cast<int64_t>(static_cast<double>(maxHP) * share);
    ShowHealth();
    Show(healthBarBase, false);
    Show(dieRenderGO, false);
    Show(mainRenderGO, true);
    for (const Ref<EnemyBossDieParts>& part : dieParts) {
        if (EnemyBossDieParts* piece = part.Get()) piece->ResetParts();
    }
}

void EnemyBoss::ActivateBoss(Platform* _thisPlatform) {
    if (!setUp_) SetUpBoss();
    thisPlatform = _thisPlatform;
    isActive = true;
    attackCount = 0;
    Show(healthBarBase, true);
}

void EnemyBoss::Update() {
    // The player check comes last because it has a side effect: it ends the fight when the player
    // is down.
    if (!isActive || attackCount != 0 || StopIfPlayerDown()) return;
    if (Time::time() > nextFire) {
        // Two blows are owed, and no new attack starts until AttackTrigger has counted both down.
        // The wait runs from the start of the attack, so if the animation outlasts attackRate the
        // next one follows as soon as both blows have landed.
        attackCount = 2;
        nextFire = Time::time() + attackRate;
        if (Animator* animator = thisAnimator.Get()) animator->SetTrigger("Attack");
    }
}

void EnemyBoss::AttackTrigger() {
    if (!isActive) return;  // broken or reset while the strike played
    attackCount -= 1;
    if (Player* player = CurrentPlayer()) player->ApplyDamage(attackDamage);
    StopIfPlayerDown();
}

bool EnemyBoss::StopIfPlayerDown() {
    const Player* player = CurrentPlayer();
    // No player at all counts as down, so the boss also stops when there is nobody to fight.
    if (player && player->hitPoints > 0) return false;
    isActive = false;
    return true;
}

bool EnemyBoss::OnBossHit(int64_t damage) {
    if (!isActive || StopIfPlayerDown()) return false;
    // Compared before subtracting to stay at zero or above: 30 points hit for 50 leave 0, not -20.
    hitPoints = hitPoints > damage ? hitPoints - damage : 0;
    if (hitPoints == 0) BossDie();
    ShowHealth();
    return true;
}

void EnemyBoss::ShowHealth() {
    if (Image* bar = bossHealth.Get()) bar->SetFillAmount(GetBossHealthPercent());
    if (Text* text = bossHealthText.Get()) text->SetText(NumberHandler::GetString(hitPoints));
}

void EnemyBoss::BossDie() {
    isActive = false;
    isKilled = true;
    // Broken, he has no health to show; the level-over popup takes the screen.
    Show(healthBarBase, false);
    Show(dieRenderGO, true);
    Show(mainRenderGO, false);
    // The pieces are driven from a point 1.5 units above the boss's origin, not from its base.
    const Vector3 centre = transform()->position() + Vector3(0, 1.5f, 0);
    for (const Ref<EnemyBossDieParts>& part : dieParts) {
        if (EnemyBossDieParts* piece = part.Get()) piece->ActivatePartFrom(centre);
    }
    // Called by name, so the string must match the method registered in the header.
    Invoke("OnBossFightEnd", kFightEndDelay);
}

void EnemyBoss::OnBossFightEnd() {
    flow::EndBossFight();
}

void EnemyBoss::ResetBoss() {
    isActive = false;
    // Cleared even when the object is already inactive, so the next ActivateBoss without a set-up
    // prepares the boss afresh.
    setUp_ = false;
    CancelInvoke("OnBossFightEnd");  // a boss back in its pool ends no fight
    Show(healthBarBase, false);
    if (!gameObject()->activeSelf()) return;  // already back: never handed back twice
    if (BossPool* pool = thisPool.Get()) {
        pool->ReleaseInstance(this);
    } else {
        gameObject()->SetActive(false);
    }
}

}  // namespace brakmoor

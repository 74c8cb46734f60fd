// The soldier's health: regeneration in the menu, smooth gains, the boss heal, damage
// with its flash, death and its timed steps.

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_locomotion.h"
#include "engine/render/renderer.h"
#include "game/core/flow_calls.h"
#include "game/core/settings/global_class.h"
#include "game/core/settings/saturating.h"
#include "game/player/bullet_hit_win_ui.h"
#include "game/player/health_gain.h"
#include "game/player/helicopter_controller.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/number_handler.h"
#include "game/track/opponents/enemy_boss.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/hit_feedback.h"
#include "game/ui/defeat_banner.h"
#include "game/ui/screen_fade.h"

#include <algorithm>

namespace brakmoor {
namespace {

constexpr int64_t kRegenerationSteps = 120;  // a drained soldier is full after about 120 s
constexpr float kRegenerationGainSeconds = 0.5f;
constexpr float kBossHealSeconds = 2.0f;
constexpr float kFadeOutDelay = 2.0f;
constexpr float kPlayerDeathDelay = 1.0f;
constexpr int64_t kContinueHealth = 30;

}  // namespace

void Player::ShowHealth() const {
    GamePlayScreen* screen = GamePlayScreen::Instance();
    if (!screen) return;
    const double ratio = maxHP != 0 ? static_cast<double>(hitPoints) / static_cast<double>(maxHP) : 0.0;
    screen->SetPlayerHealth(NumberHandler::GetString(hitPoints), ratio);
}

Routine Player::HealthRegeneration() {
    const int64_t step = std::max<int64_t>(maxHP / kRegenerationSteps, 1);
    while (!isActive) {
        if (hitPoints >= maxHP) {
            hitPoints = maxHP;
            ShowHealth();
            co_return;
        }
        co_await Seconds(1.0f);
        if (isActive) co_return;
        // Aimed at the maximum at most: a gain still running after the last check would
        // otherwise carry him past it.
        if (hitPoints < maxHP) StartHealthGain(std::min(Saturating::Add(hitPoints, step), maxHP), kRegenerationGainSeconds);
    }
}

void Player::StartHealthGain(int64_t target, float duration) { StartRoutine(HealthGain(target, duration)); }

Routine Player::HealthGain(int64_t target, float duration) {
    float t = 0;
    while (true) {
        co_await GlobalClass::update_EOF;
        // Already there (a health upgrade healed fully meanwhile): never write an older value back.
        if (hitPoints >= target) co_return;
        t += Time::deltaTime() / duration;
        hitPoints = HealthGain::Step(hitPoints, target, t);
        ShowHealth();
        if (hitPoints >= target) co_return;
    }
}

void Player::OnBossBattleEnd() {
    distCoveredAdjust = thisTrans->position().z;
    StartHealthGain(Saturating::Add(hitPoints, maxHP / 4), kBossHealSeconds);
    OnUpgradeEffect();
}

bool Player::BossBeaten() const {
    const EnemyBoss* boss = currEnemyBoss.Get();
    return GlobalClass::isBossFight && boss && boss->isKilled;
}

void Player::ApplyDamage(int64_t damage) {
    // Once the boss is broken, its pending blow (or an enemy that followed) must not kill
    // him while the popup waits: the death step would save a boss share of 0.
    if (!isActive || BossBeaten()) return;
    StartFlash();
    Trigger("Hit");
    if (damage > 0) {
        // His loss over his head, in red; the short text fits the string's own room.
        BulletHitWinUI::ShowDamage(NumberHandler::GetString(damage), transform()->position() + Vector3(0, 2.2f, 0));
    }
    if (HitFeedback* feedback = HitFeedback::Instance()) feedback->OnSoldierHit(damage);
    hitPoints = Saturating::Sub(hitPoints, damage);
    if (hitPoints <= 0) Die();
    ShowHealth();
}

void Player::Die() {
    hitPoints = 0;
    isActive = false;
    if (CharacterLocomotion* locomotion = tpInput.Get()) locomotion->SetForwardMotion(false);
    Trigger("Death");
    if (HelicopterController* heli = HelicopterController::Instance()) heli->OnPlayerDead();
    if (GlobalClass::isBossFight) {
        // Only a boss still standing has a share worth keeping for the next attempt.
        if (const EnemyBoss* boss = currEnemyBoss.Get(); boss && !boss->isKilled) {
            if (LocalDataManager* data = LocalDataManager::Instance()) data->SetBossHealth(boss->GetBossHealthPercent());
        }
    }
    HideFlash();
    for (const Ref<ObstacleEnemy>& enemy : activeObstacle) {
        if (ObstacleEnemy* calm = enemy.Get(); calm && !calm->isKilled) calm->OnPlayerKilled();
    }
    Invoke("OnFadeOut", kFadeOutDelay);
}

void Player::OnFadeOut() {
    if (ScreenFade* fade = ScreenFade::screenFade.Get()) fade->ShowFadeInEffect();
    if (DefeatBanner* banner = DefeatBanner::Instance()) {
        const EnemyBoss* boss = GlobalClass::isBossFight ? currEnemyBoss.Get() : nullptr;
        // The share his death kept for the next attempt, as it stands.
        const float share = boss && !boss->isKilled ? boss->GetBossHealthPercent() : DefeatBanner::kNoBoss;
        banner->Show(share);
    }
    Invoke("OnPlayerDeath", kPlayerDeathDelay);
}

void Player::OnPlayerDeath() {
    flow::EndGameplay();
}

void Player::ContinueGame() {
    isActive = true;
    hitPoints = Saturating::Add(hitPoints, kContinueHealth);
    if (CharacterLocomotion* locomotion = tpInput.Get()) locomotion->SetMoveDirection({0, 0, 1});
}

void Player::StartFlash() {
    Renderer* overlay = highlightRenderer.Get();
    if (!overlay) return;
    isHighlighting = true;
    overlay->SetEnabled(true);
    highlightColor.a = 1;
    overlay->material()->SetColor(highlightColor);
}

void Player::StepFlash() {
    if (!isHighlighting) return;
    Renderer* overlay = highlightRenderer.Get();
    highlightColor.a -= kFlashFadePerFrame;
    if (overlay) overlay->material()->SetColor(highlightColor);
    if (highlightColor.a <= 0) HideFlash();
}

void Player::HideFlash() {
    isHighlighting = false;
    if (Renderer* overlay = highlightRenderer.Get()) overlay->SetEnabled(false);
}

}  // namespace brakmoor

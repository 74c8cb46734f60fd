// The soldier's weapons: drawing and putting away gun and sword, their attacks, the
// gun and sword models, and the upgrades with their particle burst and highlight.

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_locomotion.h"
#include "engine/render/highlight_effect.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "game/core/flow_calls.h"
#include "game/core/settings/global_class.h"
#include "game/player/bullet_hit_win_ui.h"
#include "game/player/player.h"
#include "game/player/player_gun.h"
#include "game/progress/number_handler.h"
#include "game/progress/upgrade_cost.h"
#include "game/track/opponents/enemy_boss.h"
#include "game/track/opponents/enemy_boss_hit_area.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/track/opponents/obstacle_hit_area.h"

namespace brakmoor {
namespace {

constexpr float kDrawSeconds = 0.5f;
constexpr float kFirstSwingDelay = 0.5f;
constexpr float kFirstShotDelay = 1.5f;
constexpr float kHighlightSeconds = 0.5f;
// These four are positions in upgradeParticleMat, so the order of that list must match them.
constexpr int kHealthMaterial = 0;
constexpr int kGunMaterial = 1;
constexpr int kSwordMaterial = 2;
constexpr int kGoldMaterial = 3;

// The saved level of an upgrade track; level 1 before the game flow exists.
int32_t UpgradeLevel(int track) {
    const UpgradeCost* upgrades = flow::GetUpgrade();
    return upgrades ? upgrades->currUpgrade(track) : 1;
}

// Everything goes dark before the chosen model is lit, so at most one shows. An id outside the
// list, such as 3 with three models, leaves none visible.
void ShowOnly(const std::vector<Ref<GameObject>>& models, int id) {
    for (const Ref<GameObject>& model : models) {
        if (model) model->SetActive(false);
    }
    if (id >= 0 && id < static_cast<int>(models.size()) && models[static_cast<size_t>(id)]) {
        models[static_cast<size_t>(id)]->SetActive(true);
    }
}

}  // namespace

// Tested from the highest step down, so the first match wins: level 9 gives 0, 10 gives 1, 29
// gives 2, and 30 or more gives 3.
int Player::ModelForLevel(int32_t level) {
    if (level >= 30) return 3;
    if (level >= 20) return 2;
    if (level >= 10) return 1;
    return 0;
}

// Takes the gun component's own currGunID, not the list index that SetGun keeps in currGunId.
const char* Player::GunTrigger(int gunId) {
    if (gunId == 1 || gunId == 2) return "AKAttack";
    if (gunId == 3) return "MiniGunAttack";
    return "GunAttack";
}

void Player::StartWeapons() {
    isInitEffect = true;
    // ModelForLevel never returns -1, so the handlers below are sure to call SetGun and SetSword
    // once. isInitEffect meanwhile keeps OnUpgradeEffect from lighting the highlight and playing
    // the burst.
    currGunId = currSwordId = -1;
    OnHealthUpgrade();
    OnAttackUpgrade();
    OnMeleeUpgrade();
    isInitEffect = false;
}

void Player::SetToMelee() {
    isMeleeSetup = true;
    isMeleeSetupComplete = false;
    isGunSetup = false;
    Trigger("ShowSword");
    if (GameObject* sword = meleeGO.Get()) sword->SetActive(true);
    if (GameObject* gun = gunGO.Get()) gun->SetActive(false);
    state = PlayerState::MeleeAttack;
    // The first swing falls due as the draw ends, both 0.5 s from now.
    nextFire = Time::time() + kFirstSwingDelay;
    Invoke("OnGunSwordSetUpComplete", kDrawSeconds);
}

void Player::SetToGun() {
    if (ObstacleEnemy* enemy = closestEnemy.Get(); enemy && !enemy->isEnemyAlerted) enemy->OnEnemyAlert();
    isGunSetup = true;
    isGunSetupComplete = false;
    isMeleeSetup = false;
    Trigger("ShowGun");
    if (GameObject* gun = gunGO.Get()) gun->SetActive(true);
    if (GameObject* sword = meleeGO.Get()) sword->SetActive(false);
    // The first shot waits 1.5 s, a full second beyond the end of the draw.
    nextFire = Time::time() + kFirstShotDelay;
    if (CharacterLocomotion* locomotion = tpInput.Get()) locomotion->SetForwardMotion(false);
    state = PlayerState::GunAttack;
    Invoke("OnGunSwordSetUpComplete", kDrawSeconds);
}

// Copies both setup flags, so the drawn weapon becomes ready and the one put away loses its ready
// mark in the same step.
void Player::OnGunSwordSetUpComplete() {
    isGunSetupComplete = isGunSetup;
    isMeleeSetupComplete = isMeleeSetup;
}

void Player::HideGunSwordComplete() {
    // A put-away that ends after a new draw began (the boss fight drawing the gun) must
    // not hide that weapon and send the soldier running past his target.
    if (isGunSetup || isMeleeSetup) return;
    SetToRun();
}

void Player::MeleeAttack() {
    Animator* anim = thisAnimator.Get();
    // While the swing state plays on layer 0, a further call neither restarts it nor repeats the
    // sound.
    if (anim && anim->GetCurrentStateInfo(0).shortNameHash == Animator::StringToHash("SwordAttack")) return;
    if (GlobalClass::SoundOn()) {
        if (AudioSource* sound = swordSound.Get()) sound->Play();
    }
    Trigger("SwordAttack");
}

// Boss and ordinary enemy have different hit areas, so the target is chosen by mode. The position
// is read before the blow lands, and the damage text appears there only if OnHit reports that the
// hit counted.
void Player::OnSwordAttack() {
    bool counted = false;
    Vector3 where{0.0f};
    if (GlobalClass::isBossFight) {
        const EnemyBoss* boss = currEnemyBoss.Get();
        EnemyBossHitArea* area = boss ? boss->GetManHitArea() : nullptr;
        if (!area) return;
        where = area->transform()->position();
        counted = area->OnHit(static_cast<double>(meleeDamage));
    } else {
        ObstacleEnemy* enemy = closestEnemy.Get();
        ObstacleHitArea* area = enemy ? enemy->GetManHitArea() : nullptr;
        if (!area) return;
        where = area->transform()->position();
        counted = area->OnHit(meleeDamage, true);
    }
    if (counted) BulletHitWinUI::ShowHit(meleeDamageString, where);
}

void Player::GunAttack() {
    PlayerGun* gun = currPlayerGun.Get();
    if (!gun) return;
    gun->Fire(gunDamage, gunDamageString);
    Trigger(GunTrigger(gun->currGunID));
}

// The id is recorded even when the list has no such gun. currPlayerGun then stays null, GunAttack
// does nothing, and OnAttackUpgrade does not try again until the level asks for another model.
void Player::SetGun(int id) {
    currGunId = id;
    for (const Ref<PlayerGun>& gun : playerGuns) {
        if (gun) gun->gameObject()->SetActive(false);
    }
    currPlayerGun = nullptr;
    if (id >= 0 && id < static_cast<int>(playerGuns.size())) {
        currPlayerGun = playerGuns[static_cast<size_t>(id)];
        if (PlayerGun* gun = currPlayerGun.Get()) gun->gameObject()->SetActive(true);
    }
}

void Player::SetSword(int id) {
    currSwordId = id;
    ShowOnly(playerSwords, id);
}

void Player::OnHealthUpgrade() {
    const int32_t level = UpgradeLevel(1);
    // Both values are set before ShowHealth divides one by the other. The full heal also ends a
    // running HealthGain whose target is no higher than the new health.
    hitPoints = maxHP = flow::ValueForUpgradeLevel(GlobalClass::baseHealth, level);
    ShowHealth();
    ShowUpgrade(kHealthMaterial);
}

void Player::OnAttackUpgrade() {
    const int32_t level = UpgradeLevel(2);
    gunDamage = flow::ValueForUpgradeLevel(GlobalClass::baseGunDmg, level);
    gunDamageString = NumberHandler::GetString(gunDamage);
    ShowUpgrade(kGunMaterial);
    // The model changes only when the level crosses a step: 9 to 10 swaps model 0 for 1, while 10
    // to 11 keeps it.
    if (const int model = ModelForLevel(level); model != currGunId) SetGun(model);
}

void Player::OnMeleeUpgrade() {
    const int32_t level = UpgradeLevel(3);
    meleeDamage = flow::ValueForUpgradeLevel(GlobalClass::baseSwdDmg, level);
    // Kept as text so that OnSwordAttack can show it without formatting the number at each blow.
    meleeDamageString = NumberHandler::GetString(meleeDamage);
    ShowUpgrade(kSwordMaterial);
    if (const int model = ModelForLevel(level); model != currSwordId) SetSword(model);
}

void Player::OnGoldUpgrade() { ShowUpgrade(kGoldMaterial); }

// The material is set before OnUpgradeEffect plays the burst, so the burst carries it. When the
// list is too short, the burst still plays with the material it had. OnBossBattleEnd calls
// OnUpgradeEffect directly and so also keeps the last one.
void Player::ShowUpgrade(int material) {
    ParticleSystem* particle = upgradeParticle.Get();
    if (particle && material < static_cast<int>(upgradeParticleMat.size())) {
        if (auto* renderer = particle->GetComponent<ParticleSystemRenderer>()) {
            renderer->SetSharedMaterial(upgradeParticleMat[static_cast<size_t>(material)]);
        }
    }
    OnUpgradeEffect();
}

void Player::OnUpgradeEffect() {
    // Scheduled ahead of the start check, so StartWeapons also gets the highlight switched off
    // half a second later, though nothing here lit it.
    Invoke("DisableHighlight", kHighlightSeconds);
    if (isInitEffect) return;
    if (HighlightEffect* highlight = upgradeHighlight.Get()) highlight->SetHighlighted(true);
    if (ParticleSystem* particle = upgradeParticle.Get()) particle->Play();
}

void Player::DisableHighlight() {
    if (HighlightEffect* highlight = upgradeHighlight.Get()) highlight->SetHighlighted(false);
}

}  // namespace brakmoor

#pragma once
// The soldier. He plays on his own: idles in the menu in a pose that shows how hurt he
// is, turns to the track and runs when a run starts, picks the nearest enemy of the
// segment he is on every 20 frames, cuts it down with the sword when it is closer than
// 3 along the track and otherwise stops and shoots it once it is within reach, fights
// the boss, takes damage, dies, and reports health and distance to the gameplay screen.
// Running, jumping and sliding are the CharacterLocomotion's on the same object; the
// Animator there is driven by named triggers.
//
// The weapon half (drawing and putting away, attacks, the guns, the upgrades and their
// effects) is in player_weapons.cpp; health, damage and death in player_health.cpp.

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/physics/locomotion_animation_sink.h"
#include "engine/render/highlight_effect.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/player/player_gun.h"
#include "game/player/player_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brakmoor {

class CharacterLocomotion;
class EnemyBoss;
class ObstacleEnemy;
class Platform;

class Player : public Component, public LocomotionAnimationSink {
    BRAKMOOR_REFLECT(Player)
public:
    static constexpr int kTargetFrames = 20;   // re-target on frames that are multiples of this
    static constexpr float kSwordRange = 3.0f;  // strictly closer than this along z
    static constexpr float kGunRange = 10.0f;   // plus closeByEnemyRange
    static constexpr float kFlashFadePerFrame = 0.12f;

    PlayerState state = PlayerState::MenuIdle;
    MenuIdleState menuIdle = MenuIdleState::Empty;
    int64_t hitPoints = 100;
    int64_t maxHP = 50;
    bool isActive = false;
    // 0: running and fighting, 1: menu.
    std::vector<Asset<AnimatorController>> playerAnimators;
    // Extra gun reach: every enemy that becomes alerted adds 1; back to 0 on Running.
    float closeByEnemyRange = 0;

    // Weapons and upgrade effects.
    std::vector<Asset<Material>> upgradeParticleMat;  // health, gun, sword, gold
    Ref<HighlightEffect> upgradeHighlight;
    Ref<ParticleSystem> upgradeParticle;
    Ref<GameObject> gunGO;
    std::vector<Ref<PlayerGun>> playerGuns;
    Ref<GameObject> meleeGO;
    std::vector<Ref<GameObject>> playerSwords;
    Ref<AudioSource> swordSound;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    // Lifecycle, called by the level set-up and the game flow.
    void InitPlayer();
    void OnStartGame();
    void DisableRunner();
    void OnBossBattleBegin();
    void OnBossBattleEnd();
    void OnClosePopup();
    void OnMenuIdle();
    void ActivateRunner();

    // Health.
    void ApplyDamage(int64_t damage);
    void OnFadeOut();
    void OnPlayerDeath();
    void ContinueGame();

    // Targets.
    void ActiveObstacleKilled(ObstacleEnemy* enemy);
    void SetToRun();
    // The point to aim at, or null.
    Transform* FindNextTarget() const;

    // Weapons.
    void SetToMelee();
    void SetToGun();
    void OnGunSwordSetUpComplete();
    void HideGunSwordComplete();
    void MeleeAttack();
    void OnSwordAttack();
    void GunAttack();
    void SetGun(int id);
    void SetSword(int id);

    // Upgrades.
    void OnHealthUpgrade();
    void OnAttackUpgrade();
    void OnMeleeUpgrade();
    void OnGoldUpgrade();
    void OnUpgradeEffect();
    void DisableHighlight();

    // Gun and sword model for an upgrade level: 0 up to 9, then one more every 10 levels, 3 from 30.
    static int ModelForLevel(int32_t level);
    // The shooting trigger of a gun kind.
    static const char* GunTrigger(int gunId);

    // Read by tests and the screens.
    const Ref<CharacterLocomotion>& locomotion() const { return tpInput; }
    Animator* animator() const { return thisAnimator.Get(); }
    const Ref<ObstacleEnemy>& target() const { return closestEnemy; }
    const Ref<Platform>& platform() const { return currPlatform; }
    const Ref<EnemyBoss>& boss() const { return currEnemyBoss; }
    const std::vector<Ref<ObstacleEnemy>>& targets() const { return activeObstacle; }
    PlayerGun* currentGun() const { return currPlayerGun.Get(); }
    int gunId() const { return currGunId; }
    int swordId() const { return currSwordId; }
    int64_t gunDamageValue() const { return gunDamage; }
    int64_t meleeDamageValue() const { return meleeDamage; }
    const std::string& gunDamageText() const { return gunDamageString; }
    const std::string& meleeDamageText() const { return meleeDamageString; }
    bool isGunOut() const { return isGunSetup; }
    bool isSwordOut() const { return isMeleeSetup; }
    bool isGunReady() const { return isGunSetupComplete; }
    bool isSwordReady() const { return isMeleeSetupComplete; }
    bool isFlashing() const { return isHighlighting; }
    float flashAlpha() const { return highlightColor.a; }
    float distanceCovered() const { return actualDistCovered; }

    // LocomotionAnimationSink: jumps and slides reach the animator.
    void OnLocomotionChanged(const LocomotionState& state) override;
    void OnLocomotionTrigger(std::string_view trigger) override;

private:
    // Running and targets (player.cpp).
    void FindClosestEnemy();
    void ProcessEnemy();
    void FightBoss();
    void Move();
    void RotateToTarget(const Transform* point);
    void SpinBarrel();
    void OpenNearestBlocker();
    void Trigger(std::string_view name);
    void SetAnimator(int index);
    Routine MenuIdleRoutine();
    Routine TurnToRun();

    // Health (player_health.cpp).
    void ShowHealth() const;
    void StartFlash();
    void StepFlash();
    void HideFlash();
    void Die();
    bool BossBeaten() const;
    void StartHealthGain(int64_t target, float duration);
    Routine HealthRegeneration();
    Routine HealthGain(int64_t target, float duration);

    // Weapons (player_weapons.cpp).
    void StartWeapons();
    void ShowUpgrade(int material);

    bool isMenuIdle = false;
    float distCoveredAdjust = 0;
    float actualDistCovered = 0;
    Ref<CharacterLocomotion> tpInput;
    Ref<Transform> thisTrans;
    std::vector<Ref<ObstacleEnemy>> activeObstacle;
    Ref<Platform> currPlatform;
    Ref<ObstacleEnemy> closestEnemy;
    Ref<EnemyBoss> currEnemyBoss;
    bool isMeleeSetup = false;
    bool isMeleeSetupComplete = false;
    bool isGunSetup = false;
    bool isGunSetupComplete = false;
    float nextFire = 0;
    float gunFireInterval = 0.25f;
    float meleeFireInterval = 0.5f;
    bool isHighlighting = false;
    Ref<Renderer> highlightRenderer;  // drawn with its own copy of the overlay material
    Color highlightColor{1, 1, 1, 0};

    bool isInitEffect = true;
    int currGunId = -1;
    int currSwordId = -1;
    int64_t gunDamage = 4;
    std::string gunDamageString;
    int64_t meleeDamage = 0;
    std::string meleeDamageString;
    Ref<PlayerGun> currPlayerGun;

    Ref<Animator> thisAnimator;
    Ref<Transform> aimAt_;  // this frame's aim of the gun: set in Update, applied in LateUpdate
    bool aimed_ = false;    // the gun was turned last frame and is not at rest
    Quaternion gunRest_{1, 0, 0, 0};
    std::vector<ObstacleEnemy*> enemyScratch_;  // reused: entering a segment allocates nothing
    RoutineHandle regeneration_;
    RoutineHandle menuIdleRoutine_;
    RoutineHandle turnToRun_;
    bool started_ = false;
};

BRAKMOOR_COMPONENT(Player, BRAKMOOR_FIELD(hitPoints), BRAKMOOR_FIELD(maxHP), BRAKMOOR_FIELD(playerAnimators),
                   BRAKMOOR_FIELD(closeByEnemyRange), BRAKMOOR_FIELD(gunFireInterval), BRAKMOOR_FIELD(meleeFireInterval),
                   BRAKMOOR_FIELD(highlightRenderer), BRAKMOOR_FIELD(upgradeParticleMat), BRAKMOOR_FIELD(upgradeHighlight),
                   BRAKMOOR_FIELD(upgradeParticle), BRAKMOOR_FIELD(gunGO), BRAKMOOR_FIELD(playerGuns), BRAKMOOR_FIELD(meleeGO),
                   BRAKMOOR_FIELD(playerSwords), BRAKMOOR_FIELD(swordSound), BRAKMOOR_METHOD(InitPlayer),
                   BRAKMOOR_METHOD(OnStartGame), BRAKMOOR_METHOD(DisableRunner), BRAKMOOR_METHOD(OnMenuIdle),
                   BRAKMOOR_METHOD(OnFadeOut), BRAKMOOR_METHOD(OnPlayerDeath), BRAKMOOR_METHOD(OnGunSwordSetUpComplete),
                   BRAKMOOR_METHOD(HideGunSwordComplete), BRAKMOOR_METHOD(OnSwordAttack), BRAKMOOR_METHOD(DisableHighlight),
                   BRAKMOOR_METHOD(ContinueGame));

}  // namespace brakmoor

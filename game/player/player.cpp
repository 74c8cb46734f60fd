// The soldier's lifecycle, menu poses, running, targets and trigger volumes.

#include "game/player/player.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_locomotion.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/core/flow_calls.h"
#include "game/core/settings/global_class.h"
#include "game/track/coins/coin.h"
#include "game/track/opponents/enemy_boss.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/track/segments/platform.h"
#include "game/track/segments/platform_spawner.h"
#include "game/track/pools/pool_manager.h"
#include "game/ui/game_play_screen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brakmoor {
namespace {

constexpr int kRunAnimator = 0;
constexpr int kMenuAnimator = 1;
constexpr float kMenuIdleDelay = 0.1f;
constexpr float kIdleActionSeconds = 5.0f;
// Below this share of his health he kneels at the menu, and the HUD says he rests.
constexpr float kKneelShare = 0.33f;
// A half turn from the menu pose to the track takes 180 / 50 = 3.6 seconds.
constexpr float kTurnDegreesPerSecond = 50.0f;
constexpr size_t kSegmentEnemies = 32;  // room for a crowded segment, made once

Transform* AimPoint(ObstacleEnemy& enemy) { return enemy.playerAimPos ? enemy.playerAimPos.Get() : enemy.transform(); }

Transform* AimPoint(EnemyBoss& boss) { return boss.playerAimPos ? boss.playerAimPos.Get() : boss.transform(); }

}  // namespace

void Player::Awake() {
    thisTrans = transform();
    tpInput = GetComponent<CharacterLocomotion>();
    thisAnimator = GetComponent<Animator>();
    if (CharacterLocomotion* locomotion = tpInput.Get()) locomotion->SetAnimationSink(this);
    // Must be read before LateUpdate first turns the gun, because this is the rotation it goes
    // back to when there is no aim.
    if (GameObject* gun = gunGO.Get()) gunRest_ = gun->transform()->localRotation();
    activeObstacle.reserve(kSegmentEnemies);
    enemyScratch_.reserve(kSegmentEnemies);
    // The muzzles of the gun models not yet bought are hidden until an upgrade shows them in a run.
    std::vector<ParticleSystem*> effects;
    GetComponentsInChildren(effects, true);
    for (ParticleSystem* effect : effects) effect->Reserve();
}

void Player::Start() {
    // The overlay gets a material of its own, so the flash never shows on another soldier.
    if (Renderer* overlay = highlightRenderer.Get()) highlightColor = overlay->material()->color();
    StartWeapons();
}

// Puts both weapons away and goes to the menu. The idle pose starts only after kMenuIdleDelay,
// through a named call that OnStartGame can still cancel.
void Player::InitPlayer() {
    isActive = false;
    isMeleeSetup = isGunSetup = false;
    if (GameObject* gun = gunGO.Get()) gun->SetActive(false);
    if (GameObject* sword = meleeGO.Get()) sword->SetActive(false);
    // Stopped first so that a repeated set-up never leaves two regenerations healing at once.
    StopRoutine(regeneration_);
    regeneration_ = StartRoutine(HealthRegeneration());
    Invoke("OnMenuIdle", kMenuIdleDelay);
}

void Player::OnMenuIdle() {
    state = PlayerState::MenuIdle;
    SetAnimator(kMenuAnimator);
    StopRoutine(menuIdleRoutine_);
    menuIdleRoutine_ = StartRoutine(MenuIdleRoutine());
}

// Runs once at each frame's end and sends a trigger only when the health band changes. It ends
// when isMenuIdle goes false or its handle is stopped.
Routine Player::MenuIdleRoutine() {
    isMenuIdle = true;
    // Empty matches none of the bands, so the first pass always picks a pose and sends its
    // trigger.
    menuIdle = MenuIdleState::Empty;
    while (true) {
        co_await GlobalClass::update_EOF;
        if (!isMenuIdle) co_return;
        // Both sides are cast because an integer division would drop the share. With maxHP 50, 16
        // points give 0.32 and he kneels, 17 give 0.34 and he is tired, and from 40 points on he
        // is energized. maxHP must not be 0.
        const float ratio = static_cast<float>(hitPoints) / static_cast<float>(maxHP);
        if (GamePlayScreen* screen = GamePlayScreen::Instance()) screen->ShowResting(ratio < kKneelShare);
        if (ratio < kKneelShare) {
            if (menuIdle != MenuIdleState::Kneel) {
                menuIdle = MenuIdleState::Kneel;
                Trigger("KneelStart");
            }
        } else if (ratio < 0.8f) {
            if (menuIdle != MenuIdleState::Tired) {
                menuIdle = MenuIdleState::Tired;
                Trigger("KneelEnd");
                // The idle actions borrow nextFire, the timer that paces sword and gun in a run.
                // Setting it here lets the new pose stand for five seconds before its first
                // action.
                nextFire = Time::time() + kIdleActionSeconds;
            }
        } else if (menuIdle != MenuIdleState::Energized) {
            menuIdle = MenuIdleState::Energized;
            Trigger("EnergyIdle");
            nextFire = Time::time() + kIdleActionSeconds;
        }
        const bool acts = menuIdle == MenuIdleState::Tired || menuIdle == MenuIdleState::Energized;
        if (acts && nextFire < Time::time()) {
            const bool first = Random::value() < 0.5f;
            if (menuIdle == MenuIdleState::Tired) {
                Trigger(first ? "TiredAction1" : "TiredAction2");
            } else {
                Trigger(first ? "EnergyAction1" : "EnergyAction2");
            }
            nextFire = Time::time() + kIdleActionSeconds;
        }
    }
}

void Player::OnStartGame() {
    // A menu idle still pending from InitPlayer would put the menu animator back on for
    // the whole run, and the sword would never strike.
    CancelInvoke("OnMenuIdle");
    isMenuIdle = false;
    if (GamePlayScreen* screen = GamePlayScreen::Instance()) screen->ShowResting(false);
    StopRoutine(regeneration_);
    StopRoutine(menuIdleRoutine_);
    if (PoolManager* pools = PoolManager::Instance()) pools->SetPlayerBulletPool(0);
    StopRoutine(turnToRun_);
    turnToRun_ = StartRoutine(TurnToRun());
}

// Turns him towards +z, the running direction, a step at each frame's end. isActive stays false
// until ActivateRunner at the end, so Update neither moves nor fights meanwhile.
Routine Player::TurnToRun() {
    SetAnimator(kRunAnimator);
    if (Animator* anim = thisAnimator.Get()) anim->SetEnabled(false);  // the pose holds while turning
    const Quaternion facing = Math::Identity();
    while (Math::Angle(thisTrans->rotation(), facing) > 0.01f) {
        co_await GlobalClass::update_EOF;
        // RotateTowards stops at the goal and never swings past it, so the angle shrinks until the
        // loop ends. At 60 frames a second a step is about 0.83 degrees.
        thisTrans->SetRotation(
            Math::RotateTowards(thisTrans->rotation(), facing, kTurnDegreesPerSecond * Time::deltaTime()));
    }
    thisTrans->SetLocalEulerAngles({0, 0, 0});
    if (Animator* anim = thisAnimator.Get()) anim->SetEnabled(true);
    co_await GlobalClass::update_EOF;  // already at this frame's end: the next one's
    ActivateRunner();
}

void Player::ActivateRunner() {
    isActive = true;
    SetToRun();
    distCoveredAdjust = 0;
    ShowHealth();
}

void Player::DisableRunner() {
    isActive = false;
    if (CharacterLocomotion* locomotion = tpInput.Get()) locomotion->SetForwardMotion(false);
    OnMenuIdle();
    currEnemyBoss = nullptr;
    // The reset has pooled the segments and their enemies: aiming at them again in the
    // next run would stop the soldier in front of nothing.
    activeObstacle.clear();
    closestEnemy = nullptr;
    currPlatform = nullptr;
}

// The state is written after SetToGun, so BossBattle is what remains whatever the drawing of the
// gun sets. Forward motion stops here, and FightBoss takes over in Update while isBossFight is
// set.
void Player::OnBossBattleBegin() {
    SetToGun();
    if (GameObject* gun = gunGO.Get()) gun->SetActive(true);
    if (GameObject* sword = meleeGO.Get()) sword->SetActive(false);
    state = PlayerState::BossBattle;
    if (CharacterLocomotion* locomotion = tpInput.Get()) locomotion->SetForwardMotion(false);
    currEnemyBoss = flow::CurrentBoss();
}

void Player::OnClosePopup() {
    SetToRun();
    if (EnemyBoss* boss = currEnemyBoss.Get()) boss->ResetBoss();
    currEnemyBoss = nullptr;
}

// Works in two stages. With a weapon out, a call only clears that weapon's flags and sends its
// hide trigger, leaving the state as it was; a later call, with both flags down, reaches Running.
// Callers therefore repeat it until the state is Running.
void Player::SetToRun() {
    if (isMeleeSetup) {
        isMeleeSetup = isMeleeSetupComplete = false;
        Trigger("HideSword");
        return;
    }
    if (isGunSetup) {
        isGunSetup = isGunSetupComplete = false;
        Trigger("HideGun");
        return;
    }
    closeByEnemyRange = 0;
    isGunSetup = isMeleeSetup = false;
    if (GameObject* gun = gunGO.Get()) gun->SetActive(false);
    if (GameObject* sword = meleeGO.Get()) sword->SetActive(false);
    if (CharacterLocomotion* locomotion = tpInput.Get()) locomotion->SetMoveDirection({0, 0, 1});
    state = PlayerState::Running;
}

void Player::Update() {
    // Cleared every frame, even while inactive, so an aim lasts only as long as a fight renews it
    // and LateUpdate can bring the gun back to rest.
    aimAt_ = nullptr;
    if (!isActive) return;
    if (GlobalClass::isBossFight) {
        FightBoss();
    } else {
        // Between these frames the last choice stays in closestEnemy and is still fought each
        // frame. ActiveObstacleKilled picks anew at once, without waiting for the next multiple.
        if (Time::frameCount() % kTargetFrames == 0) FindClosestEnemy();
        Move();
        if (closestEnemy) ProcessEnemy();
        if (state == PlayerState::Running) RotateToTarget(nullptr);
    }
    StepFlash();
}

void Player::LateUpdate() {
    // After the animation has posed the arm, so the gun points where the shots go.
    GameObject* gun = gunGO.Get();
    if (!gun) return;
    if (Transform* aim = aimAt_.Get()) {
        gun->transform()->LookAt(aim->position());
    } else if (aimed_) {
        // Runs once, on the first frame without an aim. After that aimed_ is false and the gun's
        // rotation is left alone.
        gun->transform()->SetLocalRotation(gunRest_);
    }
    aimed_ = aimAt_ != nullptr;
}

// Picks the enemy with the smallest z, the first one along the track, not the one nearest in
// space: of enemies at 40, 33 and 52 it takes 33. On a tie the earlier entry stays. The erase must
// come first, since the loop uses each entry without a null check.
void Player::FindClosestEnemy() {
    // A killed enemy sinking away is no target, even when its segment did not say so.
    std::erase_if(activeObstacle, [](const Ref<ObstacleEnemy>& enemy) { return !enemy || enemy->isKilled; });
    if (activeObstacle.empty()) {
        // Repeated on each search until the weapon is away and he runs, because one call may only
        // start the hiding.
        if (state != PlayerState::Running) SetToRun();
        closestEnemy = nullptr;
        return;
    }
    ObstacleEnemy* best = activeObstacle.front().Get();
    for (const Ref<ObstacleEnemy>& enemy : activeObstacle) {
        if (enemy->transform()->position().z < best->transform()->position().z) best = enemy.Get();
    }
    closestEnemy = best;
}

// Chooses sword, gun or running by the distance along z alone; the sideways offset does not count.
// With the soldier at 100, an enemy at 102.5 gets the sword and one at 108 the gun. One at 111 is
// out of reach at first, but within it when closeByEnemyRange is 2, as the reach is then 12. The
// caller must make sure closestEnemy is set.
void Player::ProcessEnemy() {
    // A stop in the air would drop him onto what he was jumping over, for good.
    if (state == PlayerState::Running && tpInput && tpInput->isJumping()) return;
    ObstacleEnemy& enemy = *closestEnemy;
    const float d = std::fabs(enemy.transform()->position().z - thisTrans->position().z);
    Transform* aim = AimPoint(enemy);
    if (d < kSwordRange) {
        if (!isMeleeSetup) SetToMelee();
        // Drawing alone does not allow a strike; the setup must also be complete. nextFire is
        // shared with the gun, so changing weapons does not skip the wait.
        if (isMeleeSetupComplete && Time::time() > nextFire) {
            nextFire = Time::time() + meleeFireInterval;
            MeleeAttack();
        }
        RotateToTarget(aim);
    } else if (d < closeByEnemyRange + kGunRange) {
        if (!isGunSetup) SetToGun();
        SpinBarrel();
        if (isGunSetupComplete && Time::time() > nextFire) {
            nextFire = Time::time() + gunFireInterval;
            GunAttack();
        }
        RotateToTarget(aim);
        aimAt_ = aim;
    } else if (state != PlayerState::Running) {
        // The target is beyond reach while he still stands, so the way ahead is opened before he
        // is sent running.
        OpenNearestBlocker();
        SetToRun();
    }
}

// Turns only the gun to the boss, not the body. The barrel spins even before the gun is ready,
// while shots wait for the setup, the interval and a living boss.
void Player::FightBoss() {
    SpinBarrel();
    EnemyBoss* boss = currEnemyBoss.Get();
    if (boss && !boss->isKilled && isGunSetupComplete && Time::time() > nextFire) {
        nextFire = Time::time() + gunFireInterval;
        GunAttack();
    }
    if (boss) aimAt_ = AimPoint(*boss);
}

void Player::SpinBarrel() {
    if (PlayerGun* gun = currPlayerGun.Get(); gun && gun->isMiniGun) gun->RotateBarrel();
}

// Takes the enemy off the list before searching, so it cannot be chosen again. When nobody is
// left, the blocker is opened as well.
void Player::ActiveObstacleKilled(ObstacleEnemy* enemy) {
    std::erase_if(activeObstacle, [enemy](const Ref<ObstacleEnemy>& held) { return held.Get() == enemy; });
    FindClosestEnemy();
    if (!closestEnemy) OpenNearestBlocker();
}

// Outside a boss fight this gives a point only once he has left Running, so it is null while he
// runs even if closestEnemy is already set.
Transform* Player::FindNextTarget() const {
    if (GlobalClass::isBossFight) {
        EnemyBoss* boss = currEnemyBoss.Get();
        return boss ? AimPoint(*boss) : nullptr;
    }
    ObstacleEnemy* enemy = closestEnemy.Get();
    if (state != PlayerState::Running && enemy) return AimPoint(*enemy);
    return nullptr;
}

// Moves nothing itself: it measures the distance and reports it. The screen gets z cut to a whole
// number, so 99.9 shows as 99, and the slider gets the share of the way to the boss, 0.25 at 150
// of 600.
void Player::Move() {
    const float z = thisTrans->position().z;
    actualDistCovered = z - distCoveredAdjust;
    GamePlayScreen* screen = GamePlayScreen::Instance();
    if (!screen) return;
    screen->SetDistance(static_cast<int32_t>(z));
    if (const PlatformSpawner* spawner = PlatformSpawner::Instance()) {
        screen->SetDestinationSlider(actualDistCovered / spawner->GetDistToBoss());
    }
}

void Player::OpenNearestBlocker() {
    if (Platform* segment = currPlatform.Get()) segment->DisableBulletBlocker(thisTrans->position());
}

// The look point takes his own height, so he turns about the vertical axis and never tilts. From
// (1, 0, 50) a target at (3, 1.5, 58) makes him look at (3, 0, 58). Null means straight ahead
// along the track.
void Player::RotateToTarget(const Transform* point) {
    const Vector3 own = thisTrans->position();
    Vector3 look = own + Vector3(0, 0, 2);
    if (point) look = {point->position().x, own.y, point->position().z};
    thisTrans->LookAt(look);
}

// Sorts volumes by tag first and by object name after that. Jumps and slides are taken only while
// Running, so a soldier who stands and fights ignores them.
void Player::OnTriggerEnter(Collider& other) {
    GameObject* volume = other.gameObject();
    if (volume->CompareTag("Coin")) {
        if (Coin* coin = volume->GetComponent<Coin>()) coin->PullGold(thisTrans.Get());
        return;
    }
    if (volume->CompareTag("JumpObstacle")) {
        if (state == PlayerState::Running && tpInput) tpInput->Jump();
        return;
    }
    if (volume->CompareTag("SlideObstacle")) {
        if (state == PlayerState::Running && tpInput) tpInput->Slide();
        return;
    }
    const std::string& name = volume->name();
    if (name == "BeginTrigger") {
        currPlatform = volume->GetComponentInParent<Platform>();
        // The list is replaced on entering a segment, not extended, so enemies of the previous one
        // are no longer targets. It stays empty when the trigger has no Platform above it.
        activeObstacle.clear();
        if (const Platform* segment = currPlatform.Get()) {
            enemyScratch_.clear();
            segment->GetObstacleEnemies(enemyScratch_);
            for (ObstacleEnemy* enemy : enemyScratch_) activeObstacle.emplace_back(enemy);
        }
    } else if (name == "EndTrigger") {
        if (PlatformSpawner* spawner = PlatformSpawner::Instance()) spawner->SpawnPlatform();
    } else if (name == "BossTrigger") {
        flow::BeginBossFight();
    }
}

void Player::Trigger(std::string_view name) {
    if (Animator* anim = thisAnimator.Get()) anim->SetTrigger(name);
}

void Player::SetAnimator(int index) {
    Animator* anim = thisAnimator.Get();
    // An index past the list leaves the current controller in place.
    if (!anim || index >= static_cast<int>(playerAnimators.size())) return;
    const Asset<AnimatorController>& controller = playerAnimators[static_cast<size_t>(index)];
    // Assigned only when it differs, so calling again with the same index does not disturb the
    // running animator.
    if (anim->runtimeController().get() != controller.get()) anim->SetRuntimeController(controller);
}

// The interface's state report is not used here; only the named triggers below reach the animator.
void Player::OnLocomotionChanged(const LocomotionState& /*state*/) {}

void Player::OnLocomotionTrigger(std::string_view trigger) { Trigger(trigger); }

}  // namespace brakmoor

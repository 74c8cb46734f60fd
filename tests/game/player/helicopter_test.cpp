// The support helicopter: the climb, the follow, the aim through the curved world and
// the fire on a held finger (through real touches), the UI that swallows the aim, the
// gun and damage of each level, the soldier's death and the reset to the pad.

#include "engine/anim/animation.h"
#include "engine/anim/animation_state.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/input/scripted_input.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/player/helicopter_controller.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/number_handler.h"
#include "game/progress/player_data.h"
#include "game/track/pools/pool_manager.h"
#include "game/ui/game_play_screen.h"
#include "tests/engine/ui/ui_test_tree.h"
#include "tests/game/player/heli_stage.h"
#include "tests/support/input_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brakmoor {
namespace {

float AngleBetween(const Vector3& a, const Vector3& b) {
    return std::acos(std::clamp(glm::dot(Math::Normalized(a), Math::Normalized(b)), -1.0f, 1.0f)) * Math::Rad2Deg;
}

class Helicopter : public testing::Test {
protected:
    HeliStage stage;
    HelicopterController& heli() { return stage.heli(); }
    GameHarness& game() { return stage.game(); }
    Vector2 ScreenPointOf(const Vector3& world) { return Vector2(stage.camera().WorldToScreenPoint(world)); }
};

TEST_F(Helicopter, ClimbsATenthPerFrameToItsFlyingHeightThenSupports) {
    // The frames of the climb as the routine counts them: a tenth each frame while the
    // height is below 4.072834, then one more frame to see it has arrived.
    int raises = 0;
    for (float y = HeliStage::kPadHeight; y < HelicopterController::flyHeight; y += 0.1f) ++raises;
    ASSERT_EQ(raises, 38);
    heli().OnStartGame(&stage.runner());
    const Vector3 start = heli().transform()->position();
    for (int frame = 1; frame <= raises; ++frame) {
        game().Step(1);
        ASSERT_FALSE(heli().isFollowEnabled) << frame;
        ASSERT_FALSE(heli().isLookAtEnabled) << frame;
        const Vector3 now = heli().transform()->position();
        EXPECT_NEAR(now.y, HeliStage::kPadHeight + 0.1f * static_cast<float>(frame), 1e-4f) << frame;
        EXPECT_FLOAT_EQ(now.x, start.x);
        EXPECT_FLOAT_EQ(now.z, start.z);
    }
    game().Step(1);
    EXPECT_TRUE(heli().isFollowEnabled);
    EXPECT_TRUE(heli().isLookAtEnabled);
    EXPECT_FALSE(heli().isRising());
}

TEST_F(Helicopter, FollowsBehindAndBesideAtItsHeightAsTheSoldierRunsAndJumps) {
    ASSERT_TRUE(stage.TakeOff());
    constexpr float kSpeed = 7.0f;  // the soldier's run
    // A critically damped follow of smooth time T (0.125 s) trails a steady runner by T v
    // (0.875 here); the test allows 0.05 more.
    const float trail = 0.125f * kSpeed;
    float worstTrail = 0;
    for (int frame = 0; frame < 450; ++frame) {
        Vector3 soldier = stage.runner().position();
        soldier.z += kSpeed * Time::deltaTime();
        // A jump of 1.5 every two seconds: the helicopter's height ignores it.
        const float phase = std::fmod(static_cast<float>(frame), 90.0f) / 30.0f;
        soldier.y = phase < 1.0f ? 1.5f * std::sin(phase * Math::Pi) : 0.0f;
        stage.runner().SetPosition(soldier);
        game().Step(1);
        if (frame < 90) continue;  // settling from the climb
        const Vector3 heliAt = heli().transform()->position();
        EXPECT_NEAR(heliAt.y, 5.0f, 0.01f) << frame;
        EXPECT_NEAR(heliAt.x, soldier.x + 5.5f, 0.01f) << frame;
        const float behind = (soldier.z - 10.0f) - heliAt.z;
        EXPECT_GE(behind, 0.0f) << frame;
        EXPECT_LE(behind, trail + 0.05f) << frame;
        worstTrail = std::max(worstTrail, behind);
    }
    EXPECT_GT(worstTrail, trail - 0.1f) << "it trails by its smoothing, not more and not less";
    // It faces the point 5 ahead of the soldier at height 1, within its turning lag.
    const Vector3 soldier = stage.runner().position();
    const Vector3 lookAt(soldier.x, 1.0f, soldier.z + 5.0f);
    EXPECT_LT(AngleBetween(heli().transform()->forward(), lookAt - heli().transform()->position()), 2.0f);
}

TEST_F(Helicopter, SpinsItsRotorAHundredDegreesAFrameWhileFollowing) {
    Transform* rotor = heli().mainRotor.Get();
    ASSERT_NE(rotor, nullptr);
    const Quaternion parked = rotor->localRotation();
    game().Step(10);
    EXPECT_LT(AngleBetween(rotor->localRotation() * Vector3(1, 0, 0), parked * Vector3(1, 0, 0)), 1e-3f);
    ASSERT_TRUE(stage.TakeOff());
    const Quaternion before = rotor->localRotation();
    game().Step(1);
    EXPECT_NEAR(AngleBetween(rotor->localRotation() * Vector3(1, 0, 0), before * Vector3(1, 0, 0)), 100.0f, 0.01f);
}

// The world bends down into the distance; a far enemy on it shows about a unit lower
// than it stands, so only the bent path under the finger reaches it.
TEST_F(Helicopter, AHoldOnAFarEnemyOfTheCurvedWorldTurnsTheGunToItAndFiresAtTheGunsRate) {
    stage.camera().curve = {0.0f, 1.2f};
    ASSERT_TRUE(stage.TakeOff());
    game().Step(45);
    GameObject& enemy = stage.AddTarget({0, 1, stage.camera().transform()->position().z + 40.0f});
    const Vector2 shown = ScreenPointOf(enemy.transform()->position());
    RaycastHit straight;
    EXPECT_FALSE(Physics::Raycast(stage.camera().ScreenPointToRay(Vector3(shown, 0)), straight, 1000.0f,
                                  heli().shootLayer))
        << "the unbent ray passes over it";

    HelicopterGun* gun = heli().currentGun();
    ASSERT_NE(gun, nullptr);
    const int64_t before = gun->shotsFired();
    constexpr int kHeld = 90;
    Hold(game(), shown, kHeld);
    ASSERT_TRUE(heli().lastAimHit().collider);
    EXPECT_EQ(heli().lastAimHit().collider->gameObject(), &enemy);
    const Transform& mount = *heli().gunTransform;
    EXPECT_LT(AngleBetween(mount.forward(), enemy.transform()->position() - mount.position()), 3.0f);
    // The first shot goes at once, then one per interval of the 2 s held.
    const int64_t expected = 1 + static_cast<int64_t>((kHeld - 1) / 45.0f / gun->fireInterval);
    EXPECT_NEAR(static_cast<double>(gun->shotsFired() - before), static_cast<double>(expected), 1.0);

    // Every bullet handed out leaves the muzzle pointing along it, at the enemy.
    const BulletPool* pool = PoolManager::Instance()->heliBulletPool();
    ASSERT_NE(pool, nullptr);
    const Transform& tip = *gun->gunTipTrans;
    EXPECT_LT(AngleBetween(tip.forward(), enemy.transform()->position() - tip.position()), 3.0f);

    const int64_t released = gun->shotsFired();
    game().Step(45);
    EXPECT_EQ(gun->shotsFired(), released) << "releasing stops the fire";
}

TEST_F(Helicopter, HoldingEmptySkyFiresAlongTheLastAim) {
    ASSERT_TRUE(stage.TakeOff());
    GameObject& enemy = stage.AddTarget({2, 1, 25});
    Hold(game(), ScreenPointOf(enemy.transform()->position()), 5);
    const Quaternion aimed = heli().gunTransform->localRotation();
    HelicopterGun* gun = heli().currentGun();
    const int64_t before = gun->shotsFired();
    Hold(game(), {270, 940}, 45);  // the sky at the top of the screen
    EXPECT_GT(gun->shotsFired(), before);
    EXPECT_LT(AngleBetween(heli().gunTransform->localRotation() * Vector3(0, 0, 1), aimed * Vector3(0, 0, 1)), 1e-3f);
}

// A finger that went down on the UI is the UI's: usable button or greyed out.
TEST_F(Helicopter, AHoldOnAnyButtonFiresNothing) {
    ASSERT_TRUE(stage.TakeOff());
    Canvas* canvas = ui_test::MakeCanvas("Canvas");
    Button* usable = ui_test::MakeButton("Start", canvas->transform(), {.position = {0, -300}, .size = {400, 160}});
    Button* greyed = ui_test::MakeButton("Upgrade", canvas->transform(), {.position = {0, 300}, .size = {400, 160}});
    greyed->SetInteractable(false);
    (void)usable;
    game().Step(1);
    HelicopterGun* gun = heli().currentGun();
    const int64_t before = gun->shotsFired();
    Hold(game(), {270, 480 - 150}, 45);  // on "Start" (window pixels: half the 1080x1920 layout)
    Hold(game(), {270, 480 + 150}, 45);  // on the greyed button
    EXPECT_EQ(gun->shotsFired(), before);
    Hold(game(), {60, 480}, 45);  // beside them
    EXPECT_GT(gun->shotsFired(), before);
}

// The gameplay screen also says when a finger holds one of its buttons.
TEST_F(Helicopter, WhileTheScreenSaysAButtonIsHeldNothingFires) {
    ASSERT_TRUE(stage.TakeOff());
    GamePlayScreen* screen = GameObject::Create("GamePlayScreen")->AddComponent<GamePlayScreen>();
    ASSERT_EQ(GamePlayScreen::Instance(), screen);
    screen->isButtonTouchDown = true;
    HelicopterGun* gun = heli().currentGun();
    const int64_t before = gun->shotsFired();
    Hold(game(), {270, 300}, 45);
    EXPECT_EQ(gun->shotsFired(), before);
    screen->isButtonTouchDown = false;
    Hold(game(), {270, 300}, 45);
    EXPECT_GT(gun->shotsFired(), before);
}

TEST_F(Helicopter, AfterTheSoldiersDeathItFollowsButNeitherTurnsNorFires) {
    ASSERT_TRUE(stage.TakeOff());
    heli().OnPlayerDead();
    HelicopterGun* gun = heli().currentGun();
    const int64_t before = gun->shotsFired();
    const Quaternion facing = heli().transform()->rotation();
    stage.runner().SetPosition({0, 0, 12});
    Hold(game(), {270, 300}, 60);
    EXPECT_EQ(gun->shotsFired(), before);
    EXPECT_LT(AngleBetween(heli().transform()->rotation() * Vector3(0, 0, 1), facing * Vector3(0, 0, 1)), 1e-3f);
    EXPECT_NEAR(heli().transform()->position().z, 2.0f, 0.1f) << "still following to 10 behind";
}

struct LevelCase {
    int32_t beaten;  // PlayerLevel; the level shown is one more
    int gun;
};

class GunForLevel : public Helicopter, public testing::WithParamInterface<LevelCase> {};

TEST_P(GunForLevel, PicksTheLevelsGunWithTheLevelsDamageAndShowsOnlyIt) {
    ASSERT_TRUE(stage.TakeOff());
    stage.SetPlayerLevel(GetParam().beaten);
    heli().OnAttackUpgrade();
    HelicopterGun* gun = heli().currentGun();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->currGunID, GetParam().gun);
    EXPECT_EQ(gun->gunDamage, GamePlayManager::ValueForLevel(10, GetParam().beaten + 1));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(heli().heliGunArray[i]->gameObject()->activeSelf(), i == GetParam().gun) << i;
    }
    for (const Ref<HighlightEffect>& highlight : gun->gunUpgradeHighlight) EXPECT_TRUE(highlight->isHighlighted());
    game().Step(24);  // just over 0.5 s
    for (const Ref<HighlightEffect>& highlight : gun->gunUpgradeHighlight) EXPECT_FALSE(highlight->isHighlighted());
}

// The soldier's gun-attack upgrade is his own: the helicopter's damage follows the level.
TEST_F(Helicopter, TheGunsDamageIgnoresTheAttackUpgradesBought) {
    ASSERT_TRUE(stage.TakeOff());
    stage.SetPlayerLevel(3);
    LocalDataManager::GetPlayerData()->upgradeValues[1] = 40;
    heli().OnAttackUpgrade();
    EXPECT_EQ(heli().currentGun()->gunDamage, GamePlayManager::ValueForLevel(10, 4));
    EXPECT_EQ(heli().currentGun()->damageText(), NumberHandler::GetString(GamePlayManager::ValueForLevel(10, 4)));
}

INSTANTIATE_TEST_SUITE_P(Levels, GunForLevel,
                         testing::Values(LevelCase{0, 0}, LevelCase{1, 0}, LevelCase{2, 1}, LevelCase{4, 1},
                                         LevelCase{5, 2}, LevelCase{7, 2}, LevelCase{8, 3}, LevelCase{40, 3}));

TEST_F(Helicopter, TheGunsGrowWithTheirLevelsAndOnlyTheMinigunSpinsItsBarrel) {
    ASSERT_TRUE(stage.TakeOff());
    float lastInterval = 1e9f;
    for (int i = 0; i < 4; ++i) {
        const HelicopterGun& gun = *heli().heliGunArray[i];
        EXPECT_EQ(gun.currGunID, i);
        EXPECT_LT(gun.fireInterval, lastInterval) << "each level band fires faster";
        lastInterval = gun.fireInterval;
        EXPECT_EQ(gun.isMiniGun, i == 3);
        EXPECT_TRUE(gun.gunTipTrans);
        EXPECT_TRUE(gun.muzzleFlash);
        EXPECT_TRUE(gun.gunFireSource);
        EXPECT_EQ(gun.gunUpgradeHighlight.size(), 2u);
        EXPECT_EQ(static_cast<bool>(gun.gunShootAnim), i != 3);
    }
    stage.SetPlayerLevel(8);
    heli().OnAttackUpgrade();
    HelicopterGun& minigun = *heli().currentGun();
    const Quaternion barrel = minigun.gunRotor->localRotation();
    Hold(game(), {270, 300}, 2);
    EXPECT_GT(AngleBetween(minigun.gunRotor->localRotation() * Vector3(1, 0, 0), barrel * Vector3(1, 0, 0)), 50.0f);
}

// Each gun's recoil clip, at the speed its kind gives it, plays once per shot and is over
// before the next; the shot sounds only while sound is on.
struct ClipCase {
    int32_t beaten;
    int gun;
    const char* clip;
    float speed;
};

class GunClip : public Helicopter, public testing::WithParamInterface<ClipCase> {
protected:
    void TearDown() override { GlobalClass::ResetToLaunchValues(); }
};

TEST_P(GunClip, PlaysItsRecoilAtItsSpeedWithTheShotSound) {
    const ClipCase c = GetParam();
    stage.SetPlayerLevel(c.beaten);
    ASSERT_TRUE(stage.TakeOff());
    HelicopterGun& gun = *heli().currentGun();
    ASSERT_EQ(gun.currGunID, c.gun);
    ASSERT_TRUE(gun.gunShootAnim);
    AnimationState* state = gun.gunShootAnim->GetState(c.clip);
    ASSERT_NE(state, nullptr) << c.clip;
    EXPECT_FLOAT_EQ(state->speed, c.speed);
    Transform* barrel = gun.transform()->Find("Barrel");
    ASSERT_NE(barrel, nullptr);
    const float rest = barrel->localPosition().z;

    GlobalClass::SoundVoulme = 1;
    ScriptedInput input;
    input.Press(0, {270, 480});
    ASSERT_TRUE(game().StepUntil([&] { return gun.shotsFired() > 0; }, 3));
    EXPECT_TRUE(gun.gunShootAnim->IsPlaying(c.clip));
    EXPECT_TRUE(gun.gunFireSource->isPlaying());
    int playing = 1;
    float deepest = barrel->localPosition().z;
    while (gun.gunShootAnim->isPlaying() && playing < 60) {
        game().Step(1);
        ++playing;
        deepest = std::min(deepest, barrel->localPosition().z);
    }
    // Counted from the frame of the shot, which started it after that frame's update.
    const float frames = state->length() / c.speed / static_cast<float>(game().frameTime());
    EXPECT_GE(static_cast<float>(playing), frames + 0.99f);
    EXPECT_LE(static_cast<float>(playing), frames + 2.0f);
    EXPECT_LT(deepest, rest - 0.05f) << "the barrel kicks back";
    EXPECT_NEAR(barrel->localPosition().z, rest, 1e-4f) << "and returns";
    EXPECT_EQ(gun.shotsFired(), 1) << "the clip is over before the next shot";
    EXPECT_LT(frames, gun.fireInterval / static_cast<float>(game().frameTime()));
    input.Release(0);
    game().Step(2);

    GlobalClass::SoundVoulme = 0;
    ASSERT_TRUE(game().StepUntil([&] { return !gun.gunFireSource->isPlaying(); }, 90));
    input.Press(0, {270, 480});
    ASSERT_TRUE(game().StepUntil([&] { return gun.shotsFired() > 1; }, 45));
    EXPECT_FALSE(gun.gunFireSource->isPlaying()) << "silent with sound off";
    EXPECT_TRUE(gun.gunShootAnim->isPlaying());
    input.Release(0);
    game().Step(1);
}

INSTANTIATE_TEST_SUITE_P(Guns, GunClip,
                         testing::Values(ClipCase{0, 0, "Shoot", 2.0f}, ClipCase{2, 1, "Shoot", 1.0f},
                                         ClipCase{5, 2, "Shoot AK", 3.0f}));

// A won level switches the gun from a delayed call, after the frame's updates; a finger
// held through it fires the new gun in the same frame, and its recoil already has its speed.
TEST_F(Helicopter, AGunShownWhileFiringRecoilsAtItsSpeedFromItsFirstShot) {
    stage.SetPlayerLevel(4);
    ASSERT_TRUE(stage.TakeOff());
    ASSERT_EQ(heli().currentGun()->currGunID, 1);
    HelicopterGun& ak = *heli().heliGunArray[2];
    game().Step(20);  // idle longer than the interval: the first shot of a hold goes at once
    stage.SetPlayerLevel(5);
    heli().Invoke("OnAttackUpgrade", 0);
    ScriptedInput input;
    input.Press(0, {270, 480});
    game().Step(1);
    ASSERT_EQ(ak.shotsFired(), 1) << "shot in the frame it was shown";
    EXPECT_FLOAT_EQ(ak.gunShootAnim->GetState("Shoot AK")->speed, 3.0f);
    int playing = 1;
    while (ak.gunShootAnim->isPlaying() && playing < 30) {
        game().Step(1);
        ++playing;
    }
    EXPECT_LE(playing, 5) << "0.05 s of recoil, not 0.15";
    input.Release(0);
    game().Step(1);
}

// In flight the rotor's blades draw only their shadow; parked they are drawn again.
TEST_F(Helicopter, TheRotorDrawsOnlyItsShadowInFlight) {
    std::vector<Renderer*> blades;
    heli().mainRotor->gameObject()->GetComponentsInChildren<Renderer>(blades, true);
    ASSERT_FALSE(blades.empty());
    ASSERT_TRUE(stage.TakeOff());
    for (Renderer* blade : blades) EXPECT_EQ(blade->shadowCastingMode, ShadowCastingMode::ShadowsOnly);
    heli().Reset();
    stage.Park();
    for (Renderer* blade : blades) EXPECT_EQ(blade->shadowCastingMode, ShadowCastingMode::On);
}

// Not used in play, but there: a smooth move glides 8 units a physics second, turns on
// the way, snaps onto the point at the end and, when asked, rides it from then on.
TEST_F(Helicopter, ASmoothMoveGlidesToThePointSnapsAndCanRideIt) {
    GameObject* spot = GameObject::Create("Spot");
    spot->transform()->SetPositionAndRotation(stage.pad().position() + Vector3(0, 2, 8), Math::Euler(0, 90, 0));
    const Vector3 from = heli().transform()->position();
    const float steps0 = Time::fixedTime();
    heli().MoveToTrans(spot->transform(), false, true);
    EXPECT_EQ(heli().transform()->parent(), spot->transform());
    game().Step(10);
    const float travelled = Math::Distance(heli().transform()->position(), from);
    EXPECT_NEAR(travelled, 8.0f * (Time::fixedTime() - steps0), 0.2f) << "within one step";
    ASSERT_TRUE(game().StepUntil(
        [&] { return Math::Distance(heli().transform()->position(), spot->transform()->position()) < 1e-4f; }, 120));
    EXPECT_LT(AngleBetween(heli().transform()->forward(), Vector3(1, 0, 0)), 0.01f);
    spot->transform()->SetPosition(spot->transform()->position() + Vector3(3, 0, 0));
    EXPECT_LT(Math::Distance(heli().transform()->position(), spot->transform()->position()), 1e-4f) << "riding it";
}

TEST_F(Helicopter, ResetAndTheLevelSetUpPutItBackOnThePadAtRest) {
    ASSERT_TRUE(stage.TakeOff());
    stage.runner().SetPosition({0, 0, 30});
    game().Step(60);
    heli().Reset();
    stage.cameraManager().ResetCamParent();
    stage.Park();
    game().Step(45);
    EXPECT_FALSE(heli().isFollowEnabled);
    EXPECT_FALSE(heli().isLookAtEnabled);
    EXPECT_LT(Math::Distance(heli().transform()->position(), stage.pad().position()), 1e-4f);
    EXPECT_EQ(heli().transform()->parent(), nullptr);
    EXPECT_LT(Math::Distance(stage.camera().transform()->position(), stage.camStart().position()), 1e-4f);
    EXPECT_EQ(stage.camera().transform()->parent(), nullptr);
    EXPECT_FALSE(stage.cameraManager().isRiding());
}

// A reset that comes during the climb must not let the climb switch following on later.
TEST_F(Helicopter, AResetDuringTheClimbEndsIt) {
    heli().OnStartGame(&stage.runner());
    game().Step(10);
    heli().Reset();
    stage.cameraManager().ResetCamParent();
    stage.Park();
    game().Step(90);
    EXPECT_FALSE(heli().isFollowEnabled);
    EXPECT_LT(Math::Distance(heli().transform()->position(), stage.pad().position()), 1e-4f);
    EXPECT_LT(Math::Distance(stage.camera().transform()->position(), stage.camStart().position()), 1e-4f);
    ASSERT_TRUE(stage.TakeOff()) << "and a new run takes off again";
}

}  // namespace
}  // namespace brakmoor

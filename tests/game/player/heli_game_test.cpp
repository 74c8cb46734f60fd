// The helicopter in the shipped game, through real touches: a hold on a far enemy of
// the bent world turns the gun to it, fires at the gun's rate and every bullet hits
// it; the buttons of the gameplay screen, usable or greyed out, take the finger.

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/core/game_play_manager.h"
#include "game/core/level_manager.h"
#include "game/player/bullet_hit_win_ui.h"
#include "game/player/camera_manager.h"
#include "game/player/helicopter_controller.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/number_handler.h"
#include "game/track/pools/bullet_hit_win_ui_pool.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "game/ui/game_play_screen.h"
#include "tests/game/player/heli_game.h"
#include "tests/game/player/heli_stage.h"
#include "tests/support/input_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

float AngleBetween(const Vector3& a, const Vector3& b) {
    return std::acos(std::clamp(glm::dot(Math::Normalized(a), Math::Normalized(b)), -1.0f, 1.0f)) * Math::Rad2Deg;
}

Vector2 Shown(const Camera& view, const Vector3& world) { return Vector2(view.WorldToScreenPoint(world)); }

TEST(HeliInTheGame, AHoldOnAFarEnemyOfTheBentWorldFiresAtTheGunsRateAndEveryBulletHitsIt) {
    HeliGame g;
    ASSERT_TRUE(g.ready());
    ASSERT_TRUE(g.StartRun());
    g.game().Step(20);
    const Camera& view = g.view();
    ASSERT_GT(view.curve.y, 0.5f) << "the world's curve drives the camera's bend";

    // Far ahead on the track: the bend shows it about two units lower than it stands.
    const Vector3 soldier = g.soldier().position();
    ObstacleEnemy* enemy = PlaceEnemy("opponents/enemy_small", {soldier.x, soldier.y, soldier.z + 22.0f});
    ASSERT_NE(enemy, nullptr);
    const Collider* area = enemy->GetManHitArea()->GetComponent<Collider>();
    g.game().Step(1);
    const int64_t full = enemy->hitPoints;
    ASSERT_GT(full, 0);
    RaycastHit straight;
    const bool met = Physics::Raycast(view.ScreenPointToRay(Vector3(Shown(view, AimPoint(*enemy)), 0)),
                                      straight, 1000.0f, g.heli().shootLayer);
    EXPECT_FALSE(met && straight.collider.Get() == area) << "the unbent ray through where it shows passes over it";

    HelicopterGun* gun = g.heli().currentGun();
    ASSERT_NE(gun, nullptr);
    ASSERT_EQ(gun->currGunID, 0);
    const int64_t before = gun->shotsFired();
    ScriptedInput input;
    input.Press(0, Shown(view, AimPoint(*enemy)));
    std::vector<int> shotFrames;
    constexpr int kHeld = 60;  // fewer shots than it takes to kill it
    for (int frame = 0; frame < kHeld; ++frame) {
        const int64_t shots = gun->shotsFired();
        g.game().Step(1);
        if (gun->shotsFired() != shots) shotFrames.push_back(frame);
        // The camera rides on: the finger stays on the enemy as it shows.
        input.MoveTo(0, Shown(view, AimPoint(*enemy)));
    }
    ASSERT_TRUE(g.heli().lastAimHit().collider);
    EXPECT_EQ(g.heli().lastAimHit().collider.Get(), area);
    const Transform& mount = *g.heli().gunTransform;
    EXPECT_LT(AngleBetween(mount.forward(), AimPoint(*enemy) - mount.position()), 2.0f);

    // The first shot at once, then one each time the clock passes the interval: the
    // interval's frames, rounded down or up, apart.
    ASSERT_GE(shotFrames.size(), 2u);
    EXPECT_LE(shotFrames.front(), 1);
    const float frames = gun->fireInterval / static_cast<float>(g.game().frameTime());
    for (size_t i = 1; i < shotFrames.size(); ++i) {
        const int gap = shotFrames[i] - shotFrames[i - 1];
        EXPECT_GE(gap, static_cast<int>(std::floor(frames))) << i;
        EXPECT_LE(gap, static_cast<int>(std::ceil(frames))) << i;
    }
    const int64_t shots = gun->shotsFired() - before;
    EXPECT_EQ(shots, static_cast<int64_t>(shotFrames.size()));

    input.Release(0);
    const int64_t fired = gun->shotsFired();
    // Every bullet that left the muzzle hits it: 22 units ahead takes under a second.
    EXPECT_TRUE(g.game().StepUntil([&] { return enemy->hitPoints <= full - shots * gun->gunDamage; }, 60));
    g.game().Step(45);
    EXPECT_EQ(gun->shotsFired(), fired) << "releasing stops the fire";
    EXPECT_EQ(enemy->hitPoints, full - shots * gun->gunDamage);
    EXPECT_FALSE(enemy->isKilled);
    EXPECT_FALSE(enemy->isEnemyAlerted) << "helicopter bullets do not alert";
}

// A bullet that hits an enemy of the shipped world shows its damage as a "+" number
// over the hit, from the start-up scene's pool, and the number goes back after its rise.
TEST(HeliInTheGame, ABulletHittingAnEnemyShowsItsDamageOverIt) {
    HeliGame g;
    ASSERT_TRUE(g.ready());
    BulletHitWinUIPool* pool = BulletHitWinUIPool::instance();
    ASSERT_NE(pool, nullptr) << "the start-up scene holds the hit numbers";
    ASSERT_TRUE(g.StartRun());
    ASSERT_EQ(BulletHitWinUIPool::instance(), pool) << "the same pool after the world loaded";
    g.game().Step(20);
    const Vector3 soldier = g.soldier().position();
    ObstacleEnemy* enemy = PlaceEnemy("opponents/enemy_small", {soldier.x, soldier.y, soldier.z + 22.0f});
    ASSERT_NE(enemy, nullptr);
    g.game().Step(1);
    const int64_t full = enemy->hitPoints;
    const Camera& view = g.view();
    ScriptedInput input;
    input.Press(0, Shown(view, AimPoint(*enemy)));
    ASSERT_EQ(pool->outCount(), 0);
    ASSERT_TRUE(g.game().StepUntil(
        [&] {
            input.MoveTo(0, Shown(view, AimPoint(*enemy)));
            return enemy->hitPoints < full;
        },
        60))
        << "a bullet hit it";
    input.Release(0);
    ASSERT_GE(pool->outCount(), 1);

    const BulletHitWinUI* shown = nullptr;
    for (const Ref<GameObject>& instance : pool->allInstances()) {
        if (instance && !pool->IsFree(instance.Get())) shown = instance->GetComponent<BulletHitWinUI>();
    }
    ASSERT_NE(shown, nullptr);
    const std::string damage = "+" + NumberHandler::GetString(g.heli().currentGun()->gunDamage);
    EXPECT_EQ(shown->shownText(), damage);
    EXPECT_TRUE(shown->isVisible);
    EXPECT_LT(Math::Distance(shown->target(), AimPoint(*enemy)), 1.5f) << "over the hit";
    std::vector<Text*> labels;
    shown->GetComponentsInChildren<Text>(labels, true);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back()->text(), damage);
    EXPECT_TRUE(labels.back()->enabled());
    EXPECT_TRUE(g.game().StepUntil([&] { return pool->outCount() == 0; }, 60)) << "every number went back";
}

// The soldier's death stops the fire under a held finger; the game flow's reset then
// parks the helicopter on its pad and the camera at the menu view, and the next Start
// takes off again.
TEST(HeliInTheGame, AfterTheSoldiersDeathTheResetParksHelicopterAndCameraAndTheNextRunFliesAgain) {
    HeliGame g;
    ASSERT_TRUE(g.ready());
    const LevelManager& level = *LevelManager::Instance();
    HelicopterController& heli = g.heli();
    Transform& view = *CameraManager::Instance()->transform();
    Transform* heliParent = heli.transform()->parent();
    Transform* viewParent = view.parent();
    ASSERT_TRUE(g.StartRun());
    ASSERT_NE(view.parent(), viewParent) << "riding the mount";

    ScriptedInput input;
    input.Press(0, {270, 560});
    g.game().Step(10);
    HelicopterGun* gun = heli.currentGun();
    ASSERT_GT(gun->shotsFired(), 0);
    Player& soldier = *GamePlayManager::Instance()->GetPlayer();
    ASSERT_TRUE(g.game().StepUntil([&] { return soldier.isActive; }, 200)) << "running";
    soldier.ApplyDamage(int64_t{1} << 40);
    g.game().Step(1);
    const int64_t atDeath = gun->shotsFired();
    g.game().Step(45);
    EXPECT_EQ(gun->shotsFired(), atDeath) << "no fire after the death, held or not";
    input.Release(0);

    ASSERT_TRUE(g.game().StepUntil([&] { return !heli.isFollowEnabled; }, 200)) << "the reset came";
    g.game().Step(5);
    EXPECT_FALSE(heli.isLookAtEnabled);
    EXPECT_LT(Math::Distance(heli.transform()->position(), level.heliStartPos->position()), 1e-4f);
    EXPECT_EQ(heli.transform()->parent(), heliParent);
    EXPECT_LT(Math::Distance(view.position(), level.camStartPos->position()), 1e-4f);
    EXPECT_EQ(view.parent(), viewParent);
    EXPECT_FALSE(CameraManager::Instance()->isRiding());

    GamePlayScreen* screen = GamePlayScreen::Instance();
    ASSERT_TRUE(g.game().StepUntil([&] { return screen->isUpdateInput; }, 120));
    ASSERT_TRUE(g.StartRun()) << "a new run takes off from the pad";
}

// A finger that went down on a button of the gameplay screen is the screen's, usable or
// greyed out; beside the buttons the same hold fires. The menu stays up here while the
// helicopter supports, so its buttons can be held under a gun that is ready.
TEST(HeliInTheGame, AHoldOnStartOrOnAGreyedUpgradeFiresNothing) {
    HeliGame g;
    ASSERT_TRUE(g.ready());
    GamePlayScreen* screen = GamePlayScreen::Instance();
    LocalDataManager::SetPlayerCredit(0);
    screen->RefreshUpgradesData();
    ASSERT_FALSE(screen->incUpgrade2->IsInteractable()) << "greyed out: nothing is affordable";
    g.heli().OnStartGame(&g.soldier());
    ASSERT_TRUE(g.game().StepUntil([&] { return g.heli().isLookAtEnabled; }, 100));
    HelicopterGun* gun = g.heli().currentGun();
    ASSERT_NE(gun, nullptr);

    struct Case {
        std::string path;
        bool pressReachesTheScreen;  // a greyed button gets no press event
    };
    const std::string group = "Gui/Canvas/GamePlay/Content/StartGroup/";
    for (const Case& c : {Case{group + "Start", true}, Case{group + "Card2/Upgrade2", false}}) {
        const int64_t before = gun->shotsFired();
        ScriptedInput input;
        input.Press(0, g.PointOf(c.path));
        g.game().Step(45);
        EXPECT_TRUE(EventSystem::IsPointerTaken(0)) << c.path;
        EXPECT_EQ(screen->isButtonTouchDown, c.pressReachesTheScreen) << c.path;
        EXPECT_EQ(gun->shotsFired(), before) << c.path;
        input.Cancel(0);  // lifted off the button: no click
        g.game().Step(1);
    }
    EXPECT_TRUE(screen->startObjects->activeSelf()) << "no click started the run";

    const int64_t before = gun->shotsFired();
    ScriptedInput input;
    input.Press(0, {270, 490});  // between the soldier and the Start row
    g.game().Step(45);
    EXPECT_FALSE(EventSystem::IsPointerTaken(0)) << "beside the buttons";
    EXPECT_GT(gun->shotsFired(), before);
    input.Release(0);
    g.game().Step(1);
}

// The level-over popup comes up while the helicopter supports: its button and the dimmed
// cover behind it take the finger; once it is closed the same hold fires again.
TEST(HeliInTheGame, WhileTheLevelOverPopupShowsNoHoldFires) {
    HeliGame g;
    ASSERT_TRUE(g.ready());
    ASSERT_TRUE(g.StartRun());
    GamePlayScreen* screen = GamePlayScreen::Instance();
    screen->OnLevelOver(2, "+10");
    g.game().Step(1);
    HelicopterGun* gun = g.heli().currentGun();
    const std::string close = "Gui/Canvas/GamePlay/Content/LevelOver/Box/Close";
    const int64_t before = gun->shotsFired();
    for (const Vector2 point : {g.PointOf(close), Vector2(270, 900)}) {
        ScriptedInput input;
        input.Press(0, point);
        g.game().Step(30);
        EXPECT_TRUE(EventSystem::IsPointerTaken(0)) << point.x << "," << point.y;
        EXPECT_EQ(gun->shotsFired(), before) << point.x << "," << point.y;
        input.Cancel(0);
        g.game().Step(1);
    }
    ASSERT_TRUE(TapObject(g.game(), close));
    EXPECT_FALSE(screen->levelOverPopup->activeSelf());
    ScriptedInput input;
    input.Press(0, {270, 900});
    g.game().Step(30);
    EXPECT_GT(gun->shotsFired(), before);
    input.Release(0);
    g.game().Step(1);
}

}  // namespace
}  // namespace brakmoor

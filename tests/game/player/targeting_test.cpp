// The soldier against real enemies on segments laid by the real track code: the target
// with the smallest z chosen every 20 frames, sword or gun by the distance along z, the
// sword's strike at the swing's animation event, the gun's bullets, the last enemy's
// death, the coins he touches, and what a reset and his death leave behind.

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/data/prefab_library.h"
#include "engine/core/transform.h"
#include "engine/physics/character_locomotion.h"
#include "game/player/bullet_hit_win_ui.h"
#include "game/player/player.h"
#include "game/track/segments/bullet_blocker.h"
#include "game/track/pools/bullet_hit_win_ui_pool.h"
#include "game/track/pools/bullet_pool.h"
#include "game/track/coins/coin.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "game/track/segments/boss_platform.h"
#include "game/track/segments/platform.h"
#include "game/track/segments/platform_spawner.h"
#include "tests/game/player/soldier_arena.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace brakmoor {
namespace {

constexpr int64_t kPlenty = 1000000;

class SoldierTargets : public testing::Test {
protected:
    SoldierArena arena;
    Player& player() { return arena.player(); }
    void Frames(int n) { arena.game().Step(n); }
    // Both values are raised, so enemy fire cannot end the run in the middle of a test. Tests that
    // need his death deal him the whole amount.
    void Run() {
        arena.StartRun();
        player().maxHP = player().hitPoints = kPlenty;
    }
    // A segment just ahead of the soldier, entered, with its enemies.
    std::vector<ObstacleEnemy*> Enter(const std::vector<Vector3>& spots, const std::vector<float>& blockers = {}) {
        // Spots and blockers are world positions, worked out by the tests from his z just before
        // this call. The 1.5 gap puts the begin trigger in front of him, so he has to run into it
        // and enters the normal way.
        Platform& segment = arena.AddSegment(player().transform()->position().z + 1.5f, spots, blockers);
        EXPECT_TRUE(arena.RunInto(segment));
        return arena.Enemies(segment);
    }
    // The default of 21 frames always contains one frame whose count is a multiple of 20, the only
    // frames on which he chooses.
    bool StepUntilTarget(int limit = 21) {
        return arena.game().StepUntil([&] { return player().target() != nullptr; }, limit);
    }
    int HitNumbersShown() { return arena.hitNumbers().outCount(); }
    // A far enemy, chosen, with the soldier standing still.
    ObstacleEnemy& StandBeforeOne() {
        // The enemy is chosen while 200 away, so he is still in the Running state although he no
        // longer moves. That lets a test put the enemy at a measured distance and see what the
        // distance alone causes; the two frames let him come to rest before his position is read.
        ObstacleEnemy& enemy = arena.ChooseFarEnemy();
        player().locomotion()->SetForwardMotion(false);
        Frames(2);
        return enemy;
    }
    void PlaceAt(ObstacleEnemy& enemy, float x, float dz) { arena.PlaceAt(enemy, x, dz); }
};

TEST_F(SoldierTargets, TakesTheSmallestZOnFramesThatAreMultiplesOfTwentyTheEarlierOnATie) {
    Run();
    const float z = player().transform()->position().z;
    // The smallest z, 45 ahead, is shared by the second and fourth enemies, so the expected
    // enemies[1] proves both the ordering and the tie rule.
    std::vector<ObstacleEnemy*> enemies = Enter({{-1, 0, z + 60}, {1, 0, z + 45}, {0, 0, z + 52}, {2, 0, z + 45}});
    ASSERT_EQ(enemies.size(), 4u);
    EXPECT_EQ(player().targets().size(), 4u);
    ASSERT_TRUE(StepUntilTarget());
    EXPECT_EQ(Time::frameCount() % 20, 0);  // the soldier picks a target every 20th frame
    EXPECT_EQ(player().target().Get(), enemies[1]);

    // A nearer enemy is taken at the next choice, not before.
    Transform* moved = enemies[2]->transform();
    // This takes the third enemy from 52 to 42 ahead, in front of the current target at 45.
    moved->SetPosition(moved->position() - Vector3(0, 0, 10));
    // The count is a multiple of 20 here, so the loop steps first and then checks the old target
    // on each of the 19 frames before the next choice.
    for (Frames(1); Time::frameCount() % 20 != 0; Frames(1)) {
        ASSERT_EQ(player().target().Get(), enemies[1]) << "frame " << Time::frameCount();
    }
    EXPECT_EQ(player().target().Get(), enemies[2]);
}

struct RangeCase {
    const char* name;
    float x;   // beside the soldier
    float dz;  // along the track, ahead (+) or behind (-)
    PlayerState state;
};

// Lets a failing case be printed by its name instead of as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

class SoldierRange : public SoldierTargets, public testing::WithParamInterface<RangeCase> {};

// Only z counts, and both ranges are strict: 3 is the gun's, 10 is nobody's.
TEST_P(SoldierRange, SwordCloserThanThreeGunCloserThanTenAlongZ) {
    // The target is already chosen, so moving it needs no new choice and one frame is enough for
    // him to react to the distance.
    ObstacleEnemy& enemy = StandBeforeOne();
    ASSERT_EQ(player().state, PlayerState::Running);
    const float own = player().transform()->position().z;
    PlaceAt(enemy, GetParam().x, GetParam().dz);
    Frames(1);
    // Had he moved during that frame, the cases at exactly 3 and 10 would no longer test the
    // limits.
    ASSERT_FLOAT_EQ(player().transform()->position().z, own) << "he stands still";
    EXPECT_EQ(player().state, GetParam().state);
    EXPECT_EQ(player().isSwordOut(), GetParam().state == PlayerState::MeleeAttack);
    EXPECT_EQ(player().isGunOut(), GetParam().state == PlayerState::GunAttack);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, SoldierRange,
    testing::Values(RangeCase{"BesideHimTwoToTheSide", 2, 0, PlayerState::MeleeAttack},
                    RangeCase{"JustInsideThree", 0, 2.99f, PlayerState::MeleeAttack},
                    RangeCase{"PassedAndBehind", 0, -2.5f, PlayerState::MeleeAttack},
                    RangeCase{"ExactlyThree", 0, 3, PlayerState::GunAttack},
                    RangeCase{"JustInsideTen", 0, 9.99f, PlayerState::GunAttack},
                    RangeCase{"ExactlyTen", 0, 10, PlayerState::Running},
                    RangeCase{"FarAhead", 0, 30, PlayerState::Running}),
    [](const testing::TestParamInfo<RangeCase>& c) { return c.param.name; });

TEST_F(SoldierTargets, TheSwordStrikesAtTheSwingsEventWithTheSwordDamageUntilTheEnemyFalls) {
    ObstacleEnemy& enemy = StandBeforeOne();
    // Two along z is under the sword's 3; the 1 to the side plays no part in the choice.
    PlaceAt(enemy, 1, 2);
    const int64_t full = enemy.hitPoints;
    ASSERT_TRUE(arena.game().StepUntil([&] { return player().isSwordOut(); }, 2));
    EXPECT_EQ(enemy.hitPoints, full) << "drawing deals nothing";
    // Stepping stops on the first frame with any loss, so the next check sees a single strike and
    // not the sum of several.
    ASSERT_TRUE(arena.game().StepUntil([&] { return enemy.hitPoints < full; }, 60));
    EXPECT_EQ(enemy.hitPoints, full - player().meleeDamageValue());
    EXPECT_TRUE(enemy.isEnemyAlerted) << "the soldier's blow wakes it";
    EXPECT_EQ(HitNumbersShown(), 1);
    std::vector<BulletHitWinUI*> numbers;
    arena.hitNumbers().gameObject()->GetComponentsInChildren(numbers);
    bool shown = false;
    // Any of the pool's numbers may have been the one handed out, so the text is looked for in all
    // of them.
    for (BulletHitWinUI* number : numbers) shown = shown || number->shownText() == "+" + player().meleeDamageText();
    EXPECT_TRUE(shown);
    ASSERT_TRUE(arena.game().StepUntil([&] { return enemy.isKilled; }, 45 * 10));
    EXPECT_EQ(player().target(), nullptr);
    EXPECT_TRUE(player().targets().empty());
    EXPECT_TRUE(arena.game().StepUntil([&] { return player().state == PlayerState::Running; }, 40));
    const float after = player().transform()->position().z;
    Frames(20);
    EXPECT_GT(player().transform()->position().z, after + 1) << "he runs on";
}

TEST_F(SoldierTargets, AStrikeAtAnEnemyThatDiedMeanwhileDealsNothingAndShowsNoNumber) {
    Run();
    const float z = player().transform()->position().z;
    std::vector<ObstacleEnemy*> enemies = Enter({{1, 0, z + 40}, {0, 0, z + 60}});
    ASSERT_TRUE(StepUntilTarget());
    ObstacleEnemy& first = *enemies[0];
    ASSERT_EQ(player().target().Get(), &first);
    // With one hit point left, a single blow is sure to kill.
    first.hitPoints = 1;
    // Calling the strike directly takes the place of the swing's animation event, so no frames
    // pass anywhere in the rest of this test. The new target therefore cannot come from the
    // 20-frame choice, and the first hit number cannot time out and hide a second one.
    player().OnSwordAttack();  // the strike lands first and kills it
    EXPECT_TRUE(first.isKilled);
    EXPECT_EQ(HitNumbersShown(), 1);
    EXPECT_EQ(player().target().Get(), enemies[1]) << "the segment told him at once";
    // A hit worth all its remaining points kills it without the soldier's doing, which leaves him
    // with no living target for the next strike.
    enemies[1]->GetManHitArea()->OnHit(enemies[1]->hitPoints, false);  // a helicopter bullet
    ASSERT_TRUE(enemies[1]->isKilled);
    player().OnSwordAttack();
    EXPECT_EQ(HitNumbersShown(), 1);
}

TEST_F(SoldierTargets, TheGunAlertsItsTargetAndItsBulletsDealTheGunDamage) {
    Run();
    const float z = player().transform()->position().z;
    // At 14 ahead the enemy starts outside the gun's range, so he must run closer before he draws.
    std::vector<ObstacleEnemy*> enemies = Enter({{0, 0, z + 14}});
    ObstacleEnemy& enemy = *enemies[0];
    const int64_t full = enemy.hitPoints;
    ASSERT_TRUE(arena.game().StepUntil([&] { return player().isGunOut(); }, 200));
    EXPECT_TRUE(enemy.isEnemyAlerted);
    EXPECT_FALSE(player().locomotion()->isMoving()) << "he stands to shoot";
    ASSERT_TRUE(arena.game().StepUntil([&] { return enemy.hitPoints < full; }, 45 * 3));
    // More than one bullet may land before the loss is seen, so the loss has to be a whole
    // multiple of the damage rather than equal to it.
    EXPECT_EQ((full - enemy.hitPoints) % player().gunDamageValue(), 0);
    EXPECT_GE(arena.bullets().outCount(), 1);
}

TEST_F(SoldierTargets, TheLastEnemyDyingWhileTheGunIsOutOpensTheNearestBlockerAndSendsHimRunning) {
    Run();
    const float z = player().transform()->position().z;
    // The enemy is 8 ahead, within the gun's range but not the sword's. Of the blockers, the one
    // at 7 is the nearer and the one at 20 must stay shut.
    std::vector<ObstacleEnemy*> enemies = Enter({{0, 0, z + 8}}, {z + 7, z + 20});
    ASSERT_TRUE(arena.game().StepUntil([&] { return player().isGunOut(); }, 60));
    std::vector<BulletBlocker*> blockers;
    // The blockers are noted before the kill, in the order they were laid, so the checks below can
    // look at the same objects afterwards.
    for (const Ref<BulletBlocker>& blocker : player().platform().Get()->bulletBlockers()) blockers.push_back(blocker.Get());
    ASSERT_EQ(blockers.size(), 2u);
    // No frame is stepped between this hit and the blocker checks, so the target is dropped and
    // the blocker opened within the hit itself. Only the return to running is given frames.
    enemies[0]->GetManHitArea()->OnHit(enemies[0]->hitPoints, false);
    EXPECT_FALSE(player().isGunOut()) << "putting it away";
    EXPECT_EQ(player().target(), nullptr);
    EXPECT_FALSE(blockers[0]->gameObject()->activeSelf());
    EXPECT_TRUE(blockers[1]->gameObject()->activeSelf());
    EXPECT_TRUE(arena.game().StepUntil([&] { return player().state == PlayerState::Running; }, 21));
    EXPECT_FALSE(player().gunGO->activeSelf());
    EXPECT_TRUE(player().locomotion()->isMoving());
}

TEST_F(SoldierTargets, ACoinHeTouchesFliesToHim) {
    Run();
    // Three ahead at body height, so he meets the coin simply by running on; no segment is needed.
    const Vector3 at = player().transform()->position() + Vector3(0, 0.8f, 3);
    std::vector<std::string> errors;
    GameObject* source = SceneManager::Instance().prefabs().Get("opponents/coin_small", errors);
    ASSERT_NE(source, nullptr);
    Coin* coin = Instantiate(*source, at, Math::Identity())->GetComponent<Coin>();
    ASSERT_TRUE(arena.game().StepUntil([&] { return coin->isPulling; }, 45));
    EXPECT_EQ(coin->target.Get(), player().transform());
}

TEST_F(SoldierTargets, TheEndTriggerLaysTheNextSegment) {
    PlatformSpawner& spawner = arena.AddBossPools();
    Run();
    // Without enemies nothing stops him before the end trigger. The spawner's next segment is set
    // to be the boss one, so a current boss platform shows that the trigger worked.
    Enter({});
    EXPECT_EQ(spawner.GetCurrBossPlatform(), nullptr);
    EXPECT_TRUE(arena.game().StepUntil([&] { return spawner.GetCurrBossPlatform() != nullptr; }, 45 * 5));
    // The end trigger is centred 26 into the segment and 1 deep, so it starts at 25.5; being past
    // 25 ties the spawn to that trigger and not to the begin one.
    EXPECT_GT(player().transform()->position().z, player().platform()->transform()->position().z + 25);
}

TEST_F(SoldierTargets, ResetForgetsTheOldSegmentsEnemies) {
    Run();
    const float z = player().transform()->position().z;
    // At 30 ahead the enemy is chosen but out of range, so the reset comes while he is running
    // with a target, not in a fight.
    Enter({{0, 0, z + 30}});
    ASSERT_TRUE(StepUntilTarget());
    player().DisableRunner();
    EXPECT_TRUE(player().targets().empty());
    EXPECT_EQ(player().target(), nullptr);
    EXPECT_EQ(player().platform(), nullptr);
    // The next run does not stop for an enemy of the pooled segment.
    player().InitPlayer();
    Frames(10);
    player().OnStartGame();
    ASSERT_TRUE(arena.game().StepUntil([&] { return player().isActive; }, 100));
    // Forty frames cover two target choices, so an enemy still remembered from the old segment
    // would have been picked up by now.
    Frames(40);
    EXPECT_EQ(player().state, PlayerState::Running);
    EXPECT_EQ(player().target(), nullptr);
}

TEST_F(SoldierTargets, HisDeathCalmsTheSegmentsEnemies) {
    Run();
    const float z = player().transform()->position().z;
    std::vector<ObstacleEnemy*> enemies = Enter({{0, 0, z + 30}, {2, 0, z + 35}});
    // Both enemies are too far off for him to have fought them, so they are alerted by hand;
    // otherwise the calm checked below would prove nothing.
    for (ObstacleEnemy* enemy : enemies) enemy->OnEnemyAlert();
    // Damage equal to all his hit points kills him, and the enemies are checked without a frame in
    // between, so the calming happens within this call.
    player().ApplyDamage(player().hitPoints);
    for (ObstacleEnemy* enemy : enemies) EXPECT_FALSE(enemy->isEnemyAlerted);
}

TEST_F(SoldierTargets, FindNextTargetIsTheAimPointOnlyWhileFighting) {
    Run();
    const float z = player().transform()->position().z;
    std::vector<ObstacleEnemy*> enemies = Enter({{0, 0, z + 40}});
    // He has a target here, but at 40 ahead he is not fighting it; this separates having a target
    // from having an aim point. Once he has run within 10 and drawn the gun, the aim point is
    // returned.
    ASSERT_TRUE(StepUntilTarget());
    EXPECT_EQ(player().FindNextTarget(), nullptr) << "running";
    ASSERT_TRUE(arena.game().StepUntil([&] { return player().isGunOut(); }, 200));
    EXPECT_EQ(player().FindNextTarget(), enemies[0]->playerAimPos.Get());
}

}  // namespace
}  // namespace brakmoor

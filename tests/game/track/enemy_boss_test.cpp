// The level boss through the real engine: the three kinds, set-up from the level and
// the saved share, the two-blow attack, the hit areas' multipliers, the break into
// pieces and the end of the fight half a second later, and the soldier's death.

#include "game/track/opponents/enemy_boss.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/progress/number_handler.h"
#include "game/track/opponents/enemy_boss_die_parts.h"
#include "game/track/opponents/enemy_boss_hit_area.h"
#include "tests/game/track/opponents_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// The tests build bosses from these prefabs, set them up, wake them with ActivateBoss and step the
// game at 45 frames a second. Set-up reads the level values and the saved share, so a test that
// changes them does so before MakeBoss or SetUpBoss. In the fight the boss's blows are read off
// the soldier's hit points, while hits on the boss go through its hit areas or straight to
// OnBossHit. A fight ends with the boss broken, the soldier dead or a reset, and a new set-up must
// then restore the boss.
constexpr const char* kBosses[] = {"opponents/boss_golem", "opponents/boss_warlord", "opponents/boss_bone_king"};

class BossTest : public OpponentsArenaTest {
protected:
    // Level values and saved share must be in place before the call, because SetUpBoss takes the
    // hit points from them. The boss is left waiting: a test that wants a fight calls ActivateBoss
    // itself.
    EnemyBoss* MakeBoss(const char* prefab = kBosses[0], const Vector3& at = {0, 0, 8}) {
        GameObject* object = Make(prefab, at);
        EnemyBoss* boss = object ? object->GetComponent<EnemyBoss>() : nullptr;
        // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value.
        // Callers get null after the failure is recorded.
        EXPECT_NE(boss, nullptr) << prefab;
        if (!boss) return nullptr;
        boss->transform()->SetRotation(Math::Euler(0, 180, 0));
        boss->SetUpBoss();
        game.Step(1);
        return boss;
    }

    float BarFill(const EnemyBoss& boss) const { return boss.bossHealth->fillAmount(); }
    std::string BarText(const EnemyBoss& boss) const { return boss.bossHealthText->text(); }
};

TEST_F(BossTest, TheThreeKindsLookDifferentAndEachHasItsHitAreasPiecesAndBar) {
    std::set<std::string> looks;
    for (const char* prefab : kBosses) {
        EnemyBoss* boss = MakeBoss(prefab);
        ASSERT_NE(boss, nullptr);
        std::vector<EnemyBossHitArea*> areas;
        boss->GetComponentsInChildren(areas, true);
        EXPECT_GE(areas.size(), 3u) << prefab;
        for (EnemyBossHitArea* area : areas) {
            EXPECT_EQ(area->gameObject()->layer(), 10) << prefab;
            EXPECT_EQ(area->GetBoss(), boss);
            EXPECT_NE(area->highlightRenderer.Get(), nullptr) << prefab;
        }
        EXPECT_NE(boss->GetManHitArea(), nullptr);
        EXPECT_GE(boss->dieParts.size(), 8u) << prefab;
        EXPECT_FALSE(boss->dieRenderGO->activeSelf());
        EXPECT_TRUE(boss->mainRenderGO->activeSelf());
        EXPECT_FALSE(boss->healthBarBase->activeSelf()) << "the bar shows only in the fight";
        std::string look;
        std::vector<Renderer*> parts;
        boss->mainRenderGO->GetComponentsInChildren(parts, true);
        // Joins the material names in child order into one string; a part without a material adds
        // nothing. Two kinds with the same string would merge in the set and fail the count of
        // three.
        for (Renderer* part : parts) look += part->sharedMaterial() ? part->sharedMaterial()->name() + ";" : "";
        looks.insert(look);
    }
    EXPECT_EQ(looks.size(), 3u);
}

// The last field is the expected result: the share times the level's hit points, with the fraction
// cut off.
struct ShareCase {
    int64_t bossEnemyHealth;
    float share;
    int64_t hitPoints;
};

// BossTest already brings in testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class BossShare : public BossTest, public testing::WithParamInterface<ShareCase> {};

TEST_P(BossShare, SetUpStartsTheBossWithTheSavedShareOfTheLevelsHitPoints) {
    flow->levelValues.bossEnemyHealth = GetParam().bossEnemyHealth;
    record().bossHealth = GetParam().share;
    EnemyBoss* boss = MakeBoss();
    EXPECT_EQ(boss->maxHP, GetParam().bossEnemyHealth);
    EXPECT_EQ(boss->hitPoints, GetParam().hitPoints);
    // The bar follows the truncated hit points, not the saved share: for 999 at 0.4 the product
    // 399.6 becomes 399, and the bar shows 399 / 999.
    EXPECT_FLOAT_EQ(BarFill(*boss), static_cast<float>(GetParam().hitPoints) / static_cast<float>(GetParam().bossEnemyHealth));
    EXPECT_EQ(BarText(*boss), NumberHandler::GetString(GetParam().hitPoints));
    EXPECT_EQ(boss->attackDamage, flow->levelValues.bossEnemyDamage);
}

// 999 x 0.4 shows that the fraction is cut, not rounded. The last case goes far beyond 32 bits, so
// a narrower type anywhere on the way would show.
INSTANTIATE_TEST_SUITE_P(Shares, BossShare,
                         testing::Values(ShareCase{1000, 1.0f, 1000}, ShareCase{1000, 0.4f, 400},
                                         ShareCase{999, 0.4f, 399}, ShareCase{3000000000000, 0.25f, 750000000000}));

TEST_F(BossTest, EachAttackLandsTwoBlowsAndTheNextStartsOnlyAfterBoth) {
    EnemyBoss* boss = MakeBoss();
    boss->ActivateBoss(nullptr);
    EXPECT_TRUE(boss->healthBarBase->activeSelf());
    std::vector<int> attackStarts;
    std::vector<int> blows;
    int64_t last = soldier->hitPoints;
    int previousCount = 0;
    // Long enough for three strikes at the boss's rate from the balance table.
    const int frames = static_cast<int>(45.0f * (2.0f * boss->attackRate + 3.0f));
    for (int frame = 0; frame < frames; ++frame) {
        game.Step(1);
        // attackCount is 2 when an attack starts and is used up by its blows. A step from 0 to 2
        // between frames therefore marks a new attack.
        if (boss->attackCount == 2 && previousCount == 0) attackStarts.push_back(frame);
        previousCount = boss->attackCount;
        if (soldier->hitPoints != last) {
            // Each drop must equal one blow, so two blows landing in the same frame would fail
            // here.
            EXPECT_EQ(last - soldier->hitPoints, boss->attackDamage);
            last = soldier->hitPoints;
            blows.push_back(frame);
        }
    }
    ASSERT_GE(attackStarts.size(), 3u);
    // The loop may end in the middle of the last attack, so only the attacks before it are sure to
    // have both blows. The loop below leaves the last one out for the same reason.
    ASSERT_GE(blows.size(), 2 * (attackStarts.size() - 1));
    for (size_t a = 0; a + 1 < attackStarts.size(); ++a) {
        int within = 0;
        // Each comparison adds 0 or 1. The window includes its own start and excludes the next
        // one, so no blow is counted for two attacks.
        for (int blow : blows) within += blow >= attackStarts[a] && blow < attackStarts[a + 1];
        EXPECT_EQ(within, 2) << "attack " << a;
        EXPECT_GE((attackStarts[a + 1] - attackStarts[a]) / 45.0f, boss->attackRate);
    }
}

// Each blow is telegraphed: the striking fist is up, held high, for at least 0.3 s before
// the blow lands (its swing down included), and the blows still land 0.55 s and 1.05 s
// into the strike, on the frames they always did, so the fight's timing is what it was.
TEST_F(BossTest, EveryBlowIsWoundUpForAtLeastAThirdOfASecondAndLandsWhenItDid) {
    for (const char* prefab : kBosses) {
        EnemyBoss* boss = MakeBoss(prefab);
        ASSERT_NE(boss, nullptr);
        boss->ActivateBoss(nullptr);
        // The order matters: index 0 is the arm that strikes first and index 1 the second,
        // matching the index of the blows below.
        const Transform* arms[] = {boss->transform()->Find("Body/ArmR"), boss->transform()->Find("Body/ArmL")};
        ASSERT_NE(arms[0], nullptr) << prefab;
        ASSERT_NE(arms[1], nullptr) << prefab;
        int start = -1;
        std::vector<int> blows;
        std::vector<std::array<bool, 2>> raised;  // per frame from the strike's start: each fist up
        int64_t last = soldier->hitPoints;
        for (int frame = 0; frame < 45 * 4 && blows.size() < 2; ++frame) {
            game.Step(1);
            if (start < 0 && boss->attackCount == 2) start = frame;
            // Frames before the strike are not recorded, so raised[0] is the frame it starts on
            // and a blow's offset can be used as an index into raised.
            if (start < 0) continue;
            // An arm hangs along its -y: a fist held up has that axis pointing up.
            raised.push_back({-arms[0]->up().y > 0.7f, -arms[1]->up().y > 0.7f});
            if (soldier->hitPoints != last) {
                last = soldier->hitPoints;
                blows.push_back(frame - start);
            }
        }
        ASSERT_EQ(blows.size(), 2u) << prefab;
        // Counted from the frame the strike starts on, as the clip's events always landed.
        const int expected[] = {static_cast<int>(0.55f * 45), static_cast<int>(1.05f * 45)};
        for (size_t b = 0; b < 2; ++b) {
            // The products 24.75 and 47.25 are cut to frames 24 and 47, and one frame either way
            // is allowed.
            EXPECT_NEAR(blows[b], expected[b], 1) << prefab << " blow " << b;
            // Frames in a row with the fist up, back from the swing down (at most 5 frames).
            int held = 0;
            // Starts five frames before the blow and walks back until the fist is no longer up or
            // the strike's first frame is passed.
            for (int f = blows[b] - 5; f >= 0 && raised[static_cast<size_t>(f)][b]; --f) ++held;
            // The five swing frames count as well: 14 / 45 is 0.31 s but 13 / 45 is 0.29 s, so the
            // fist must have been up for at least 9 frames before the swing.
            EXPECT_GE((held + 5) / 45.0f, 0.3f) << prefab << " blow " << b << ": up for " << held << " frames";
        }
        // Stops this boss, so that its blows do not reach the soldier while the next kind is being
        // timed.
        boss->ResetBoss();
    }
}

TEST_F(BossTest, AnAttackThatLandsOnlyOneBlowStopsTheBossAttacking) {
    EnemyBoss* boss = MakeBoss();
    boss->ActivateBoss(nullptr);
    boss->attackCount = 1;  // as after an attack whose animation raised one event
    const int64_t before = soldier->hitPoints;
    // Three seconds without a blow or a change of count: a new attack waits for the count to reach
    // 0, and a left-over 1 blocks it.
    game.Step(45 * 3);
    EXPECT_EQ(soldier->hitPoints, before);
    EXPECT_EQ(boss->attackCount, 1);
}

struct MultiplierCase {
    float multiplier;
    double damage;
    int64_t taken;
};

TEST_F(BossTest, EveryHitAreaWeighsTheDamageByItsMultiplierTruncated) {
    // 1.5 x 3 = 4.5 takes 4 and 0.5 x 9 = 4.5 takes 4, while 0.5 x 1 takes nothing at all. 1.5 x
    // 1e30 does not fit a 64-bit integer and must count as a hit of the largest size; its last
    // field is not used.
    for (const MultiplierCase c : {MultiplierCase{1.5f, 3, 4}, MultiplierCase{0.5f, 1, 0}, MultiplierCase{1, 7, 7},
                                   MultiplierCase{0.5f, 9, 4}, MultiplierCase{1.5f, 1e30, 0}}) {
        EnemyBoss* boss = MakeBoss();
        boss->ActivateBoss(nullptr);
        EnemyBossHitArea* area = boss->GetManHitArea();
        // Replaces the multiplier from the prefab on this boss alone; each case makes a new one.
        area->hitAreaMultiplier = c.multiplier;
        const int64_t before = boss->hitPoints;
        // The hit is accepted even where truncation leaves no damage, as in the case 0.5 x 1.
        ASSERT_TRUE(area->OnHit(c.damage));
        if (c.damage > 1e20) {
            EXPECT_EQ(boss->hitPoints, 0) << "a huge hit saturates and breaks the boss";
        } else {
            EXPECT_EQ(before - boss->hitPoints, c.taken) << c.multiplier << " x " << c.damage;
        }
    }
}

TEST_F(BossTest, TheTemplatesWeighHeadsUpAndArmsDown) {
    for (const char* prefab : kBosses) {
        EnemyBoss* boss = MakeBoss(prefab);
        std::vector<EnemyBossHitArea*> areas;
        boss->GetComponentsInChildren(areas, true);
        std::multiset<float> multipliers;
        for (EnemyBossHitArea* area : areas) multipliers.insert(area->hitAreaMultiplier);
        // A multiset keeps both 0.5 entries and ignores the order of the areas. These values are
        // exact in binary, so comparing floats directly works.
        EXPECT_EQ(multipliers, (std::multiset<float>{0.5f, 0.5f, 1.0f, 1.5f})) << prefab;
        EXPECT_EQ(boss->GetManHitArea()->hitAreaMultiplier, 1.0f);
    }
}

// Every hit area of every kind, as shipped: the boss takes the area's multiplier times the
// damage, truncated, and the area flashes.
TEST_F(BossTest, EachHitAreaOfEachKindPassesOnItsShareOfTheDamage) {
    // Enough that no boss breaks during the loop: all the hits on one boss come to a few thousand
    // at most, and a broken boss would refuse the rest.
    flow->levelValues.bossEnemyHealth = 1000000;
    for (const char* prefab : kBosses) {
        EnemyBoss* boss = MakeBoss(prefab);
        boss->ActivateBoss(nullptr);
        std::vector<EnemyBossHitArea*> areas;
        boss->GetComponentsInChildren(areas, true);
        for (EnemyBossHitArea* area : areas) {
            // 7 gives fractions to cut, 3.5 to 3 and 10.5 to 10; 1000 gives whole numbers with
            // each multiplier.
            for (const double damage : {7.0, 1000.0}) {
                const int64_t before = boss->hitPoints;
                ASSERT_TRUE(area->OnHit(damage)) << prefab << " " << area->gameObject()->name();
                EXPECT_EQ(before - boss->hitPoints, static_cast<int64_t>(static_cast<double>(area->hitAreaMultiplier) * damage))
                    << prefab << " " << area->gameObject()->name() << " x" << area->hitAreaMultiplier;
                EXPECT_TRUE(area->highlightRenderer->enabled());
            }
        }
    }
}

TEST_F(BossTest, HitsBeforeTheFightChangeNothingAndShowNothing) {
    EnemyBoss* boss = MakeBoss();
    const int64_t before = boss->hitPoints;
    EnemyBossHitArea* area = boss->GetManHitArea();
    // ActivateBoss has not been called, so the area refuses the hit, and its false return tells
    // the caller that nothing was struck.
    EXPECT_FALSE(area->OnHit(50)) << "no hit number for it";
    EXPECT_EQ(boss->hitPoints, before);
    EXPECT_FALSE(area->isHighlighting);
    EXPECT_FALSE(area->highlightRenderer->enabled());
}

TEST_F(BossTest, TheKillingHitShowsZeroBreaksTheBossAndTheFightEndsHalfASecondLater) {
    flow->levelValues.bossEnemyHealth = 100;
    EnemyBoss* boss = MakeBoss();
    boss->ActivateBoss(nullptr);
    const int32_t level = record().playerLevel;
    // 250 against 100 hit points: the remainder must stop at 0 and not reach -150, as the bar and
    // its text are drawn from it.
    ASSERT_TRUE(boss->GetManHitArea()->OnHit(250));
    EXPECT_EQ(boss->hitPoints, 0) << "never below zero";
    EXPECT_TRUE(boss->isKilled);
    EXPECT_FALSE(boss->isActive);
    EXPECT_EQ(BarFill(*boss), 0.0f);
    EXPECT_EQ(BarText(*boss), NumberHandler::GetString(0));
    EXPECT_FALSE(boss->GetManHitArea()->OnHit(10)) << "a broken boss refuses hits";
    EXPECT_TRUE(boss->dieRenderGO->activeSelf());
    EXPECT_FALSE(boss->mainRenderGO->activeSelf());

    std::vector<Vector3> start;
    for (const Ref<EnemyBossDieParts>& part : boss->dieParts) {
        // The pieces are let go within the hit itself, with no frame in between. Their places are
        // noted here, before the first step moves them.
        EXPECT_FALSE(part->thisBody->isKinematic());
        start.push_back(part->transform()->position());
    }
    game.Step(21);  // 0.47 s
    EXPECT_EQ(record().playerLevel, level) << "not yet";
    game.Step(2);   // 0.51 s
    EXPECT_EQ(record().playerLevel, level + 1) << "EndBossFight raised the level";
    float moved = 0;
    // An average over all the pieces, so one that stays where it is does not fail the test.
    for (size_t i = 0; i < start.size(); ++i) moved += Math::Distance(start[i], boss->dieParts[i]->transform()->position());
    EXPECT_GT(moved / static_cast<float>(start.size()), 0.3f) << "the pieces fall apart";
}

TEST_F(BossTest, ASetUpPutsThePiecesBackTogetherAndHeldStill) {
    EnemyBoss* boss = MakeBoss();
    boss->ActivateBoss(nullptr);
    // Goes past the hit areas and takes all the hit points at once, so the boss breaks whatever
    // its multipliers are.
    boss->OnBossHit(boss->hitPoints);
    game.Step(30);
    // Called on a broken boss without a ResetBoss first, so SetUpBoss alone must undo the break.
    boss->SetUpBoss();
    EXPECT_FALSE(boss->isKilled);
    EXPECT_EQ(boss->hitPoints, boss->maxHP);
    for (const Ref<EnemyBossDieParts>& part : boss->dieParts) {
        EXPECT_TRUE(part->thisBody->isKinematic());
        // Each piece returns to where its originalPart is now, not to a stored place, so it fits
        // the body wherever the boss stands.
        EXPECT_LT(Math::Distance(part->transform()->position(), part->originalPart->position()), 1e-4f);
    }
    EXPECT_TRUE(boss->mainRenderGO->activeSelf());
    EXPECT_FALSE(boss->dieRenderGO->activeSelf());
}

TEST_F(BossTest, OnTheSoldiersDeathTheBossKeepsItsShareAndStopsFighting) {
    flow->levelValues.bossEnemyHealth = 1000;
    EnemyBoss* boss = MakeBoss();
    boss->ActivateBoss(nullptr);
    // 1000 less 600 leaves 400, the share of 0.4 that the rest of the test expects to find again.
    boss->OnBossHit(600);
    soldier->hitPoints = boss->attackDamage;  // the next blow kills
    ASSERT_TRUE(game.StepUntil([&] { return soldier->hitPoints <= 0; }, 45 * 3));
    EXPECT_FALSE(boss->isActive);
    EXPECT_FLOAT_EQ(boss->GetBossHealthPercent(), 0.4f);

    // Bullets still in flight change nothing: the level is not won during the reset.
    boss->GetManHitArea()->OnHit(5000);
    EXPECT_EQ(boss->hitPoints, 400);
    EXPECT_FALSE(boss->isKilled);
    const int32_t level = record().playerLevel;
    // A full second is twice the half-second delay before a won fight raises the level, so a win
    // that was still pending would have shown by now.
    game.Step(45);
    EXPECT_EQ(record().playerLevel, level);

    // The next attempt starts from the saved share.
    data->SetBossHealth(boss->GetBossHealthPercent());
    boss->ResetBoss();
    EXPECT_FALSE(boss->gameObject()->activeSelf());
    // ResetBoss switched the object off, so it is switched on again before the set-up for the next
    // attempt.
    boss->gameObject()->SetActive(true);
    boss->SetUpBoss();
    // 400 comes from the saved share, 1000 x 0.4; a set-up that ignored it would give 1000.
    EXPECT_EQ(boss->hitPoints, 400);
    EXPECT_FLOAT_EQ(BarFill(*boss), 0.4f);
}

TEST_F(BossTest, ResettingTwiceHandsTheBossBackOnce) {
    EnemyBoss* boss = MakeBoss();
    boss->ActivateBoss(nullptr);
    boss->ResetBoss();
    EXPECT_FALSE(boss->gameObject()->activeSelf());
    EXPECT_FALSE(boss->healthBarBase->activeSelf());
    // The boss is already off and at rest, and a second reset must leave it that way.
    boss->ResetBoss();
    EXPECT_FALSE(boss->isActive);
}

}  // namespace
}  // namespace brakmoor

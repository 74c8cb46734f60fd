// What happens once to an opponent in play, its first hit and its first alert, takes
// nothing from the heap: a hit area's flash material and an enemy's target lists are
// made when the opponent is, and stay one per hit area.

#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/steering/seek_behaviour.h"
#include "game/track/opponents/enemy_boss.h"
#include "game/track/opponents/enemy_boss_hit_area.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "game/track/segments/platform.h"
#include "tests/game/track/opponents_fixture.h"
#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

#include <vector>

BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

constexpr int64_t kPlenty = int64_t{1} << 50;

class FirstHitAllocations : public OpponentsTest {};

TEST_F(FirstHitAllocations, AHitAreasFirstFlashAllocatesNothingAndKeepsItsOwnMaterial) {
    AddFloor();
    Player* soldier = AddSoldier({0, 0, 0});  // a boss's areas flash only while it fights him
    ASSERT_NE(soldier, nullptr);
    game.Step(1);
    soldier->maxHP = soldier->hitPoints = kPlenty;
    auto* prop = Place<Obstacle>("opponents/prop_jungle", {-2, 0, 6});
    auto* other = Place<Obstacle>("opponents/prop_jungle", {2, 0, 6});
    flow->levelValues.bossEnemyHealth = kPlenty;
    GameObject* bossObject = Make("opponents/boss_warlord", {0, 0, 14});
    ASSERT_TRUE(prop && other && bossObject);
    prop->hitPoints = prop->maxHP = kPlenty;
    auto* boss = bossObject->GetComponent<EnemyBoss>();
    boss->SetUpBoss();
    boss->ActivateBoss(GameObject::Create("Segment")->AddComponent<Platform>());
    std::vector<EnemyBossHitArea*> bossAreas;
    boss->GetComponentsInChildren(bossAreas, true);
    ASSERT_FALSE(bossAreas.empty());
    game.Step(1);

    AllocationCount count;
    EXPECT_TRUE(prop->GetManHitArea()->OnHit(1, true));
    for (EnemyBossHitArea* area : bossAreas) EXPECT_TRUE(area->OnHit(1));
    EXPECT_EQ(count.Stop(), 0);

    Renderer* flash = prop->GetManHitArea()->highlightRenderer.Get();
    Renderer* otherFlash = other->GetManHitArea()->highlightRenderer.Get();
    ASSERT_TRUE(flash && otherFlash);
    EXPECT_TRUE(flash->enabled()) << "the first hit shows the flash";
    EXPECT_TRUE(flash->hasOwnMaterial());
    EXPECT_NE(flash->sharedMaterial(), otherFlash->sharedMaterial()) << "one material per hit area";
    EXPECT_FALSE(otherFlash->enabled()) << "a flash never shows on another area of the same template";
}

TEST_F(FirstHitAllocations, AnAlertedEnemysTargetListsDoNotGrow) {
    AddFloor();
    Player* soldier = AddSoldier({0, 0, 0});
    ASSERT_NE(soldier, nullptr);
    game.Step(1);
    soldier->maxHP = soldier->hitPoints = kPlenty;
    std::vector<ObstacleEnemy*> pack;
    for (int i = 0; i < 8; ++i) {
        auto* enemy = Place<ObstacleEnemy>(i % 2 ? "opponents/enemy_big" : "opponents/enemy_small",
                                           {static_cast<float>(i % 4) * 1.6f - 2.4f, 0, 6.0f + static_cast<float>(i / 4) * 2});
        ASSERT_NE(enemy, nullptr);
        pack.push_back(enemy);
    }
    game.Step(1);

    AllocationCount count;
    pack.front()->OnEnemyAlert();  // the alert spreads to every neighbour in reach
    EXPECT_EQ(count.Stop(), 0);

    for (const ObstacleEnemy* enemy : pack) {
        EXPECT_TRUE(enemy->isEnemyAlerted);
        ASSERT_TRUE(enemy->playerSeek && enemy->obstacleSeek);
        EXPECT_EQ(enemy->playerSeek->targets.size(), 1u) << "the soldier";
    }
    // The sweep finds the enemy itself too; steering skips its own entry.
    EXPECT_EQ(pack.front()->obstacleSeek->targets.size(), pack.size()) << "the whole pack";
}

}  // namespace
}  // namespace brakmoor

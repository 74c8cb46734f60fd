// An enemy coming within reach while the soldier is in the air: he lands before he
// stops to fight it, so a jump over a log never ends on the log's edge, where he would
// run against it for good.

#include "engine/physics/character_locomotion.h"
#include "engine/core/transform.h"
#include "game/player/player.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "tests/game/player/soldier_arena.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

TEST(SoldierMidJump, AnEnemyInReachDuringAJumpIsFoughtOnlyOnceHeHasLanded) {
    SoldierArena arena;
    ObstacleEnemy& enemy = arena.ChooseFarEnemy();
    Player& soldier = arena.player();
    CharacterLocomotion& locomotion = *soldier.locomotion();
    ASSERT_EQ(soldier.state, PlayerState::Running);
    ASSERT_TRUE(arena.game().StepUntil([&] { return locomotion.isGrounded(); }, 45));
    ASSERT_TRUE(locomotion.Jump());
    arena.game().Step(2);
    ASSERT_TRUE(locomotion.isJumping());
    // In the gun's reach and kept there while he flies on.
    int airborne = 0;
    while (locomotion.isJumping() && airborne < 90) {
        arena.PlaceAt(enemy, 0, 6);
        arena.game().Step();
        ++airborne;
        if (locomotion.isJumping()) {
            EXPECT_EQ(soldier.state, PlayerState::Running) << "frame " << airborne << " of the jump";
            EXPECT_TRUE(locomotion.isMoving());
        }
    }
    ASSERT_FALSE(locomotion.isJumping()) << "he lands";
    EXPECT_GT(airborne, 10);
    arena.PlaceAt(enemy, 0, 6);
    ASSERT_TRUE(arena.game().StepUntil([&] { return soldier.state == PlayerState::GunAttack; }, 25)) << "then he fights";
}

}  // namespace
}  // namespace brakmoor

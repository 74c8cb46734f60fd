// The soldier's weapons and upgrades: drawing and putting away, the models and damage
// of each upgrade level, and the upgrade effect.

#include "engine/render/highlight_effect.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/physics/character_locomotion.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/player/player.h"
#include "game/player/player_gun.h"
#include "game/progress/number_handler.h"
#include "game/progress/upgrade_cost.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "tests/game/player/soldier_arena.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Checks what the soldier carries and shows as his weapons level up, come out and go away. The
// upgrade tests write a level into one upgrade track, call the matching handler on the player and
// read back damage, model and highlight. The drawing tests place an enemy at a chosen distance and
// step the game by a fixed number of frames, so animation ends are awaited in frames. Both halves
// read the state through the player that their stage or arena owns.
class SoldierWeapons : public testing::Test {
protected:
    SoldierStage stage;
    Player& player() { return stage.player(); }
    void Frames(int n) { stage.game().Step(n); }
    // Counts the active objects in the list. A result of 1, together with a check of the expected
    // model, proves that the model of the previous level was hidden.
    int ShownModels(const std::vector<Ref<GameObject>>& models) {
        int shown = 0;
        for (const Ref<GameObject>& model : models) shown += model->activeSelf() ? 1 : 0;
        return shown;
    }
};

// One upgrade level and what it must select. The gun and sword tests share the cases, and the
// sword test leaves trigger unused.
struct LevelCase {
    int32_t level;
    int model;
    const char* trigger;
};

class UpgradeLevels : public SoldierWeapons, public testing::WithParamInterface<LevelCase> {};

TEST_P(UpgradeLevels, GunDamageModelAndShootingAnimation) {
    // The level goes straight into the track, past any purchase, so the handler on the next line
    // is what has to read it. Track 2 feeds the gun, 3 the sword and 1 the health.
    stage.upgrades().track(2).currUpgrade = GetParam().level;
    player().OnAttackUpgrade();
    const int64_t damage = GamePlayManager::ValueForUpgradeLevel(5, GetParam().level);
    EXPECT_EQ(player().gunDamageValue(), damage);
    EXPECT_EQ(player().gunDamageText(), NumberHandler::GetString(damage));
    EXPECT_EQ(player().gunId(), GetParam().model);
    // Fatal on purpose, because the lines below dereference the gun.
    ASSERT_NE(player().currentGun(), nullptr);
    EXPECT_EQ(player().currentGun(), player().playerGuns[static_cast<size_t>(GetParam().model)].Get());
    EXPECT_TRUE(player().currentGun()->gameObject()->activeSelf());
    // Counted by hand because playerGuns holds components, not the game objects ShownModels takes.
    int shown = 0;
    for (const Ref<PlayerGun>& gun : player().playerGuns) shown += gun->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    // The trigger comes from the ID of the gun in hand, not from the level. Models 1 and 2 share
    // "AKAttack", so the trigger alone does not tell them apart.
    EXPECT_STREQ(Player::GunTrigger(player().currentGun()->currGunID), GetParam().trigger);
    EXPECT_EQ(player().currentGun()->isMiniGun, GetParam().model == 3);
}

TEST_P(UpgradeLevels, SwordDamageAndModel) {
    stage.upgrades().track(3).currUpgrade = GetParam().level;
    player().OnMeleeUpgrade();
    const int64_t damage = GamePlayManager::ValueForUpgradeLevel(20, GetParam().level);
    EXPECT_EQ(player().meleeDamageValue(), damage);
    EXPECT_EQ(player().meleeDamageText(), NumberHandler::GetString(damage));
    EXPECT_EQ(player().swordId(), GetParam().model);
    EXPECT_TRUE(player().playerSwords[static_cast<size_t>(GetParam().model)]->activeSelf());
    EXPECT_EQ(ShownModels(player().playerSwords), 1);
}

// The cases sit on both sides of each change of model: 9 still gives model 0 and 10 gives 1, then
// 19 and 20, then 29 and 30. Level 45 shows that the last model stays in use, since 45 / 10 would
// be 4 and the highest model is 3.
INSTANTIATE_TEST_SUITE_P(Bands, UpgradeLevels,
                         testing::Values(LevelCase{1, 0, "GunAttack"}, LevelCase{9, 0, "GunAttack"},
                                         LevelCase{10, 1, "AKAttack"}, LevelCase{19, 1, "AKAttack"},
                                         LevelCase{20, 2, "AKAttack"}, LevelCase{29, 2, "AKAttack"},
                                         LevelCase{30, 3, "MiniGunAttack"}, LevelCase{45, 3, "MiniGunAttack"}));

TEST_F(SoldierWeapons, AHealthUpgradeHealsFullyAtTheNewMaximum) {
    stage.StartRun();
    // He is hurt first, so that a handler which raised maxHP but did not heal would leave
    // hitPoints below it and fail.
    player().ApplyDamage(60);
    stage.upgrades().track(1).currUpgrade = 4;
    player().OnHealthUpgrade();
    EXPECT_EQ(player().maxHP, GamePlayManager::ValueForUpgradeLevel(100, 4));
    EXPECT_EQ(player().hitPoints, player().maxHP);
}

// The stage has already applied the starting upgrades here, and the test calls no handler. It
// proves that the effect belongs to the handlers and is not set off by start-up.
TEST_F(SoldierWeapons, StartUpUpgradesShowNoEffect) {
    EXPECT_EQ(player().maxHP, 100);
    EXPECT_EQ(player().gunId(), 0);
    EXPECT_EQ(player().swordId(), 0);
    EXPECT_FALSE(player().upgradeHighlight->isHighlighted());
    EXPECT_FALSE(player().upgradeParticle->isPlaying());
}

// A handler, held as a member pointer so one test body can call all four, and the material its
// burst must use.
struct EffectCase {
    void (Player::*upgrade)();
    const char* material;
};

class UpgradeEffect : public SoldierWeapons, public testing::WithParamInterface<EffectCase> {};

TEST_P(UpgradeEffect, BurstsInTheUpgradesColourAndHighlightsForHalfASecond) {
    (player().*GetParam().upgrade)();
    EXPECT_TRUE(player().upgradeHighlight->isHighlighted());
    EXPECT_TRUE(player().upgradeParticle->isPlaying());
    auto* renderer = player().upgradeParticle->GetComponent<ParticleSystemRenderer>();
    ASSERT_NE(renderer->sharedMaterial(), nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->name(), GetParam().material);
    // The end of the highlight is caught between two points: still on after 21 frames, off after
    // 24. A change to its length or to the frame step moves it out of this window.
    Frames(21);
    EXPECT_TRUE(player().upgradeHighlight->isHighlighted());
    Frames(3);
    EXPECT_FALSE(player().upgradeHighlight->isHighlighted());
}

// No case raises a level first, so the handler call alone has to start the effect.
INSTANTIATE_TEST_SUITE_P(Upgrades, UpgradeEffect,
                         testing::Values(EffectCase{&Player::OnHealthUpgrade, "materials/upgrade_health.json"},
                                         EffectCase{&Player::OnAttackUpgrade, "materials/upgrade_gun.json"},
                                         EffectCase{&Player::OnMeleeUpgrade, "materials/upgrade_sword.json"},
                                         EffectCase{&Player::OnGoldUpgrade, "materials/upgrade_gold.json"}));

// Weapons are drawn for a target: without one the soldier puts them away at his next choice.
class SoldierDraws : public testing::Test {
protected:
    // GlobalClass is shared by the whole process. Without the reset, the isBossFight set by the
    // last test here would carry over into whichever test runs next.
    void TearDown() override { GlobalClass::ResetToLaunchValues(); }
    Player& player() { return arena.player(); }
    void Frames(int n) { arena.game().Step(n); }
    // The soldier's target comes to stand dz ahead of him; he draws in the next frame.
    ObstacleEnemy& DrawFor(float dz, bool stand) {
        ObstacleEnemy& enemy = arena.ChooseFarEnemy();
        // Standing him still lets the enemy keep its distance through a long test. The halt gets
        // two frames before the enemy is placed.
        if (stand) {
            player().locomotion()->SetForwardMotion(false);
            Frames(2);
        }
        // The distance picks the weapon: the tests use 6 for the gun and 1.5 for the sword.
        arena.PlaceAt(enemy, 1, dz);
        Frames(1);
        return enemy;
    }
    // Hits for exactly the hit points left, so one blow kills whatever the enemy's health is.
    void Kill(ObstacleEnemy& enemy) { enemy.GetManHitArea()->OnHit(enemy.hitPoints, false); }

    SoldierArena arena;
};

TEST_F(SoldierDraws, DrawingTheGunStopsHimAndReadiesItHalfASecondLater) {
    DrawFor(6, false);
    EXPECT_EQ(player().state, PlayerState::GunAttack);
    EXPECT_TRUE(player().gunGO->activeSelf());
    EXPECT_FALSE(player().meleeGO->activeSelf());
    EXPECT_FALSE(player().isGunReady());
    // With the frame inside DrawFor this makes 24 since the enemy came near. The state and the
    // model change at once, while readiness has to wait for the draw to end.
    Frames(23);
    EXPECT_TRUE(player().isGunReady());
    EXPECT_FALSE(player().locomotion()->isMoving());
}

TEST_F(SoldierDraws, DrawingTheSwordKeepsHimRunning) {
    DrawFor(1.5f, false);
    EXPECT_EQ(player().state, PlayerState::MeleeAttack);
    EXPECT_TRUE(player().meleeGO->activeSelf());
    EXPECT_FALSE(player().gunGO->activeSelf());
    Frames(23);
    EXPECT_TRUE(player().isSwordReady());
    EXPECT_TRUE(player().locomotion()->isMoving());
}

// The parameter is true for the gun and false for the sword.
class PutAway : public SoldierDraws, public testing::WithParamInterface<bool> {};

// His last enemy falls: the put-away animation ends in HideGunSwordComplete, which
// enters Running (or his next choice cuts it short).
TEST_P(PutAway, RunsAgainWhenThePutAwayAnimationEnds) {
    const bool gun = GetParam();
    ObstacleEnemy& enemy = DrawFor(gun ? 6.0f : 1.5f, true);
    ASSERT_EQ(gun ? player().isGunOut() : player().isSwordOut(), true);
    // Longer than the 24 frames a draw needs to become ready in the tests above, so the kill does
    // not interrupt the draw.
    Frames(29);
    Kill(enemy);
    EXPECT_FALSE(player().isGunOut());
    EXPECT_FALSE(player().isSwordOut());
    EXPECT_NE(player().state, PlayerState::Running);
    // The out flags are already cleared, yet the model must stay visible while the animation puts
    // it away.
    EXPECT_TRUE((gun ? player().gunGO : player().meleeGO)->activeSelf());
    EXPECT_TRUE(arena.game().StepUntil([&] { return player().state == PlayerState::Running; }, 40));
    EXPECT_FALSE(player().gunGO->activeSelf());
    EXPECT_FALSE(player().meleeGO->activeSelf());
    // DrawFor stopped him, so moving here shows that entering Running starts his motion again.
    EXPECT_TRUE(player().locomotion()->isMoving());
}

INSTANTIATE_TEST_SUITE_P(Weapons, PutAway, testing::Bool());

TEST_F(SoldierDraws, APutAwayEndingAfterTheBossFightDrewTheGunLeavesTheGunOut) {
    ObstacleEnemy& enemy = DrawFor(1.5f, true);
    Frames(29);
    Kill(enemy);                      // "HideSword" starts
    GlobalClass::isBossFight = true;  // the boss fight draws the gun meanwhile
    player().OnBossBattleBegin();
    // Called by hand to play the late end of the sword's put-away. It must notice that the gun is
    // out by now, or it would hide the gun and send him back to Running in the middle of the boss
    // fight.
    player().HideGunSwordComplete();
    EXPECT_TRUE(player().isGunOut());
    EXPECT_EQ(player().state, PlayerState::BossBattle);
    EXPECT_TRUE(player().gunGO->activeSelf());
    // Leaves time for the put-away's own ending too, which the test above expects within 40
    // frames.
    Frames(40);
    EXPECT_EQ(player().state, PlayerState::BossBattle);
    EXPECT_TRUE(player().gunGO->activeSelf());
    EXPECT_TRUE(player().isGunReady());
}

}  // namespace
}  // namespace brakmoor

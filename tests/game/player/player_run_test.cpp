// The soldier's menu, start, running and the volumes he runs through, through the real
// engine with his template.

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/physics/character_locomotion.h"
#include "game/player/player.h"
#include "tests/game/player/soldier_stage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brakmoor {
namespace {

// Drives the soldier from the menu through the turn to the run and back, without enemies, and
// reads his state, controller file and motion after counted frames. Frames run at 45 a second, and
// the menu's delay and the turn advance only as they are stepped, so the frame counts are the
// timing under test. Some tests call InitPlayer and OnStartGame themselves to choose the gap
// between them; others leave both to StartRun.
class SoldierRun : public testing::Test {
protected:
    SoldierStage stage;
    Player& player() { return stage.player(); }
};

TEST_F(SoldierRun, MenuIdleComesATenthOfASecondAfterInitWithTheMenuAnimator) {
    player().InitPlayer();
    EXPECT_FALSE(player().isActive);
    EXPECT_FALSE(player().gunGO->activeSelf());
    EXPECT_FALSE(player().meleeGO->activeSelf());
    stage.game().Step(3);  // 0.067 s
    EXPECT_EQ(stage.controllerPath(), "animators/soldier.json");
    stage.game().Step(3);  // 0.133 s
    EXPECT_EQ(player().state, PlayerState::MenuIdle);
    EXPECT_EQ(stage.controllerPath(), "animators/soldier_menu.json");
}

struct PoseCase {
    int64_t hitPoints;
    MenuIdleState pose;
};

class SoldierMenuPose : public SoldierRun, public testing::WithParamInterface<PoseCase> {};

TEST_P(SoldierMenuPose, FollowsTheHealthRatio) {
    player().maxHP = 1000;
    player().hitPoints = GetParam().hitPoints;
    player().InitPlayer();
    stage.game().Step(8);
    EXPECT_EQ(player().menuIdle, GetParam().pose);
}

// Out of 1000, 329 is a ratio of 0.329 and still kneels, while 330 makes 0.33 and is tired; 799
// and 800 part tired from energized in the same way, so each limit belongs to the higher pose.
INSTANTIATE_TEST_SUITE_P(Ratios, SoldierMenuPose,
                         testing::Values(PoseCase{0, MenuIdleState::Kneel}, PoseCase{329, MenuIdleState::Kneel},
                                         PoseCase{330, MenuIdleState::Tired}, PoseCase{799, MenuIdleState::Tired},
                                         PoseCase{800, MenuIdleState::Energized},
                                         PoseCase{1000, MenuIdleState::Energized}));

TEST_F(SoldierRun, StartTurnsHimToTheTrackAndRunsAlongZ) {
    stage.MakeSoldier(150);
    stage.StartRun();
    EXPECT_EQ(player().state, PlayerState::Running);
    EXPECT_LT(Math::Angle(player().transform()->rotation(), Math::Identity()), 0.01f);
    EXPECT_EQ(stage.controllerPath(), "animators/soldier.json");
    EXPECT_TRUE(player().animator()->enabled());
    const float z = player().transform()->position().z;
    stage.game().Step(45);
    EXPECT_GT(player().transform()->position().z, z + 3);
    EXPECT_NEAR(player().transform()->position().x, 0, 0.01f);
}

// 90 degrees take 1.8 s, or 81 frames. After 80 he must still be turning with his animator off,
// and the ten further frames leave room for the last degree.
TEST_F(SoldierRun, TheTurnTakesAsLongAsFiftyDegreesASecondAllows) {
    stage.MakeSoldier(90);
    player().InitPlayer();
    stage.game().Step(10);
    player().OnStartGame();
    stage.game().Step(80);  // 1.78 s: 89 degrees
    EXPECT_FALSE(player().isActive);
    EXPECT_FALSE(player().animator()->enabled());
    EXPECT_TRUE(stage.game().StepUntil([&] { return player().isActive; }, 10));
}

// One frame after InitPlayer the menu's tenth of a second is still running. The 20 frames after
// the start give a menu switch left pending the time to show itself.
TEST_F(SoldierRun, AStartRightAfterInitKeepsTheRunAnimator) {
    player().InitPlayer();
    stage.game().Step(1);
    player().OnStartGame();
    ASSERT_TRUE(stage.game().StepUntil([&] { return player().isActive; }, 100));
    stage.game().Step(20);
    EXPECT_EQ(stage.controllerPath(), "animators/soldier.json");
    EXPECT_EQ(player().state, PlayerState::Running);
}

struct VolumeCase {
    const char* tag;
    bool running;
    bool jumps;
    bool slides;
};

class SoldierVolume : public SoldierRun, public testing::WithParamInterface<VolumeCase> {};

TEST_P(SoldierVolume, JumpsAndSlidesOnlyWhileRunning) {
    stage.StartRun();
    if (!GetParam().running) player().SetToGun();
    const float z = player().transform()->position().z;
    // The box is 0.5 deep, so a centre 0.2 ahead puts its near face 0.05 behind his position. He
    // touches it even if he does not move, and the rows that are not running test his state, not a
    // volume he failed to reach.
    stage.AddVolume(z + 0.2f, GetParam().tag);
    // Noted on each frame, because a jump or slide may be over again before the 30 frames are.
    bool jumped = false;
    bool slid = false;
    for (int frame = 0; frame < 30; ++frame) {
        stage.game().Step(1);
        jumped = jumped || player().locomotion()->isJumping();
        slid = slid || player().locomotion()->isSliding();
    }
    EXPECT_EQ(jumped, GetParam().jumps);
    EXPECT_EQ(slid, GetParam().slides);
}

INSTANTIATE_TEST_SUITE_P(Tags, SoldierVolume,
                         testing::Values(VolumeCase{"JumpObstacle", true, true, false},
                                         VolumeCase{"SlideObstacle", true, false, true},
                                         VolumeCase{"JumpObstacle", false, false, false},
                                         VolumeCase{"SlideObstacle", false, false, false},
                                         VolumeCase{"Untagged", true, false, false}));

TEST_F(SoldierRun, DisableRunnerStopsHimInTheMenu) {
    stage.StartRun();
    player().DisableRunner();
    EXPECT_FALSE(player().isActive);
    EXPECT_EQ(player().state, PlayerState::MenuIdle);
    // He gets ten frames to come to rest before the position is taken for comparison.
    stage.game().Step(10);
    const float z = player().transform()->position().z;
    stage.game().Step(20);
    EXPECT_NEAR(player().transform()->position().z, z, 0.01f);
    EXPECT_EQ(stage.controllerPath(), "animators/soldier_menu.json");
}

}  // namespace
}  // namespace brakmoor

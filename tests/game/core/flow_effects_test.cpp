// The shipped game's flow effects: a barrel blown up on the track shows the blast where
// it stood (the won level's celebration is seen in whole_level_test.cpp).

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "game/core/game_play_manager.h"
#include "game/player/player.h"
#include "game/player/player_state.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "game/track/opponents/tnt_obstacle.h"
#include "tests/support/whole_game.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <vector>

namespace brakmoor {
namespace {

constexpr int kSecond = 45;

TNTObstacle* LiveBarrel() {
    std::vector<TNTObstacle*> barrels;
    FindObjectsOfType(barrels);
    for (TNTObstacle* barrel : barrels)
        if (barrel->isActive && !barrel->isKilled) return barrel;
    return nullptr;
}

TEST(FlowEffects, ABarrelBlownUpOnTheTrackShowsTheBlastWhereItStood) {
    TempData store;
    WholeGame game(store.root() + "/prefs.db");
    ASSERT_TRUE(game.ReachMenu());
    GamePlayManager& flow = game.flow();
    ASSERT_NE(flow.explodeParticle.Get(), nullptr) << "the start-up scene sets the blast";
    ASSERT_NE(flow.levelWinParticle.Get(), nullptr) << "the start-up scene sets the celebration";
    ASSERT_TRUE(game.TapUi(WholeGame::kStart));
    ASSERT_TRUE(game.game().StepUntil([&] { return game.soldier()->state != PlayerState::MenuIdle; }, 5 * kSecond));

    // The shipped track lays barrels; blow the first one that stands.
    TNTObstacle* barrel = nullptr;
    ASSERT_TRUE(game.game().StepUntil([&] { return (barrel = LiveBarrel()) != nullptr; }, 60 * kSecond));
    const Vector3 at = barrel->GetPos();
    EXPECT_EQ(flow.explodeParticle->particleCount(), 0);
    barrel->GetManHitArea()->OnHit(barrel->hitPoints, false);
    game.game().Step(1);
    EXPECT_GT(flow.explodeParticle->particleCount(), 0);
    EXPECT_LT(Math::Distance(flow.explodeParticle->transform()->position(), at), 1e-3f);
    ASSERT_TRUE(game.game().StepUntil([&] { return flow.explodeParticle->particleCount() == 0; }, 3 * kSecond))
        << "the blast is short";

}

}  // namespace
}  // namespace brakmoor

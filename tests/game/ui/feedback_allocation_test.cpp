// The feedback of play takes nothing from the heap once each piece has shown once: the
// soldier's red loss number (from the hit-number pool), the red edge, the coins flying
// to the counter (eight icons made with the scene, the oldest flight reused past them),
// and the defeat banner with or without its boss line.

#include "engine/core/transform.h"
#include "game/core/game_play_manager.h"
#include "game/player/player.h"
#include "game/player/bullet_hit_win_ui.h"
#include "game/ui/coin_flight.h"
#include "game/ui/defeat_banner.h"
#include "game/ui/hit_feedback.h"
#include "tests/support/menu_start.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

TEST(FeedbackAllocations, HitsOnTheSoldierAndFlyingCoinsAllocateNothing) {
    TempData data;
    MenuStart start(data.root() + "/prefs.db");
    ASSERT_TRUE(start.ReachLevelReady());
    GamePlayManager* flow = GamePlayManager::Instance();
    HitFeedback* feedback = HitFeedback::Instance();
    CoinFlight* flight = CoinFlight::Instance();
    ASSERT_TRUE(feedback && flight);
    const Vector3 at = flow->GetPlayer()->transform()->position();
    auto play = [&] {
        for (int i = 0; i < 12; ++i) {
            feedback->OnSoldierHit(1234 + i);
            BulletHitWinUI::ShowDamage("1.2K", at);
            flight->Fly(at + Vector3(0, 0.5f, static_cast<float>(i)));
            start.game().Step(3);
        }
        start.game().Step(30);
    };
    play();  // every piece once
    AllocationCount count;
    play();
    EXPECT_EQ(count.Stop(), 0);
}

TEST(FeedbackAllocations, TheDefeatBannerAllocatesNothingOnceShown) {
    TempData data;
    MenuStart start(data.root() + "/prefs.db");
    ASSERT_TRUE(start.ReachMenu());
    DefeatBanner* banner = DefeatBanner::Instance();
    ASSERT_NE(banner, nullptr);
    auto play = [&] {
        for (const float share : {0.42f, DefeatBanner::kNoBoss, 0.07f}) {
            banner->Show(share);
            start.game().Step(3);
        }
    };
    play();  // every line once
    AllocationCount count;
    play();
    EXPECT_EQ(count.Stop(), 0);
}

}  // namespace
}  // namespace brakmoor

// The bot plays the shipped game through its touches alone: it buys round-robin in the
// menu, one tap at a time, starts, holds on the nearest opponent ahead and follows it,
// and closes the level-over popup.

#include "app/bot/autoplay_bot.h"
#include "engine/input/input_system.h"
#include "engine/platform/app.h"
#include "game/autoplay_view/play_view.h"
#include "game/autoplay_view/play_view_publisher.h"
#include "game/core/game_play_manager.h"
#include "game/player/helicopter_controller.h"
#include "game/player/player.h"
#include "game/services/cross_promotion.h"
#include "game/ui/comfort_settings.h"
#include "game/ui/game_play_screen.h"
#include "tests/support/menu_start.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace brakmoor {
namespace {

class AutoplayBotTest : public testing::Test {
protected:
    // Brings the game to its menu with the given balance; a negative number leaves the store
    // untouched. The assertions here only leave this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Reach(int64_t coins) {
        if (coins >= 0) {
            // A store of this version, or the first load would wipe it.
            start.store().SetString(start.Key(".appVersion"), App::Global().version());
            start.store().SetString(start.Key(".PlayerCredit"), std::to_string(coins));
            // The store has to be written before the preloader runs, or the game would load
            // without these coins.
            ASSERT_TRUE(start.store().Save());
        }
        ASSERT_TRUE(start.RunPreloader());
        ASSERT_TRUE(start.ReachMenu());
    }
    // One frame as the executable runs it: the frame, the view, the bot's touches.
    void Frame() {
        // The order matters: the bot sees the state this step produced, and its touches are played
        // by the next step.
        start.game().Step();
        publisher.Publish(view);
        bot.Step(view);
    }
    // A copy, so that the levels of one frame can be held against the view after the next publish.
    std::vector<int32_t> Levels() const {
        return {view.upgradeLevels.begin(), view.upgradeLevels.end()};
    }

    TempData folder;
    // Built from the folder's path, so it has to stay declared after it.
    MenuStart start{folder.root() + "/prefs.db"};
    PlayViewPublisher publisher;
    PlayView view;
    AutoplayBot bot{1};
};

TEST_F(AutoplayBotTest, BuysRoundRobinOneTapAtATime) {
    ASSERT_NO_FATAL_FAILURE(Reach(1000000));
    std::vector<int> bought;
    // Published once before the loop, so the first frame is compared with the real starting
    // levels.
    publisher.Publish(view);
    std::vector<int32_t> before = Levels();
    for (int frame = 0; frame < 600 && bought.size() < 9; ++frame) {
        Frame();
        const std::vector<int32_t> now = Levels();
        int raised = 0;
        for (size_t track = 0; track < now.size(); ++track) {
            if (now[track] > before[track]) {
                // Added up over all tracks, so one level on each of two tracks in a frame fails as
                // well.
                raised += now[track] - before[track];
                bought.push_back(static_cast<int>(track));
            }
        }
        EXPECT_LE(raised, 1) << "one tap buys one level, frame " << frame;
        before = now;
    }
    ASSERT_EQ(bought.size(), 9u);
    // Only the order is fixed, not the first track: after 3 comes (3 + 1) % 4 = 0. Nine purchases
    // on four tracks go round twice and begin a third time.
    for (size_t i = 1; i < bought.size(); ++i) EXPECT_EQ(bought[i], (bought[i - 1] + 1) % 4) << "purchase " << i;
    EXPECT_TRUE(view.menuUp) << "still buying, not started";
}

TEST_F(AutoplayBotTest, SpendsWhatItCanThenStartsAndHoldsOnTheNearestOpponentAhead) {
    ASSERT_NO_FATAL_FAILURE(Reach(-1));  // a fresh store's 200 coins
    Player* soldier = GamePlayManager::Instance()->GetPlayer();
    ASSERT_NE(soldier, nullptr);
    PlayView lastMenu;
    for (int frame = 0; frame < 900 && soldier->state == PlayerState::MenuIdle; ++frame) {
        // Kept before the frame runs, because the view may no longer show the menu once the run
        // has begun.
        if (view.menuUp) lastMenu = view;
        Frame();
    }
    ASSERT_NE(soldier->state, PlayerState::MenuIdle) << "the bot never started";
    EXPECT_LT(view.balance, 200);
    for (const char* name : AutoplayBot::kUpgradeButtons) {
        EXPECT_EQ(lastMenu.FindButton(name), nullptr) << name << " was still affordable at the start";
    }

    // StepUntil advances the game itself, so the condition does only the publishing and the bot's
    // step; calling Frame here would step twice.
    ASSERT_TRUE(start.game().StepUntil(
        [&] {
            publisher.Publish(view);
            bot.Step(view);
            return bot.holding();
        },
        600));
    int followed = 0;
    for (int frame = 0; frame < 200 && bot.holding(); ++frame) {
        // Where this frame's view says the nearest reachable opponent ahead is ...
        std::optional<PlayView::ScreenPoint> nearest;
        float best = 0;
        for (int i = 0; i < view.opponentCount; ++i) {
            const PlayView::Target& target = view.opponents[static_cast<size_t>(i)];
            // Targets that are off screen, covered by the interface or behind the player cannot be
            // held on; one exactly level, at 0, still counts.
            if (!target.onScreen || target.underUi || target.ahead < 0) continue;
            if (!nearest || target.distance < best) {
                nearest = target.point;
                best = target.distance;
            }
        }
        // The target was noted first because this call overwrites the view. The touch the bot made
        // from the old view is played in this step.
        Frame();
        if (!nearest || !bot.holding()) continue;
        // ... is where the finger is in the next.
        const auto touches = InputSystem::Instance().touches();
        ASSERT_EQ(touches.size(), 1u);
        // Just over half a pixel is allowed, which covers a point rounded to whole pixels: 100.5
        // to 101 is off by 0.5.
        EXPECT_NEAR(touches[0].position.x, nearest->x, 0.51f) << "frame " << frame;
        EXPECT_NEAR(touches[0].position.y, nearest->y, 0.51f) << "frame " << frame;
        ++followed;
    }
    // Frames without a target are skipped above, so this keeps the test from passing on hardly any
    // comparisons.
    EXPECT_GT(followed, 20);
}

// With the aim assist on the bot only taps buttons: in the run no finger is down, and the
// helicopter fires all the same.
TEST_F(AutoplayBotTest, WithTheAimAssistItStartsButNeverHoldsAndTheGunStillFires) {
    ASSERT_NO_FATAL_FAILURE(Reach(0));
    ComfortSettings::Instance()->Set(ComfortSettings::Option::AimAssist, 1);
    AutoplayBot assisted(1, true);
    Player* soldier = GamePlayManager::Instance()->GetPlayer();
    const HelicopterGun* gun = nullptr;
    for (int frame = 0; frame < 900; ++frame) {
        start.game().Step();
        publisher.Publish(view);
        assisted.Step(view);
        EXPECT_FALSE(assisted.holding()) << "frame " << frame;
        if (soldier->state != PlayerState::MenuIdle) {
            EXPECT_EQ(InputSystem::Instance().touches().size(), 0u) << "frame " << frame;
        }
        gun = HelicopterController::Instance()->currentGun();
        if (gun && gun->shotsFired() > 0) break;
    }
    ASSERT_NE(gun, nullptr);
    EXPECT_GT(gun->shotsFired(), 0) << "the assist fired";
}

TEST_F(AutoplayBotTest, TapsCloseOnTheLevelOverPopup) {
    ASSERT_NO_FATAL_FAILURE(Reach(0));
    GamePlayScreen* screen = GamePlayScreen::Instance();
    ASSERT_TRUE(start.TapUi("GamePlay/Content/StartGroup/Start"));
    Player* soldier = GamePlayManager::Instance()->GetPlayer();
    ASSERT_TRUE(start.game().StepUntil([&] { return soldier->state != PlayerState::MenuIdle; }, 200));
    // The popup is raised directly, so the test does not depend on the bot winning a level.
    screen->OnLevelOver(2, "+100");
    bool closed = false;
    for (int frame = 0; frame < 120 && !closed; ++frame) {
        // Nothing but the bot touches the screen from here on, so the popup has to close through
        // its taps within 120 frames.
        Frame();
        closed = !screen->levelOverPopup->activeSelf();
    }
    EXPECT_TRUE(closed) << "the popup is still up";
}

// The promotion panel takes every touch; the bot closes it as a player would.
TEST_F(AutoplayBotTest, ClosesThePromotionPanel) {
    ASSERT_NO_FATAL_FAILURE(Reach(0));
    CrossPromotion* promo = CrossPromotion::instance();
    ASSERT_NE(promo, nullptr);
    promo->ShowCrossPromo();
    bool closed = false;
    for (int frame = 0; frame < 120 && !closed; ++frame) {
        Frame();
        closed = !promo->isShown();
    }
    EXPECT_TRUE(closed) << "the panel is still up";
}

}  // namespace
}  // namespace brakmoor

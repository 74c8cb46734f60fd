// The promotion panel in the shipped game covers the whole screen and takes every touch,
// so it shows only at the menu: one that comes during the preloader or a run waits for
// the next menu, and a run goes on under nothing.

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/data/prefab_library.h"
#include "game/core/game_play_manager.h"
#include "game/player/player.h"
#include "game/services/cross_promotion.h"
#include "game/ui/game_play_screen.h"
#include "tests/game/services/platform_loop.h"
#include "tests/game/services/promo_server.h"
#include "tests/support/menu_start.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace brakmoor {
namespace {

// Steps frames until the promotion has been answered; false if it never was.
bool Settle(GameHarness& game, const CrossPromotion& promo) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!promo.isSettled()) {
        if (std::chrono::steady_clock::now() > guard) return false;
        game.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the server answers meanwhile
    }
    return true;
}

class PromotionAtMenu : public testing::Test {
protected:
    void TearDown() override { CrossPromotion::serviceUrlOverride.clear(); }

    PromoServer server;
    TempData folder;
};

TEST_F(PromotionAtMenu, OneComingDuringThePreloaderShowsWhenTheMenuIsUp) {
    CrossPromotion::serviceUrlOverride = server.Base("good");
    MenuStart start(folder.root() + "/prefs.db");
    PlatformLoop loop(start.game());
    CrossPromotion* promo = CrossPromotion::instance();
    ASSERT_NE(promo, nullptr);
    ASSERT_TRUE(Settle(start.game(), *promo));
    ASSERT_FALSE(GamePlayScreen::Instance()->IsAtMenu()) << "the preloader is still up";
    start.game().Step(5);
    EXPECT_FALSE(promo->isShown());
    EXPECT_TRUE(promo->isWaiting());
    ASSERT_TRUE(start.RunPreloader());
    EXPECT_TRUE(start.game().StepUntil([&] { return promo->isShown(); }, 45 * 10));
    EXPECT_TRUE(GamePlayScreen::Instance()->IsAtMenu());
    EXPECT_FALSE(promo->isWaiting());
}

TEST_F(PromotionAtMenu, OneComingDuringARunWaitsForTheNextMenu) {
    MenuStart start(folder.root() + "/prefs.db");
    PlatformLoop loop(start.game());
    ASSERT_TRUE(start.ReachMenu());
    ASSERT_TRUE(start.TapUi("GamePlay/Content/StartGroup/Start"));
    Player* soldier = GamePlayManager::Instance()->GetPlayer();
    ASSERT_TRUE(start.game().StepUntil([&] { return soldier->state != PlayerState::MenuIdle; }, 200));

    // A panel whose picture arrives now, mid-run.
    std::vector<std::string> errors;
    const GameObject* original = start.game().engine().scenes().prefabs().Get("services/cross_promotion", errors);
    ASSERT_NE(original, nullptr);
    CrossPromotion* promo = Instantiate(*original)->GetComponent<CrossPromotion>();
    promo->serviceUrl = server.Base("good");
    ASSERT_TRUE(Settle(start.game(), *promo));
    start.game().Step(45);
    EXPECT_FALSE(promo->isShown()) << "covers a run";
    EXPECT_TRUE(promo->isWaiting());
    EXPECT_NE(soldier->state, PlayerState::MenuIdle);

    // Down, the fade, and the menu again.
    soldier->ApplyDamage(soldier->hitPoints * 2);
    EXPECT_TRUE(start.game().StepUntil([&] { return promo->isShown(); }, 45 * 12));
    EXPECT_TRUE(GamePlayScreen::Instance()->IsAtMenu());
}

}  // namespace
}  // namespace brakmoor

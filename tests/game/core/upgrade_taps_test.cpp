// Upgrades bought by tapping the menu's four buttons in the shipped game: each tap saves
// the level, takes the price through the coin balance, prices the next level, re-tests
// every button, and changes what the upgrade is for: the soldier's hit points, gun or
// sword (damage and model), or the worth of every coin.

#include "engine/platform/app.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/number_handler.h"
#include "game/progress/upgrade_cost.h"
#include "game/ui/game_play_screen.h"
#include "tests/support/whole_game.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace brakmoor {
namespace {

struct UpgradeTap {
    const char* name;
    int track;
    int32_t level;  // saved before the start
    int64_t balance;
    int64_t price;
    int64_t nextPrice;  // 0: the track is at its maximum now
};

void PrintTo(const UpgradeTap& c, std::ostream* out) { *out << c.name; }

class UpgradeTaps : public testing::TestWithParam<UpgradeTap> {
protected:
    void SetUp() override {
        const UpgradeTap& c = GetParam();
        game = std::make_unique<WholeGame>(folder.root() + "/prefs.db");
        Prefs& store = game->store();
        store.SetString(game->Key(".appVersion"), App::Global().version());
        store.SetInt("isFirstTime", 0);
        store.SetString(game->Key(".PlayerCredit"), std::to_string(c.balance));
        store.SetInt(game->Key(".upgrade" + std::to_string(c.track)), c.level);
        ASSERT_TRUE(game->ReachMenu());
        ASSERT_NE(game->soldier(), nullptr);
    }

    Button* ButtonOf(int track) const {
        Button* buttons[] = {game->screen().incUpgrade1.Get(), game->screen().incUpgrade2.Get(),
                             game->screen().incUpgrade3.Get(), game->screen().incUpgrade4.Get()};
        return buttons[track - 1];
    }
    std::string PriceText(int track) const { return ButtonOf(track)->GetComponentInChildren<Text>(true)->text(); }

    TempData folder;
    std::unique_ptr<WholeGame> game;
};

TEST_P(UpgradeTaps, ATapBuysSavesAndApplies) {
    const UpgradeTap& c = GetParam();
    GamePlayManager& flow = game->flow();
    UpgradeCost& upgrades = *flow.GetUpgrade();
    ASSERT_EQ(upgrades.nextUpgradeCost(c.track), c.price);
    ASSERT_TRUE(ButtonOf(c.track)->enabled()) << "the balance exceeds the price";
    std::map<int32_t, int64_t> coinsBefore = flow.goldValues;

    ASSERT_TRUE(game->TapUi(WholeGame::UpgradeButton(c.track)));

    const int32_t level = c.level + 1;
    const int64_t left = c.balance - c.price;
    EXPECT_EQ(upgrades.currUpgrade(c.track), level);
    EXPECT_EQ(game->store().GetInt(game->Key(".upgrade" + std::to_string(c.track)), 0), level);
    EXPECT_EQ(LocalDataManager::PlayerCredit(), left);
    EXPECT_EQ(game->store().GetString(game->Key(".PlayerCredit"), ""), std::to_string(left));
    EXPECT_EQ(game->screen().coinsText(), NumberHandler::GetString(left));
    EXPECT_EQ(upgrades.nextUpgradeCost(c.track), c.nextPrice);
    EXPECT_EQ(PriceText(c.track), c.nextPrice == 0 ? "MAX" : NumberHandler::GetString(c.nextPrice));

    // A spending re-tests all four buttons against the balance left.
    for (int track = 1; track <= 4; ++track) {
        const int64_t price = upgrades.nextUpgradeCost(track);
        const bool usable = price != 0 && price < left;
        EXPECT_EQ(ButtonOf(track)->enabled(), usable) << "button " << track;
        const float alpha = ButtonOf(track)->targetGraphic()->color().a;
        EXPECT_FLOAT_EQ(alpha, usable ? 1.0f : 0.5f) << "button " << track;
    }

    const Player& soldier = *game->soldier();
    switch (c.track) {
        case 1:
            EXPECT_EQ(soldier.maxHP, GamePlayManager::ValueForUpgradeLevel(GlobalClass::baseHealth, level));
            EXPECT_EQ(soldier.hitPoints, soldier.maxHP);
            break;
        case 2:
            EXPECT_EQ(soldier.gunDamageValue(), GamePlayManager::ValueForUpgradeLevel(GlobalClass::baseGunDmg, level));
            EXPECT_EQ(soldier.gunId(), Player::ModelForLevel(level));
            break;
        case 3:
            EXPECT_EQ(soldier.meleeDamageValue(), GamePlayManager::ValueForUpgradeLevel(GlobalClass::baseSwdDmg, level));
            EXPECT_EQ(soldier.swordId(), Player::ModelForLevel(level));
            break;
        default:
            ASSERT_EQ(flow.goldValues.size(), 3u) << "one entry per coin template";
            for (const auto& [base, worth] : flow.goldValues) {
                EXPECT_EQ(coinsBefore[base], GamePlayManager::GoldValueAtUpgrade(base, c.level)) << base;
                EXPECT_EQ(worth, GamePlayManager::GoldValueAtUpgrade(base, level)) << base;
            }
            break;
    }
    if (c.nextPrice == 0) {
        // At its maximum it stays greyed whatever the balance becomes.
        flow.SetCredit(c.price * 10);
        EXPECT_FALSE(ButtonOf(c.track)->enabled());
        ASSERT_TRUE(game->TapUi(WholeGame::UpgradeButton(c.track)));
        EXPECT_EQ(upgrades.currUpgrade(c.track), level);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, UpgradeTaps,
    testing::Values(UpgradeTap{"HealthFirstLevel", 1, 1, 101, 100, 200},
                    // Level 10 brings the second gun model and the squared price.
                    UpgradeTap{"GunToItsSecondModel", 2, 9, 20000, 675, 7500},
                    // The last sword level: the fourth model, nothing more to buy.
                    UpgradeTap{"SwordToItsMaximum", 3, 79, 3000000000, 1947504050, 0},
                    UpgradeTap{"CoinValue", 4, 1, 1000, 50, 100}));

}  // namespace
}  // namespace brakmoor

// The gameplay screen through taps on the shipped start-up scene: the open delay,
// Start, the upgrade buttons' prices and affordability, the level-over popup, the
// labels, and the way to the other screens.

#include "engine/core/game_object.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/progress/number_handler.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/upgrade_cost.h"
#include "game/services/audio_manager.h"
#include "game/ui/cross_promotion_screen.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/settings_screen.h"
#include "game/ui/world_selection_screen.h"
#include "tests/support/menu_start.h"
#include "tests/support/input_driver.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Taps through the gameplay screen of a running game and checks what the screen shows along with
// what the game flow and the saved balance hold. The fixture starts from fresh data and stops at
// the menu with the level ready; the tests then set the balance or the upgrade state, refresh the
// screen, and tap or press at points found by UI path. Frames are stepped after a scripted press
// or release so that it reaches the screen before its effect is read. Upgrade prices are asked
// from the flow rather than written here as numbers.
constexpr const char* kStart = "GamePlay/Content/StartGroup/Start";
constexpr const char* kUpgrade1 = "GamePlay/Content/StartGroup/Card1/Upgrade1";

class GamePlay : public testing::Test {
protected:
    void SetUp() override {
        start = std::make_unique<MenuStart>(data.root() + "/prefs.db");
        ASSERT_TRUE(start->ReachLevelReady());
        screen = GamePlayScreen::Instance();
        flow = GamePlayManager::Instance();
    }
    bool Shown(const Ref<GameObject>& object) const { return object && object->activeInHierarchy(); }
    void SetCredit(int64_t credit) {
        LocalDataManager::SetPlayerCredit(credit);
        screen->RefreshUpgradesData();
    }
    int64_t Price(int track) const { return flow->GetUpgrade()->nextUpgradeCost(track); }
    // Compares which clip the source holds, so it tells the chosen track and not whether it is
    // sounding; with no audio manager or source it is false.
    bool GameplayMusic() const {
        AudioManager* audio = AudioManager::Instance();
        return audio && audio->BgSource && audio->BgSource->clip.get() == audio->gameplayBg.get();
    }

    TempData data;
    std::unique_ptr<MenuStart> start;
    GamePlayScreen* screen = nullptr;
    GamePlayManager* flow = nullptr;
};

TEST_F(GamePlay, ATapWhileTheScreenOpensIsIgnoredAndStartWorksAfter) {
    // Closing and opening the screen starts its opening delay afresh, so the next tap lands inside
    // it. TapUi still returns true there, so the log line and the unchanged start group are what
    // show that the tap was ignored.
    screen->ExitScreen();
    screen->InitScreen();
    ASSERT_TRUE(start->TapUi(kStart));
    EXPECT_TRUE(start->game().log().Contains("Start is not in active screen"));
    EXPECT_TRUE(Shown(screen->startObjects));
    EXPECT_FALSE(GameplayMusic());

    ASSERT_TRUE(start->WaitForInput(*screen));
    ASSERT_TRUE(start->TapUi(kStart));
    EXPECT_FALSE(Shown(screen->startObjects));
    EXPECT_TRUE(Shown(screen->tutorialGO));
    EXPECT_TRUE(GameplayMusic()) << "Start reached the game flow";
}

TEST_F(GamePlay, TheTutorialHidesTenSecondsAfterStart) {
    ASSERT_TRUE(start->TapUi(kStart));
    // 9.8 * 45 is 441 frames, just short of ten seconds; the 15 below bring it to 456, about 10.1
    // seconds.
    start->game().Step(static_cast<int>(9.8 * 45));
    EXPECT_TRUE(Shown(screen->tutorialGO));
    start->game().Step(15);
    EXPECT_FALSE(Shown(screen->tutorialGO));
}

TEST_F(GamePlay, AnUpgradeAtItsPriceIsGreyedTakesThePressAndBuysNothing) {
    const int64_t price = Price(1);
    ASSERT_GT(price, 0);
    SetCredit(price);  // the balance must exceed the price
    Button* button = screen->incUpgrade1.Get();
    EXPECT_FALSE(button->enabled());
    const Color greyed = button->targetGraphic()->color();
    EXPECT_FLOAT_EQ(greyed.a, 0.5f);
    EXPECT_LT(greyed.r, 0.5f) << "the button keeps its own colour, half transparent";

    ScriptedInput input;
    // Pressed and released by hand rather than tapped, to look at the state while the finger is
    // still down.
    input.Press(0, start->PointIn(kUpgrade1));
    start->game().Step(2);
    EXPECT_TRUE(EventSystem::IsPointerTaken(0)) << "the greyed button still takes the press";
    EXPECT_FALSE(screen->isButtonTouchDown);
    input.Release(0);
    start->game().Step();
    EXPECT_EQ(flow->GetUpgrade()->currUpgrade(1), 1);
    EXPECT_EQ(LocalDataManager::PlayerCredit(), price);
}

TEST_F(GamePlay, AnAffordableUpgradeBuysAndShowsTheNextPrice) {
    const int64_t price = Price(1);
    // One coin above the price is the least that buys, and it leaves a balance of 1.
    SetCredit(price + 1);
    Button* button = screen->incUpgrade1.Get();
    ASSERT_TRUE(button->enabled());
    EXPECT_FLOAT_EQ(button->targetGraphic()->color().a, 1.0f);

    ScriptedInput input;
    input.Press(0, start->PointIn(kUpgrade1));
    start->game().Step(3);
    EXPECT_TRUE(screen->isButtonTouchDown) << "the helicopter holds fire while a button is held";
    input.Release(0);
    start->game().Step();
    EXPECT_FALSE(screen->isButtonTouchDown);

    EXPECT_EQ(flow->GetUpgrade()->currUpgrade(1), 2);
    EXPECT_EQ(LocalDataManager::PlayerCredit(), 1);
    EXPECT_EQ(screen->coinsText(), "1");
    // Price is asked after the purchase, so this is the cost of going from level 2 to level 3.
    EXPECT_EQ(button->GetComponentInChildren<Text>()->text(), NumberHandler::GetString(Price(1)));
    EXPECT_FALSE(button->enabled()) << "one coin left buys nothing more";
    EXPECT_FLOAT_EQ(screen->upgrade1FillImage->fillAmount(), 0.2f);
    EXPECT_EQ(screen->upgrade1LevelText->text(),
              NumberHandler::GetString(GamePlayManager::ValueForUpgradeLevel(GlobalClass::baseHealth, 2)));
}

TEST_F(GamePlay, TheLevelOverPopupPaysOnceWhateverTheTaps) {
    ASSERT_TRUE(start->TapUi(kStart));
    const int64_t before = LocalDataManager::PlayerCredit();
    start->data().SetLevel(1);  // the first level is won
    flow->ShowLevelOverPopup();
    ASSERT_TRUE(Shown(screen->levelOverPopup));
    EXPECT_EQ(screen->levelOverLevelTxt->text(), "LEVEL 1") << "the popup names the level just won";
    const int64_t reward = flow->levelWinCoins;
    ASSERT_GT(reward, 0);
    // The point is taken while the popup is up and used twice: the second tap lands where the
    // button was and must not pay again.
    const Vector2 close = start->PointIn("GamePlay/Content/LevelOver/Box/Close");
    Tap(start->game(), close);
    Tap(start->game(), close);
    EXPECT_FALSE(Shown(screen->levelOverPopup));
    EXPECT_EQ(LocalDataManager::PlayerCredit(), before + reward);
}

TEST_F(GamePlay, LabelsReadAsTheGameShowsThem) {
    EXPECT_EQ(screen->levelText->text(), "LEVEL : 1");
    screen->SetDistance(42);
    EXPECT_EQ(screen->distCoveredTxt->text(), "42 M");
    screen->SetPlayerHealth("1.5K", 0.25);
    EXPECT_EQ(screen->playerHeathText->text(), "1.5K");
    EXPECT_FLOAT_EQ(screen->playerHealthSlider->fillAmount(), 0.25f);
    screen->SetDestinationSlider(0.5f);
    // The icon travels 205 units for a full bar: 0.5 * 205 = 102.5, and 1.2 * 205 = 246 below, as
    // neither the icon nor the fill is held at 1.
    EXPECT_EQ(screen->runnerIcon->anchoredPosition(), Vector2(102.5f, -18.0f));
    screen->SetDestinationSlider(1.2f);
    EXPECT_FLOAT_EQ(screen->runnerIcon->anchoredPosition().x, 246.0f) << "past the end of the bar";
    EXPECT_FLOAT_EQ(screen->destinaionSlider->fillAmount(), 1.2f);
    EXPECT_EQ(screen->upgrade4LevelText->text(), "+0%");
}

// From a few coins to the widest short texts, the balance keeps clear of its coin icon and
// inside the rounded end of its pill (gaps in canvas units).
TEST_F(GamePlay, TheBalanceClearsItsCoinIconAndStaysInItsPill) {
    constexpr const char* kPill = "GamePlay/Content/Hud/CoinsPill";
    GameObject* shown = start->Ui(std::string(kPill) + "/Amount");
    Text* amount = shown ? shown->GetComponent<Text>() : nullptr;
    ASSERT_NE(amount, nullptr);
    const RectTransform& box = *amount->GetComponent<RectTransform>();
    const Rect icon = start->ScreenRect(std::string(kPill) + "/Coin");
    const Rect pill = start->ScreenRect(kPill);
    for (const char* text : {"0", "260", "1.261K", "99.99K", "888.8M", "88.88Qa"}) {
        screen->SetCoins(text);
        const Rect area = start->ScreenRect(box);
        // The gaps are asked for in canvas units but the rectangles are in window points: a box
        // 200 units wide drawn 100 points wide gives 0.5, and dividing a gap in points by it turns
        // it back into canvas units.
        const float unit = area.width / box.rect().width;  // window points per canvas unit
        const float width = amount->layout().size().x * unit;
        // Where the drawn text begins: at the box's edge when aligned left, else taken as centred.
        // A 50-point text in an 80-point box at x 100 begins at 115.
        const float left = amount->alignment() == TextAnchor::MiddleLeft ? area.x : area.x + (area.width - width) / 2;
        EXPECT_GE((left - icon.xMax()) / unit, 12.0f) << text;
        EXPECT_GE((pill.xMax() - (left + width)) / unit, 16.0f) << text;
        // Keeps the gaps from being won by shrinking the text too far.
        EXPECT_GE(amount->layout().usedFontSize(), 28.0f) << text;
    }
}

TEST(GamePlayScreenText, CoinValueBonusIsExactAndFillsRestartEveryTenLevels) {
    // The bonus is 20% for a level past the first: level 4 gives 3 * 20 = 60 and level 81 gives 80
    // * 20 = 1600.
    const std::pair<int, const char*> bonus[] = {{1, "+0%"}, {3, "+40%"}, {4, "+60%"}, {81, "+1600%"}};
    for (const auto& [level, text] : bonus) EXPECT_EQ(GamePlayScreen::CoinValueText(level), text) << level;
    // The fill is the level's last digit in tenths: 9 gives 0.9, 10 starts again at 0 and 21 gives
    // 0.1.
    EXPECT_FLOAT_EQ(GamePlayScreen::GetPointForUpgradeLevel(9), 0.9f);
    EXPECT_FLOAT_EQ(GamePlayScreen::GetPointForUpgradeLevel(10), 0.0f);
    EXPECT_FLOAT_EQ(GamePlayScreen::GetPointForUpgradeLevel(21), 0.1f);
}

TEST_F(GamePlay, AnUpgradeAtItsMaximumShowsMax) {
    // A reference to the live track, so the writes reach the game and the refresh in SetCredit
    // shows them. With a next cost of 0 a plain comparison would call it affordable, and level 19
    // would fill 0.9 of the bar; at the maximum the button is off and the bar full instead.
    UpgradeCost::Track& track = flow->GetUpgrade()->track(2);
    track.currUpgrade = 19;
    track.nextUpgradeCost = 0;
    SetCredit(1000000);
    EXPECT_EQ(screen->incUpgrade2->GetComponentInChildren<Text>()->text(), "MAX");
    EXPECT_FALSE(screen->incUpgrade2->enabled());
    EXPECT_FLOAT_EQ(screen->upgrade2FillImage->fillAmount(), 1.0f);
}

TEST_F(GamePlay, TheMenuLeadsToWorldsAndSettingsAndBack) {
    ASSERT_TRUE(start->TapUi("GamePlay/Content/StartGroup/Worlds"));
    WorldSelectionScreen* worlds = WorldSelectionScreen::Instance();
    ASSERT_TRUE(worlds->isShown());
    EXPECT_EQ(worlds->source(), "Menu");
    // A screen that is still opening ignores input, so the back key waits for that; the screen
    // must then be closed before the next menu button can be tapped.
    ASSERT_TRUE(start->WaitForInput(*worlds));
    PressBack(start->game());
    start->game().Step(2);
    EXPECT_FALSE(worlds->isShown());
    EXPECT_TRUE(Shown(screen->startObjects));

    ASSERT_TRUE(start->TapUi("GamePlay/Content/StartGroup/Settings"));
    SettingsScreen* settings = SettingsScreen::Instance();
    ASSERT_TRUE(settings->isShown());
    ASSERT_TRUE(start->WaitForInput(*settings));
    ASSERT_TRUE(start->TapUi("Settings/Content/Box/Back"));
    EXPECT_FALSE(settings->isShown());
    EXPECT_TRUE(screen->isShown());

    ASSERT_TRUE(start->TapUi("GamePlay/Content/StartGroup/More"));
    CrossPromotionScreen* links = CrossPromotionScreen::instance();
    ASSERT_NE(links, nullptr);
    EXPECT_TRUE(links->isShown());
    ASSERT_TRUE(start->WaitForInput(*links));
    PressBack(start->game());
    start->game().Step(2);
    EXPECT_FALSE(links->isShown());
}

}  // namespace
}  // namespace brakmoor

// The game flow on worlds of the test's own: the world load and its two frame ends,
// the player made once per scene and placed by the live LevelManager, Start ignored
// while a world loads, the level won and saved before its popup, the reward paid once,
// the reset and its fade, and every coin change through SetCredit.

#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/platform/services/haptics.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/core/level_manager.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/upgrade_cost.h"
#include "tests/game/core/flow_world.h"
#include "tests/support/recording_haptics.h"

#include <gtest/gtest.h>

#include <vector>

namespace brakmoor {
namespace {

class GameFlowTest : public testing::Test {
protected:
    // The template is swapped before a test calls LoadData, so the player made for the loaded
    // world is the bare test object.
    void SetUp() override { world.UseTestPlayer(); }

    GamePlayManager& flow() { return world.flow(); }
    GameObject* player() { return flow().GetPlayerObject(); }
    SceneManager& scenes() { return world.game().engine().scenes(); }

    FlowWorld world;
};

TEST_F(GameFlowTest, TheSavedWorldLoadsAfterTwoFrameEnds) {
    world.Returning();
    // The saved id counts worlds from zero, so 1 means world_b. SetWorld in the tests below takes
    // the place in the scene list instead, where start-up is 0 and world_b is 2.
    world.store().SetInt(world.Key(".worldId"), 1);
    world.LoadData();
    // LoadData only starts the world load; the level is not ready when it returns.
    EXPECT_FALSE(flow().IsLevelReady());
    world.game().Step(2);  // two frame ends, then the load is asked for
    EXPECT_EQ(scenes().activeSceneName(), "startup");
    ASSERT_TRUE(world.StepUntilReady());
    EXPECT_EQ(scenes().activeSceneName(), "world_b");
    EXPECT_EQ(world.game().log().Count("OnSceneLoaded: world_b"), 1);
}

TEST_F(GameFlowTest, ThePlayerIsMadeOnceAndStandsAtTheLiveStartPoint) {
    world.LoadData();
    ASSERT_TRUE(world.StepUntilReady());
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->name(), "TestPlayer");
    EXPECT_LT(Math::Distance(player()->transform()->position(), FlowWorld::PlayerStart(0)), 1e-4f);
    // The quarter turn comes from the PlayerStart object in the generated scene, so the rotation
    // is taken over as well as the position.
    EXPECT_NEAR(player()->transform()->eulerAngles().y, 90.0f, 1e-3f);
    world.game().Step(5);
    // The prefix matches a load of any scene, so five further frames must not have caused another
    // one.
    EXPECT_EQ(world.game().log().Count("OnSceneLoaded: "), 1);

    // A world switch destroys the old player with its scene; the new one stands at the
    // start point of the new scene's LevelManager, not of the destroyed one.
    Ref<GameObject> first = player();
    flow().SetWorld(2);
    // The reference turns empty when its object is destroyed, which shows that the old player is
    // gone before the new one is looked up.
    ASSERT_TRUE(world.game().StepUntil([&] { return !first; }, 30));
    ASSERT_TRUE(world.StepUntilReady());
    ASSERT_NE(player(), nullptr);
    EXPECT_LT(Math::Distance(player()->transform()->position(), FlowWorld::PlayerStart(1)), 1e-4f);
    EXPECT_EQ(world.game().log().Count("OnSceneLoaded: world_b"), 1);
    std::vector<GameObject*> players;
    for (const auto& object : world.game().engine().world().objects()) {
        // The object list can hold empty slots, and inactive objects do not count as a second
        // player.
        if (object && object->name() == "TestPlayer" && object->activeInHierarchy()) players.push_back(object.get());
    }
    EXPECT_EQ(players.size(), 1u);
}

TEST_F(GameFlowTest, StartIsIgnoredWhileAWorldLoads) {
    world.LoadData();
    // Called with no frame stepped since LoadData, so the request falls inside the load and must
    // only leave a log line.
    flow().StartGameplay();
    EXPECT_TRUE(world.game().log().Contains("the level is still loading"));
    ASSERT_TRUE(world.StepUntilReady());
    flow().SetWorld(2);
    // Readiness drops within the SetWorld call itself, before any frame, which leaves no gap where
    // Start could act on the old level.
    EXPECT_FALSE(flow().IsLevelReady());  // the old level is about to go
    ASSERT_TRUE(world.StepUntilReady());
    EXPECT_EQ(scenes().activeSceneName(), "world_b");
}

TEST_F(GameFlowTest, AWorldThatCannotLoadLeavesTheLevelPlayable) {
    world.LoadData();
    ASSERT_TRUE(world.StepUntilReady());
    // The scene list has three entries, so 40 lies past its end. The failed load must leave both
    // the active scene and the readiness as they were.
    flow().SetWorld(40);
    world.game().Step(5);
    EXPECT_TRUE(flow().IsLevelReady());
    EXPECT_EQ(scenes().activeSceneName(), "world_a");
    EXPECT_TRUE(world.game().log().Contains("scene 40 did not load"));
}

TEST_F(GameFlowTest, WinningSavesTheLevelAndBossShareBeforeThePopup) {
    world.store().SetFloat(world.Key(".bossHealth"), 0.25f);
    world.LoadData();
    ASSERT_TRUE(world.StepUntilReady());
    flow().BeginBossFight();
    EXPECT_TRUE(GlobalClass::isBossFight);
    const int64_t before = LocalDataManager::PlayerCredit();

    flow().EndBossFight();
    // Checked before any frame is stepped: the level must be in memory and in the store by the
    // time EndBossFight returns.
    EXPECT_EQ(LocalDataManager::PlayerLevel(), 1);
    EXPECT_EQ(world.store().GetInt(world.Key(".PlayerLevel"), -1), 1);
    EXPECT_FLOAT_EQ(world.store().GetFloat(world.Key(".bossHealth"), 0), 1.0f);
    world.game().Step(2);
    // The level values are those of the next level, while the popup is still to come.
    EXPECT_EQ(flow().levelValues.bossEnemyHealth, GamePlayManager::ValueForLevel(300, 2));

    // The popup's reward is computed 1 s later and paid only on Close, once.
    EXPECT_TRUE(flow().IsInvoking("ShowLevelOverPopup"));
    // At 45 frames a second the delay is 45 frames. With the two stepped above this makes 44, so
    // the call is still pending; two more pass it.
    world.game().Step(42);
    EXPECT_TRUE(flow().IsInvoking("ShowLevelOverPopup"));
    world.game().Step(2);
    EXPECT_FALSE(flow().IsInvoking("ShowLevelOverPopup"));
    EXPECT_EQ(flow().levelWinCoins, 400);
    // The reward is known by now, but the balance must not move until the popup is closed.
    EXPECT_EQ(LocalDataManager::PlayerCredit(), before);
    // Winning does not end the boss-fight flag; closing the popup does.
    EXPECT_TRUE(GlobalClass::isBossFight);

    flow().OnClosePopUp();
    // The second Close stands for a repeated tap and must add nothing: the balance grows by 400,
    // not 800.
    flow().OnClosePopUp();
    EXPECT_FALSE(GlobalClass::isBossFight);
    EXPECT_EQ(LocalDataManager::PlayerCredit(), before + 400);
    EXPECT_EQ(world.store().GetString(world.Key(".PlayerCredit"), ""), std::to_string(before + 400));
}

TEST_F(GameFlowTest, QuittingBeforeCloseKeepsTheLevelAndLosesTheReward) {
    world.LoadData();
    ASSERT_TRUE(world.StepUntilReady());
    flow().EndBossFight();
    // Fifty frames outlast the one-second delay, so the popup's call has run, yet Close never
    // comes.
    world.game().Step(50);
    EXPECT_EQ(world.store().GetInt(world.Key(".PlayerLevel"), -1), 1);
    // The fallback equals the starting balance, so this holds whether the store has no credit
    // entry or an unchanged one.
    EXPECT_EQ(world.store().GetString(world.Key(".PlayerCredit"), "200"), "200");
}

TEST_F(GameFlowTest, ResetPutsThePlayerBackAndFadesOutTwoSecondsLater) {
    world.LoadData();
    ASSERT_TRUE(world.StepUntilReady());
    // Moved well away first, so that standing at the start point again can only be the reset's
    // work.
    player()->transform()->SetPosition(Vector3(0, 0, 80));
    flow().BeginBossFight();
    flow().EndGameplay();
    EXPECT_FALSE(GlobalClass::isBossFight);
    EXPECT_LT(Math::Distance(player()->transform()->position(), FlowWorld::PlayerStart(0)), 1e-4f);
    EXPECT_TRUE(flow().IsInvoking("OnFadeOut"));
    // Two seconds are 90 frames: after 89 the fade-out is still pending, after 91 it has run.
    world.game().Step(89);
    EXPECT_TRUE(flow().IsInvoking("OnFadeOut"));
    world.game().Step(2);
    EXPECT_FALSE(flow().IsInvoking("OnFadeOut"));
}

TEST_F(GameFlowTest, ADeathInTheBossFightLeavesTheFlagUpUntilTheReset) {
    world.LoadData();
    ASSERT_TRUE(world.StepUntilReady());
    flow().BeginBossFight();
    // Frames alone do not drop the flag; ResetGame does, within the call.
    world.game().Step(60);
    EXPECT_TRUE(GlobalClass::isBossFight);
    flow().ResetGame();
    EXPECT_FALSE(GlobalClass::isBossFight);
}

// Every coin change: the balance, the affordability of the buttons, the saved text.
struct CreditCase {
    const char* name;
    int64_t start;
    int64_t add;
    int64_t balance;
};

void PrintTo(const CreditCase& c, std::ostream* out) { *out << c.name; }

// The fixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class GameFlowCredit : public GameFlowTest, public testing::WithParamInterface<CreditCase> {};

TEST_P(GameFlowCredit, ChangesAreAddedAndSaved) {
    world.Returning();
    // The balance is kept as decimal text, which lets a full 64-bit value such as the one in
    // NearTheTop pass through the store unchanged.
    world.store().SetString(world.Key(".PlayerCredit"), std::to_string(GetParam().start));
    world.LoadData();
    flow().SetCredit(GetParam().add);
    EXPECT_EQ(LocalDataManager::PlayerCredit(), GetParam().balance);
    EXPECT_EQ(world.store().GetString(world.Key(".PlayerCredit"), ""), std::to_string(GetParam().balance));
}

// In the last case the sum would exceed the 64-bit maximum by 93, so the balance must stop at that
// maximum instead of wrapping to a negative number.
INSTANTIATE_TEST_SUITE_P(Cases, GameFlowCredit,
                         testing::Values(CreditCase{"Gain", 200, 35, 235}, CreditCase{"Spend", 200, -150, 50},
                                         // Callers test affordability; the flow does not.
                                         CreditCase{"BelowZero", 100, -250, -150},
                                         CreditCase{"NearTheTop", 9223372036854775800, 100, 9223372036854775807}));

TEST_F(GameFlowTest, ACollectedCoinAddsItsUpgradedValue) {
    world.LoadData();
    // Clearing the table leaves 5 as the one coin value this test works with.
    flow().goldValues.clear();
    ASSERT_TRUE(flow().AddGoldValue(5));
    flow().GetUpgrade()->track(4).currUpgrade = 3;
    // The level was set directly, without a purchase, so the values have to be recalculated by
    // hand. At level 3 the coin of 5 is worth 7, which takes the balance from 200 to 207.
    flow().CalculateAllGoldValue();
    flow().OnGoldCollect(5);
    EXPECT_EQ(LocalDataManager::PlayerCredit(), 207);
}

TEST_F(GameFlowTest, AGainRetestsOnlyUnaffordableTracksAndASpendRetestsAll) {
    world.LoadData();
    UpgradeCost& upgrades = *flow().GetUpgrade();
    flow().SetCredit(0);
    EXPECT_EQ(upgrades.track(1).lastCheckVal, UpgradeCost::kAffordable);  // 100 < 200
    // The price is raised behind the stored mark, which makes a retest visible. A gain skips a
    // track already marked affordable, so the mark stays; the spend tests it again, and 1000
    // against 200 turns it over.
    upgrades.track(1).nextUpgradeCost = 1000;
    flow().SetCredit(1);
    EXPECT_EQ(upgrades.track(1).lastCheckVal, UpgradeCost::kAffordable);
    flow().SetCredit(-1);
    EXPECT_EQ(upgrades.track(1).lastCheckVal, UpgradeCost::kNotAffordable);
}

// One purchase of each track: the level saved, the price taken, the next price.
struct PurchaseCase {
    int track;
    int32_t level;
    int64_t balance;
    int64_t price;
    int64_t nextPrice;
};

void PrintTo(const PurchaseCase& c, std::ostream* out) { *out << "track " << c.track << " at level " << c.level; }

// One case per row, run on the game flow fixture with the parameter interface added.
class GameFlowPurchase : public GameFlowTest, public testing::WithParamInterface<PurchaseCase> {};

TEST_P(GameFlowPurchase, TakesThePriceSavesTheLevelAndPricesTheNext) {
    const PurchaseCase& c = GetParam();
    world.Returning();
    world.store().SetString(world.Key(".PlayerCredit"), std::to_string(c.balance));
    // The level and balance must be in the store before LoadData, which reads them and works out
    // the price checked next.
    world.store().SetInt(world.Key(".upgrade" + std::to_string(c.track)), c.level);
    world.LoadData();
    UpgradeCost& upgrades = *flow().GetUpgrade();
    ASSERT_EQ(upgrades.nextUpgradeCost(c.track), c.price);

    flow().OnUpgrade(c.track);

    EXPECT_EQ(upgrades.currUpgrade(c.track), c.level + 1);
    EXPECT_EQ(world.store().GetInt(world.Key(".upgrade" + std::to_string(c.track)), 0), c.level + 1);
    EXPECT_EQ(LocalDataManager::PlayerCredit(), c.balance - c.price);
    EXPECT_EQ(world.store().GetString(world.Key(".PlayerCredit"), ""), std::to_string(c.balance - c.price));
    EXPECT_EQ(upgrades.nextUpgradeCost(c.track), c.nextPrice);
    // The buttons cover tracks 1 to 4; track 5 is never tested.
    const bool affordable = c.nextPrice != 0 && c.nextPrice < c.balance - c.price;
    // A next price of 0 marks the end of a track and goes before the balance test. That test is
    // strict: a balance equal to the price is not enough.
    const int32_t tested = c.nextPrice == 0 ? UpgradeCost::kAtMaximum
                                            : (affordable ? UpgradeCost::kAffordable : UpgradeCost::kNotAffordable);
    // Zero is the untouched value of the mark, which track 5 keeps.
    EXPECT_EQ(upgrades.track(c.track).lastCheckVal, c.track == 5 ? 0 : tested);
}

// The first row leaves 101 - 100 = 1 against a next price of 200, so the track ends up not
// affordable. The second leaves 19100 against 10000 and is affordable. The last row's balance of
// 3000000000 does not fit 32 bits, and 984887900 remains after the purchase.
INSTANTIATE_TEST_SUITE_P(Tracks, GameFlowPurchase,
                         testing::Values(PurchaseCase{1, 1, 101, 100, 200}, PurchaseCase{1, 9, 20000, 900, 10000},
                                         PurchaseCase{2, 1, 1000, 75, 150}, PurchaseCase{3, 2, 1000, 100, 150},
                                         PurchaseCase{4, 1, 51, 50, 100}, PurchaseCase{5, 3, 1000, 225, 300},
                                         // The last level: nothing further to buy.
                                         PurchaseCase{1, 67, 3000000000, 2015112100, 0}));

TEST_F(GameFlowTest, ACoinUpgradeRaisesTheCoinValues) {
    world.Returning();
    world.store().SetString(world.Key(".PlayerCredit"), "1000");
    world.LoadData();
    flow().goldValues.clear();
    ASSERT_TRUE(flow().AddGoldValue(5));
    flow().CalculateAllGoldValue();
    EXPECT_EQ(flow().GoldValueOf(5), 5);
    // Unlike the directly set level above, a purchase on track 4 recalculates the coin values
    // itself, so 5 becomes 6 with no further call.
    flow().OnUpgrade4();
    EXPECT_EQ(flow().GoldValueOf(5), 6);
}

TEST_F(GameFlowTest, ATrackAtItsMaximumIsNotSold) {
    world.Returning();
    world.store().SetString(world.Key(".PlayerCredit"), "1000");
    world.store().SetInt(world.Key(".upgrade3"), 80);
    world.LoadData();
    // The balance of 1000 stays whole: the sale is refused with a log line, and neither level nor
    // coins change.
    flow().OnUpgrade3();
    EXPECT_EQ(flow().GetUpgrade()->currUpgrade(3), 80);
    EXPECT_EQ(LocalDataManager::PlayerCredit(), 1000);
    EXPECT_TRUE(world.game().log().Contains("upgrade 3 is at its maximum"));
}

struct FeedbackCase {
    int32_t vibration;
    std::vector<HapticEffect> played;
};

void PrintTo(const FeedbackCase& c, std::ostream* out) { *out << "vibration " << c.vibration; }

// The feedback calls are static, so no game is started here and only global state is involved.
class GameFlowFeedback : public testing::TestWithParam<FeedbackCase> {};

TEST_P(GameFlowFeedback, PulsesOnlyWhenVibrationIsExactlyOne) {
    std::vector<HapticEffect> played;
    // The recorder writes into the local list, in the order the effects are played.
    Haptics::Global().SetService(std::make_unique<RecordingHaptics>(played));
    GlobalClass::VibrationLevel = GetParam().vibration;
    GamePlayManager::OnButtonClick();
    GamePlayManager::OnBoostTap();
    // The service is global and would outlive the local list it records into, so it is removed
    // before the test ends. Doing this and the reset ahead of the check leaves nothing behind for
    // later tests.
    Haptics::Global().SetService(nullptr);
    GlobalClass::ResetToLaunchValues();
    EXPECT_EQ(played, GetParam().played);
}

// The value 2 shows that the switch is compared with 1 and not merely tested for being nonzero.
// With 1, the button click gives the selection effect and the boost tap the light impact, in that
// order.
INSTANTIATE_TEST_SUITE_P(Switch, GameFlowFeedback,
                         testing::Values(FeedbackCase{1, {HapticEffect::Selection, HapticEffect::LightImpact}},
                                         FeedbackCase{0, {}}, FeedbackCase{2, {}}));

}  // namespace
}  // namespace brakmoor

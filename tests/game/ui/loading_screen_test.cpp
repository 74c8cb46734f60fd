// The loading cover of the start-up scene, opened as a control bound in data would open
// it: "GamePlay" and "Menu" close it when their loading completes, any other caller is
// logged as unknown and leaves it open, and closing cancels what the opening scheduled.

#include "game/ui/loading_screen.h"

#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace brakmoor {
namespace {

struct SourceCase {
    std::string source;
    bool closesOnComplete;
    float waitTime;  // before its WaitBeforeLevelLoading step
};

void PrintTo(const SourceCase& value, std::ostream* out) { *out << '"' << value.source << '"'; }

class LoadingSources : public testing::TestWithParam<SourceCase> {
protected:
    void SetUp() override {
        screen = LoadingScreen::instance();
        ASSERT_NE(screen, nullptr);
        game.Step(1);
        ASSERT_FALSE(screen->isShown()) << "closed from its first frame";
    }
    GameHarness game{{.scene = "startup"}};
    LoadingScreen* screen = nullptr;
};

TEST_P(LoadingSources, CompletionClosesOnlyForAKnownCaller) {
    const SourceCase& value = GetParam();
    screen->InitLoadingScreen(value.source);
    EXPECT_TRUE(screen->isShown());
    EXPECT_EQ(screen->loadingSource(), value.source);
    EXPECT_FLOAT_EQ(screen->currentWaitTime(), value.waitTime);
    game.Step(8);  // input accepted after 0.1 s
    EXPECT_TRUE(screen->isUpdateInput);
    screen->OnLoadingComplete();
    EXPECT_EQ(screen->isShown(), !value.closesOnComplete);
    EXPECT_EQ(game.log().Count("Unknown Call Source"), value.closesOnComplete ? 0 : 1);
    if (!value.closesOnComplete) {
        screen->HideLoadingScreen();
        EXPECT_FALSE(screen->isShown()) << "any opening closes by HideLoadingScreen";
    }
    EXPECT_TRUE(screen->loadingSource().empty());
}

INSTANTIATE_TEST_SUITE_P(Sources, LoadingSources,
                         testing::Values(SourceCase{"GamePlay", true, 0.1f}, SourceCase{"Menu", true, 0.1f},
                                         SourceCase{"Shop", false, 1.0f}, SourceCase{"", false, 1.0f},
                                         SourceCase{"gameplay", false, 1.0f}),
                         [](const testing::TestParamInfo<SourceCase>& value) {
                             return value.param.source.empty() ? std::string("Empty") : value.param.source;
                         });

class LoadingScreenTest : public LoadingSources {};

// Closed inside its first 0.1 s it stays closed with input off: nothing it scheduled runs.
TEST_F(LoadingScreenTest, ClosingCancelsThePendingCalls) {
    screen->InitLoadingScreen("Menu");
    EXPECT_TRUE(screen->IsInvoking("StartUpdate"));
    EXPECT_TRUE(screen->IsInvoking("WaitBeforeLevelLoading"));
    game.Step(1);
    screen->HideLoadingScreen();
    EXPECT_FALSE(screen->IsInvoking("StartUpdate"));
    EXPECT_FALSE(screen->IsInvoking("WaitBeforeLevelLoading"));
    game.Step(45);
    EXPECT_FALSE(screen->isShown());
    EXPECT_FALSE(screen->isUpdateInput) << "input came back after the close";
}

// The short wait, once set by a known caller, stays for every later opening.
TEST_F(LoadingScreenTest, AfterAKnownCallerEveryOpeningWaitsTheShortTime) {
    screen->InitLoadingScreen("Shop");
    EXPECT_FLOAT_EQ(screen->currentWaitTime(), 1.0f);
    screen->HideLoadingScreen();
    screen->InitLoadingScreen("Menu");
    screen->OnLoadingComplete();
    screen->InitLoadingScreen("Shop");
    EXPECT_FLOAT_EQ(screen->currentWaitTime(), LoadingScreen::kShortWait);
    screen->HideLoadingScreen();
}

}  // namespace
}  // namespace brakmoor

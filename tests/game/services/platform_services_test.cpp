// The platform services at start-up, each through a service of the test's own plugged
// into the real seam, and the click and tap feedback of the game flow.

#include "game/services/analytics_manager.h"
#include "game/services/audio_manager.h"
#include "game/services/facebook_manager.h"
#include "game/services/ga_hyper_bid_integration.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/services/analytics.h"
#include "engine/platform/services/haptics.h"
#include "engine/platform/services/social.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "tests/game/services/one_shots.h"
#include "tests/support/game_harness.h"
#include "tests/support/recording_haptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// The counters live in the fixture, not in the fake, because the fake is handed over to the global
// seam and the test still has to read them.
struct AnalyticsCalls {
    int initialize = 0;
};

class FakeAnalytics : public AnalyticsService {
public:
    explicit FakeAnalytics(AnalyticsCalls& calls) : calls_(calls) {}
    bool Initialize() override {
        ++calls_.initialize;
        return true;
    }
    // Follows from the count, so the service reports itself started from the first Initialize on.
    bool isInitialized() const override { return calls_.initialize > 0; }
    void LogEvent(std::string_view, std::string_view) override {}

private:
    AnalyticsCalls& calls_;
};

// Works both ways: the test sets succeeds before the game is made to choose the outcome, and the
// fake writes the rest.
struct SocialCalls {
    int init = 0;
    int activate = 0;
    bool initialized = false;
    bool succeeds = true;
    SocialService::CoverChanged cover;
};

class FakeSocial : public SocialService {
public:
    explicit FakeSocial(SocialCalls& calls) : calls_(calls) {}
    bool IsInitialized() const override { return calls_.initialized; }
    // Answers at once, inside the call. The state is stored before onComplete runs, so a callback
    // that asks IsInitialized gets the same result it was handed.
    void Init(InitDone onComplete, CoverChanged onCoverChanged) override {
        ++calls_.init;
        calls_.initialized = calls_.succeeds;
        calls_.cover = std::move(onCoverChanged);
        onComplete(calls_.initialized);
    }
    void ActivateApp() override { ++calls_.activate; }

private:
    SocialCalls& calls_;
};

class PlatformServices : public testing::Test {
protected:
    // The fakes must be plugged in before a test makes its GameHarness, since the social service
    // is started while the scene is being created.
    void SetUp() override {
        Analytics::Global().SetService(std::make_unique<FakeAnalytics>(analytics));
        Social::Global().SetService(std::make_unique<FakeSocial>(social));
        Haptics::Global().SetService(std::make_unique<RecordingHaptics>(haptics));
    }
    void TearDown() override {
        // The fakes hold references to the fixture's counters, so they are dropped before those
        // go. Each test's harness is a local and has already ended.
        Analytics::Global().SetService(nullptr);
        Social::Global().SetService(nullptr);
        Haptics::Global().SetService(nullptr);
        GlobalClass::ResetToLaunchValues();
    }

    AnalyticsCalls analytics;
    SocialCalls social;
    std::vector<HapticEffect> haptics;
};

TEST_F(PlatformServices, ShippedStartUpStartsAnalyticsBeforeTheFirstFrameAndTheSocialServiceAtCreation) {
    GameHarness game({.scene = "startup"});
    EXPECT_EQ(social.init, 1) << "on creation";
    EXPECT_EQ(social.activate, 1) << "a successful start reports the activation";
    EXPECT_EQ(analytics.initialize, 0) << "not before the first frame";
    game.Step(1);
    EXPECT_EQ(analytics.initialize, 1);
    // Five more frames would reveal a start repeated every frame.
    game.Step(5);
    EXPECT_EQ(analytics.initialize, 1) << "once";
    EXPECT_NE(AnalyticsManager::Instance(), nullptr);
    EXPECT_NE(FacebookManager::instance(), nullptr);
    EXPECT_NE(FindObjectOfType<GAHyperBidIntegration>(), nullptr);
}

TEST_F(PlatformServices, AFailedSocialStartIsLoggedAndNothingIsActivated) {
    social.succeeds = false;
    GameHarness game({.scene = "startup"});
    game.Step(2);
    EXPECT_EQ(social.init, 1);
    EXPECT_EQ(social.activate, 0);
    EXPECT_EQ(game.log().Count("Failed to Initialize the Facebook SDK"), 1);
}

TEST_F(PlatformServices, ASecondManagerAfterAStartedServiceOnlyReportsActivationAgain) {
    GameHarness game;
    GameObject::Create("First")->AddComponent<FacebookManager>();
    // The first manager starts the service and reports the activation. The second finds it
    // initialized, skips Init and only reports, which makes one init and two activations.
    GameObject::Create("Second")->AddComponent<FacebookManager>();
    EXPECT_EQ(social.init, 1);
    EXPECT_EQ(social.activate, 2);
    EXPECT_EQ(game.log().Count("Failed to Initialize"), 0);
}

TEST_F(PlatformServices, BeingCoveredNeitherPausesNorMutes) {
    GameHarness game({.scene = "startup"});
    game.Step(1);
    // The manager must have handed over a callback; the test then plays the platform and calls it
    // directly.
    ASSERT_TRUE(social.cover);
    const float scale = Time::timeScale();
    social.cover(false);
    game.Step(1);
    EXPECT_EQ(Time::timeScale(), scale);
    EXPECT_TRUE(AudioManager::Instance()->BgSource->isPlaying());
    social.cover(true);
}

TEST_F(PlatformServices, ClicksAndTapsAskForHapticsOnlyWhenVibrationIsExactlyOne) {
    GameHarness game({.scene = "startup"});
    game.Step(1);
    struct Case {
        int vibration;
        std::vector<HapticEffect> expected;
    };
    // The value 2 is there to tell "exactly one" from "anything but zero": it must ask for no
    // haptics, just like 0.
    for (const Case& c : {Case{1, {HapticEffect::Selection, HapticEffect::LightImpact}}, Case{0, {}}, Case{2, {}}}) {
        // The recorder keeps adding to this list, so effects of the previous round would spoil the
        // comparison. The expected order is the click's Selection, then the tap's LightImpact.
        haptics.clear();
        GlobalClass::VibrationLevel = c.vibration;
        GamePlayManager::OnButtonClick();
        GamePlayManager::OnBoostTap();
        EXPECT_EQ(haptics, c.expected) << c.vibration;
        EXPECT_EQ(CountOneShotObjects(), 1) << "the click sound plays whatever the vibration";
        EXPECT_TRUE(AudioManager::Instance()->tapSource->isPlaying()) << "so does the tap";
        // Ten frames let the click's one-shot object end. If it were still there, the next round
        // would count two instead of one.
        game.Step(10);
    }
}

}  // namespace
}  // namespace brakmoor

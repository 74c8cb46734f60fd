/*
 * Checks the app object's stored settings, its hooks and its lifecycle events. Each test makes its
 * own App, so no state passes between them. Hooks and listeners are registered first, then a call
 * such as Collect or RaisePause runs them, and the order is read from a list the lambdas fill.
 */
#include "engine/platform/app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brakmoor {
namespace {

TEST(App, IdentityComesFromTheBuild) {
    App app;
    EXPECT_EQ(app.identifier(), "com.brakmoor.game");
    EXPECT_EQ(app.version(), BRAKMOOR_TEST_PROJECT_VERSION);
}

TEST(App, ScreenSizeDefaultsToPortraitAndRefusesNonsense) {
    App app;
    EXPECT_EQ(app.screenWidth(), 540);
    EXPECT_EQ(app.screenHeight(), 960);
    app.SetScreenSize(1080, 1920);
    // One bad side is enough to refuse the whole size: neither the 100 here nor the one in the
    // next call is taken over, and 1080 by 1920 stays.
    app.SetScreenSize(0, 100);
    app.SetScreenSize(100, -1);
    EXPECT_EQ(app.screenWidth(), 1080);
    EXPECT_EQ(app.screenHeight(), 1920);
}

TEST(App, StoresSleepTimeoutAndFrameRateWithoutAWindow) {
    App app;
    app.SetSleepTimeout(App::kNeverSleep);
    app.SetTargetFrameRate(45);
    EXPECT_EQ(app.sleepTimeout(), App::kNeverSleep);
    EXPECT_EQ(app.targetFrameRate(), 45);
}

TEST(App, QuitOnlySetsTheFlagTheLoopReads) {
    App app;
    EXPECT_FALSE(app.quitRequested());
    app.Quit();
    EXPECT_TRUE(app.quitRequested());
}

TEST(App, UnloadAndCollectRunTheirOwnHooks) {
    App app;
    std::vector<std::string> calls;
    app.AddUnloadUnusedAssetsHook([&] { calls.push_back("unload-a"); });
    // The returned number is the handle RemoveHook needs to take out this one hook and leave the
    // other in place.
    const int removed = app.AddUnloadUnusedAssetsHook([&] { calls.push_back("unload-removed"); });
    app.AddCollectHook([&] { calls.push_back("collect"); });
    app.RemoveHook(removed);
    app.UnloadUnusedAssets();
    app.Collect();
    EXPECT_EQ(calls, (std::vector<std::string>{"unload-a", "collect"}));
}

TEST(App, AHookMayRegisterAnotherWhileRunning) {
    App app;
    int inner = 0;
    app.AddCollectHook([&] { app.AddCollectHook([&] { ++inner; }); });
    app.Collect();
    EXPECT_EQ(inner, 0) << "a hook added during a run waits for the next run";
    // The second run calls the outer hook again, which registers one more, and the inner hook from
    // the first run. The later one waits again, so the count is 1 and not 2.
    app.Collect();
    EXPECT_EQ(inner, 1);
}

TEST(App, PauseResumeAndQuitReachListenersLastOnesAfterTheRest) {
    App app;
    std::vector<std::string> events;
    auto name = [](AppEvent event) {
        return event == AppEvent::Pause ? "pause" : event == AppEvent::Resume ? "resume" : "quit";
    };
    // Registered first on purpose: being called second shows that ListenerOrder decides, not the
    // order of registration.
    app.AddListener([&](AppEvent event) { events.push_back(std::string("last:") + name(event)); }, ListenerOrder::Last);
    app.AddListener([&](AppEvent event) { events.push_back(std::string("normal:") + name(event)); });
    app.RaisePause(true);
    app.RaisePause(true);  // already paused: nothing new
    app.RaisePause(false);
    app.RaiseQuit();
    app.RaiseQuit();  // quit is raised once
    EXPECT_EQ(events, (std::vector<std::string>{"normal:pause", "last:pause", "normal:resume", "last:resume",
                                                "normal:quit", "last:quit"}));
}

}  // namespace
}  // namespace brakmoor

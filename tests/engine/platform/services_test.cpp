/*
 * Checks the haptics, analytics and social services, both with their local implementations and
 * with plugged-in ones. The file-backed services are driven through their public calls, then their
 * output is read back, split into lines and compared without the time stamp. Plugged-in services
 * are handed over as unique_ptr, while the test keeps a reference to what they record. Failures
 * are provoked with a directory that was never created, and are expected both in the return value
 * or callback and in the captured log.
 */
#include "engine/platform/services/analytics.h"
#include "engine/platform/app.h"
#include "engine/platform/services/file_analytics.h"
#include "engine/platform/services/haptics.h"
#include "engine/platform/services/local_social.h"
#include "engine/platform/sdl/sdl_haptics.h"
#include "engine/platform/services/social.h"

#include "engine/core/log_capture.h"
#include "tests/support/file_text.h"
#include "tests/support/recording_haptics.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// Keeps only text that ends in a newline: "a\nb\n" gives a and b, while "a\nb" gives just a. A
// record cut off before its newline therefore shows as a missing line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The part after the time stamp: "name\tdetail".
std::string EventOf(const std::string& line) { return line.substr(line.find('\t') + 1); }

TEST(Haptics, WithoutARumbleDeviceEffectsDoNothingAndSaySoOnce) {
    // Capturing starts before the haptics object exists, so a line logged by its constructor
    // counts too.
    LogCapture log;
    SdlHaptics haptics;
    for (int i = 0; i < 5; ++i) {
        haptics.Play(HapticEffect::Selection);
        haptics.Play(HapticEffect::LightImpact);
    }
    EXPECT_EQ(log.Count("Haptics:"), 1) << "one line, not one per call";
    // A machine running the tests may have a rumble device, so only the count of one line holds
    // everywhere; the wording is checked when there is none.
    if (!haptics.hasDevice()) {
        EXPECT_EQ(log.Count("haptic effects do nothing"), 1);
    }
}

TEST(Haptics, APluggedInServiceReceivesTheEffectTypes) {
    // Declared before haptics so that it outlives the recorder, which is given a reference to it.
    std::vector<HapticEffect> played;
    Haptics haptics;
    haptics.SetService(std::make_unique<RecordingHaptics>(played));
    haptics.SelectionTick();
    haptics.LightImpact();
    EXPECT_EQ(played, (std::vector<HapticEffect>{HapticEffect::Selection, HapticEffect::LightImpact}));
}

TEST(Analytics, EventsBecomeLinesInTheDataDirectory) {
    TempData temp;
    App::Global().SetDataDirectory(temp.root());
    Analytics analytics;
    // Sent before Initialize() and expected to leave no trace: the file's first line is
    // "initialize" and there are three lines in all.
    analytics.LogEvent("before_start");
    ASSERT_TRUE(analytics.Initialize());
    EXPECT_TRUE(analytics.isInitialized());
    analytics.LogEvent("level_up", "5");
    analytics.LogEvent("odd\tname", "two\nlines \\ here");
    const std::vector<std::string> lines = Lines(ReadFile(temp.File(FileAnalytics::kFileName)));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(EventOf(lines[0]), "initialize\t");
    EXPECT_EQ(EventOf(lines[1]), "level_up\t5");
    // Tabs, newlines and backslashes inside values are written as escapes, so a real tab only
    // separates fields and a real newline only ends a record. The tab in "odd\tname" becomes a
    // backslash and a t, and the single backslash is doubled.
    EXPECT_EQ(EventOf(lines[2]), "odd\\tname\ttwo\\nlines \\\\ here");
    // The global App is shared by every test in the program, so this test's directory must not
    // stay set.
    App::Global().SetDataDirectory("");
}

TEST(Analytics, AnUnwritableDirectoryFailsInitialisationWithALogLine) {
    TempData temp;
    LogCapture log;
    FileAnalytics analytics(temp.File("missing"));
    EXPECT_FALSE(analytics.Initialize());
    EXPECT_FALSE(analytics.isInitialized());
    EXPECT_EQ(log.Count("Analytics:"), 1);
}

TEST(Social, InitReportsSuccessThroughTheCallbackAndActivationIsLogged) {
    TempData temp;
    LocalSocial social(temp.root());
    EXPECT_FALSE(social.IsInitialized());
    std::vector<bool> results;
    social.Init([&](bool initialized) { results.push_back(initialized); }, [](bool) {});
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(social.IsInitialized());
    social.ActivateApp();
    // A repeated Init still answers its own callback with true, but the file gains no second
    // "init" line.
    social.Init([&](bool initialized) { results.push_back(initialized); }, [](bool) {});
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    const std::vector<std::string> lines = Lines(ReadFile(temp.File(LocalSocial::kFileName)));
    ASSERT_EQ(lines.size(), 2u) << "a second Init does not start the service again";
    EXPECT_EQ(EventOf(lines[0]), "init\t");
    EXPECT_EQ(EventOf(lines[1]), "activate_app\t");
}

TEST(Social, FailedInitialisationReachesTheCallback) {
    TempData temp;
    LogCapture log;
    LocalSocial social(temp.File("missing"));
    std::vector<bool> results;
    // Failure also arrives through the completion callback before Init returns, and no cover
    // callback is given.
    social.Init([&](bool initialized) { results.push_back(initialized); }, {});
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_EQ(log.Count("Social: cannot start"), 1);
}

// Plays a whole SDK session inside Init: the game is covered, shown again, then completion reports
// initialized_. That stays false here, so the start counts as failed.
class ScriptedSocial : public SocialService {
public:
    bool IsInitialized() const override { return initialized_; }
    void Init(InitDone onComplete, CoverChanged onCoverChanged) override {
        onCoverChanged(false);
        onCoverChanged(true);
        onComplete(initialized_);
    }
    void ActivateApp() override { ++activations; }
    bool initialized_ = false;
    int activations = 0;
};

TEST(Social, APluggedInSdkCanCoverTheGameAndFail) {
    Social social;
    auto sdk = std::make_unique<ScriptedSocial>();
    // Taken before the move: ownership passes to social, but the object stays at the same address,
    // so its counter can be read later.
    ScriptedSocial& scripted = *sdk;
    social.SetService(std::move(sdk));
    std::vector<bool> shown;
    bool completed = false;
    // completed becomes true only if the callback runs and reports false; a callback that never
    // ran would leave it false.
    social.Init([&](bool initialized) { completed = !initialized; }, [&](bool gameShown) { shown.push_back(gameShown); });
    EXPECT_TRUE(completed);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_FALSE(social.IsInitialized());
    social.ActivateApp();
    // The activation reaches the service even though its start failed.
    EXPECT_EQ(scripted.activations, 1);
}

}  // namespace
}  // namespace brakmoor

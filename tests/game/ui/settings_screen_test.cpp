// The settings sliders: each change applied, saved at once and kept by the next start;
// the sliders show the saved switches when the screen opens.

#include "engine/ui/slider.h"
#include "game/core/global_class.h"
#include "game/ui/settings_screen.h"
#include "tests/game/ui/menu_start.h"
#include "tests/support/input_driver.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Checks the settings screen through real taps on its sliders and its two ways of closing.
// OpenSettings opens the screen and waits until it takes input, since earlier taps would be
// refused. A tap near the left end of a slider switches it to 0 and one near the right end to 1,
// which the tests read back from the static GlobalClass values and from the slider itself.
// Persistence is tested by running two starts in turn on one store file.
constexpr const char* kSound = "Settings/Content/Box/Sound/Slider";
constexpr const char* kVibration = "Settings/Content/Box/Vibration/Slider";

// Null covers both a missing screen and one that never took input, so a single ASSERT in the test
// is enough. The preloader must have run before this is called.
SettingsScreen* OpenSettings(MenuStart& start) {
    SettingsScreen* settings = SettingsScreen::Instance();
    if (!settings) return nullptr;
    settings->InitScreen();
    return start.WaitForInput(*settings) ? settings : nullptr;
}

TEST(SettingsScreen, SlidersSaveAtOnceAndTheNextStartShowsThem) {
    TempData data;
    // Kept outside the block below, so the second start opens the same file.
    const std::string store = data.root() + "/prefs.db";
    {
        MenuStart start(store);
        ASSERT_TRUE(start.RunPreloader());
        SettingsScreen* settings = OpenSettings(start);
        ASSERT_NE(settings, nullptr);
        // A new store starts with sound on, which is what makes the tap to 0 a real change.
        EXPECT_EQ(settings->soundSlider->value(), 1.0f);
        Tap(start.game(), start.PointIn(kSound, 0.1f));
        EXPECT_EQ(GlobalClass::SoundVoulme, 0);
        EXPECT_EQ(GlobalClass::VibrationLevel, 1) << "the sound slider leaves vibration alone";
        Tap(start.game(), start.PointIn(kVibration, 0.1f));
        EXPECT_EQ(GlobalClass::VibrationLevel, 0);
    }  // killed: only what was saved at once survives
    // The first start has been destroyed by now, so the two never hold the store at the same time.
    MenuStart again(store);
    ASSERT_TRUE(again.RunPreloader());
    EXPECT_EQ(GlobalClass::SoundVoulme, 0);
    EXPECT_EQ(GlobalClass::VibrationLevel, 0);
    SettingsScreen* settings = OpenSettings(again);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->soundSlider->value(), 0.0f) << "the slider starts at the saved switch";
    EXPECT_EQ(settings->vibrationSlider->value(), 0.0f);
    // Switches back on from a saved 0, so the change is shown to work in both directions.
    Tap(again.game(), again.PointIn(kSound, 0.9f));
    EXPECT_EQ(GlobalClass::SoundVoulme, 1);
}

TEST(SettingsScreen, BackClosesIt) {
    TempData data;
    MenuStart start(data.root() + "/prefs.db");
    ASSERT_TRUE(start.RunPreloader());
    SettingsScreen* settings = OpenSettings(start);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(start.TapUi("Settings/Content/Box/Back"));
    EXPECT_FALSE(settings->isShown());
}

TEST(SettingsScreen, TheBackKeyClosesIt) {
    TempData data;
    MenuStart start(data.root() + "/prefs.db");
    ASSERT_TRUE(start.RunPreloader());
    SettingsScreen* settings = OpenSettings(start);
    ASSERT_NE(settings, nullptr);
    // The key is only queued here; the frames that follow let the screen handle it, after the wait
    // in OpenSettings has made sure it is accepting input.
    PressBack(start.game());
    start.game().Step(2);
    EXPECT_FALSE(settings->isShown());
}

}  // namespace
}  // namespace brakmoor

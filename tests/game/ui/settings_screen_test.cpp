// The settings sliders: each change applied, saved at once and kept by the next start;
// the sliders show the saved switches when the screen opens; every knob stays inside
// its track.

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/settings/global_class.h"
#include "game/ui/settings_screen.h"
#include "tests/support/menu_start.h"
#include "tests/support/input_driver.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <vector>

namespace brakmoor {
namespace {

// Both paths start below the screens root, which MenuStart puts in front of them.
constexpr const char* kSound = "Settings/Content/Box/Sound/Slider";
constexpr const char* kVibration = "Settings/Content/Box/Vibration/Slider";

// Null when the screen is missing or doesn't take input within 30 frames. On success WaitForInput
// has also run 25 further frames, so callers can tap at once.
SettingsScreen* OpenSettings(MenuStart& start) {
    SettingsScreen* settings = SettingsScreen::Instance();
    if (!settings) return nullptr;
    settings->InitScreen();
    return start.WaitForInput(*settings) ? settings : nullptr;
}

// Two starts share one store file. The inner block destroys the first without an explicit save, so
// the second can only show what the sliders wrote when they were tapped.
TEST(SettingsScreen, SlidersSaveAtOnceAndTheNextStartShowsThem) {
    TempData data;
    const std::string store = data.root() + "/prefs.db";
    {
        MenuStart start(store);
        ASSERT_TRUE(start.RunPreloader());
        SettingsScreen* settings = OpenSettings(start);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->soundSlider->value(), 1.0f);
        // A tap a tenth of the way along the track picks the low end, 0; the tap at 0.9 further
        // down picks 1.
        Tap(start.game(), start.PointIn(kSound, 0.1f));
        EXPECT_EQ(GlobalClass::SoundVoulme, 0);
        EXPECT_EQ(GlobalClass::VibrationLevel, 1) << "the sound slider leaves vibration alone";
        Tap(start.game(), start.PointIn(kVibration, 0.1f));
        EXPECT_EQ(GlobalClass::VibrationLevel, 0);
    }  // killed: only what was saved at once survives
    // GlobalClass outlives the first start, but this constructor resets it to its launch values.
    // The zeros checked after the preloader therefore come from loading the store and not from the
    // block above.
    MenuStart again(store);
    ASSERT_TRUE(again.RunPreloader());
    EXPECT_EQ(GlobalClass::SoundVoulme, 0);
    EXPECT_EQ(GlobalClass::VibrationLevel, 0);
    SettingsScreen* settings = OpenSettings(again);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->soundSlider->value(), 0.0f) << "the slider starts at the saved switch";
    EXPECT_EQ(settings->vibrationSlider->value(), 0.0f);
    Tap(again.game(), again.PointIn(kSound, 0.9f));
    EXPECT_EQ(GlobalClass::SoundVoulme, 1);
}

// The settings screen open over the menu of a fresh store.
class OpenSettingsScreen : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use settings
    // without checking it for null.
    void SetUp() override {
        ASSERT_TRUE(start.RunPreloader());
        settings = OpenSettings(start);
        ASSERT_NE(settings, nullptr);
    }

    // Declared before start, whose initializer reads data.root(). Members are destroyed in
    // reverse, so the folder also outlives the game that uses it.
    TempData data;
    MenuStart start{data.root() + "/prefs.db"};
    SettingsScreen* settings = nullptr;
};

// Allows half a pixel on each side for rounding: with a track from x = 100, a knob starting at
// 99.6 passes and one at 99.4 fails.
bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.xMax() <= outer.xMax() + kSlack && inner.y >= outer.y - kSlack &&
           inner.yMax() <= outer.yMax() + kSlack;
}

TEST_F(OpenSettingsScreen, EveryKnobStaysInsideItsTrackAtEveryValue) {
    std::vector<Slider*> sliders;
    settings->gameObject()->GetComponentsInChildren(sliders);
    // Pins the count, so the loop can't pass by finding no sliders; adding or removing a slider on
    // this screen means changing this number.
    ASSERT_EQ(sliders.size(), 11u);
    for (Slider* slider : sliders) {
        ASSERT_NE(slider->handleRect(), nullptr);
        const float shown = slider->value();
        // Walks the range in whole steps, both ends included: a slider from 0 to 2 is tried at 0,
        // 1 and 2.
        for (float value = slider->minValue(); value <= slider->maxValue(); value += 1) {
            slider->SetValueWithoutNotify(value);
            // ScreenRect lays the UI out again on each call, so both rectangles belong to the
            // value just set.
            const Rect track = start.ScreenRect(*slider->GetComponent<RectTransform>());
            const Rect knob = start.ScreenRect(*slider->handleRect());
            EXPECT_TRUE(Inside(knob, track)) << slider->transform()->parent()->gameObject()->name() << " at " << value
                                             << ": knob " << knob.x << ".." << knob.xMax() << ", track " << track.x
                                             << ".." << track.xMax();
        }
        // Puts back the value the slider had on opening, so the walk leaves the screen as it found
        // it.
        slider->SetValueWithoutNotify(shown);
    }
    // The render scale's step reads on its knob, so the knob never hides it.
    Text* step = settings->renderScaleText.Get();
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->transform()->IsChildOf(settings->renderScaleSlider->handleRect()->transform()));
    const RectTransform& box = *step->GetComponent<RectTransform>();
    for (const char* text : {"100%", "75%", "50%"}) {
        step->SetText(text);
        // Keeps 16 units of the box free: a box 80 wide would take a text of at most 64.
        EXPECT_LE(step->preferredWidth(), box.rect().width - 16) << text;
    }
}

TEST_F(OpenSettingsScreen, BackClosesIt) {
    ASSERT_TRUE(start.TapUi("Settings/Content/Box/Back"));
    EXPECT_FALSE(settings->isShown());
}

TEST_F(OpenSettingsScreen, TheBackKeyClosesIt) {
    PressBack(start.game());
    // PressBack runs only the frame in which the key goes down; these frames cover its release and
    // give the screen time to close.
    start.game().Step(2);
    EXPECT_FALSE(settings->isShown());
}

}  // namespace
}  // namespace brakmoor

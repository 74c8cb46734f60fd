// A switch (a whole-number slider with two values) toggles on a tap anywhere on it, its
// knob included, and slides with a drag; a slider of more steps still jumps to a tap.

#include "engine/platform/app.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_test_tree.h"
#include "tests/support/game_harness.h"
#include "tests/support/input_driver.h"

#include <gtest/gtest.h>

#include <string>

namespace brakmoor {
namespace {

struct SwitchCase {
    const char* name;
    float maxValue;  // 1: a switch; more: a slider of steps
    float start;
    float from, to;  // across the track, 0 left .. 1 right; equal for a tap
    float expected;
    int changes;  // onValueChanged calls
};

void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

class SliderSwitch : public testing::TestWithParam<SwitchCase> {};

TEST_P(SliderSwitch, TapsToggleAndDragsSlide) {
    const SwitchCase& c = GetParam();
    App::Global().SetScreenSize(540, 960);
    GameHarness game;
    Canvas* canvas = ui_test::MakeCanvas("Canvas");
    // The track spans 170..370 pixels at y = 680.
    RectTransform* track = ui_test::MakeElement("Switch", canvas->transform(), {.position = {0, 400}, .size = {400, 120}});
    track->gameObject()->AddComponent<Image>();
    RectTransform* knob = ui_test::MakeElement("Knob", track->transform(), {.size = {100, 100}});
    knob->gameObject()->AddComponent<Image>();
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->SetWholeNumbers(true);
    slider->SetRange(0, c.maxValue);
    slider->SetHandleRect(knob);
    slider->SetValue(c.start);
    int changes = 0;
    slider->onValueChanged().AddListener([&changes](const MessageArg&) { ++changes; });
    game.Step(2);
    const Vector2 from(170 + 200 * c.from, 680), to(170 + 200 * c.to, 680);
    if (c.from == c.to) {
        Tap(game, from);
    } else {
        Drag(game, from, to, 8);
    }
    EXPECT_EQ(slider->value(), c.expected);
    EXPECT_EQ(changes, c.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, SliderSwitch,
    testing::Values(SwitchCase{"OffTappedOnItsLeftTurnsOn", 1, 0, 0.1f, 0.1f, 1, 1},
                    SwitchCase{"OffTappedOnItsRightTurnsOn", 1, 0, 0.9f, 0.9f, 1, 1},
                    SwitchCase{"OnTappedOnItsRightTurnsOff", 1, 1, 0.9f, 0.9f, 0, 1},
                    SwitchCase{"OnTappedOnItsKnobTurnsOff", 1, 1, 1.0f, 1.0f, 0, 1},
                    SwitchCase{"OnTappedOnItsLeftTurnsOff", 1, 1, 0.1f, 0.1f, 0, 1},
                    SwitchCase{"OffDraggedRightSlidesOn", 1, 0, 0.05f, 0.95f, 1, 1},
                    SwitchCase{"OnDraggedLeftSlidesOff", 1, 1, 0.95f, 0.05f, 0, 1},
                    SwitchCase{"OnDraggedFurtherRightStaysOn", 1, 1, 0.6f, 0.95f, 1, 0},
                    SwitchCase{"StepsJumpToATap", 2, 0, 0.9f, 0.9f, 2, 1},
                    SwitchCase{"StepsTappedWhereTheyAreStay", 2, 2, 0.9f, 0.9f, 2, 0}),
    [](const testing::TestParamInfo<SwitchCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace brakmoor

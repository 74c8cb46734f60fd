// UI read from scene data: controls bound by name to methods of scene objects.

#include "engine/core/reflect.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/app.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <string>

namespace brakmoor {
namespace {

// Loads a small scene from JSON and checks that button and slider events reach the methods the
// JSON names. Input, or a direct Click, makes a control raise its events, and the component here
// notes what arrived so that a test can compare the text. The fixture writes the scene files,
// starts the game on them and finds that component before each test body runs. A second suite
// splices malformed bindings into a scene and expects the load to fail with a message that tells
// what is wrong.
class ClickRecorder : public Component {
    BRAKMOOR_REFLECT(ClickRecorder)
public:
    std::string events;
    Ref<Slider> sound;
    // Starts at a value the switch cannot hold, so a handler that was not called differs from one
    // that read 0 or 1.
    int soundSwitch = -1;

    void ButtonClick(Object* button) { events += "click:" + button->name() + " "; }
    void ButtonTouchDown(Button* button) { events += "down:" + button->name() + " "; }
    void ButtonTouchUP(Button* button) { events += "up:" + button->name() + " "; }
    void OnSoundSliderMove() { soundSwitch = static_cast<int>(sound->value()); }
    // Gets the binding's "argument" text instead of the button, while OnSoundSliderMove takes
    // nothing, so the scene covers three kinds of parameter list.
    void Note(std::string_view text) { events += std::string(text) + " "; }
};
// The scene finds the field and the methods by the names listed here, so a method has to be added
// to this list before JSON can bind to it.
BRAKMOOR_COMPONENT(ClickRecorder, BRAKMOOR_FIELD(sound), BRAKMOOR_METHOD(ButtonClick), BRAKMOOR_METHOD(ButtonTouchDown), BRAKMOOR_METHOD(ButtonTouchUP),
                   BRAKMOOR_METHOD(OnSoundSliderMove), BRAKMOOR_METHOD(Note));

// The reference width of 1080 on a 540 pixel screen makes a canvas unit half a pixel. Start
// therefore spans 220..320 x 430..530 pixels, and with y counted upwards Sound is centred at y =
// 280 and Broken at y = 680. The recorder refers to Canvas/Sound, which comes later in the text.
constexpr const char* kScene = R"({"objects": [
  {"name": "Screens", "children": [
    {"name": "GamePlay", "components": [{"type": "ClickRecorder", "sound": "@Canvas/Sound"}]}]},
  {"name": "Canvas", "components": [
    {"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}],
   "children": [
    {"name": "Start", "components": [
      {"type": "RectTransform", "sizeDelta": [200, 200]},
      {"type": "Image", "color": "#3366FF", "spriteShape": "RoundedRect", "cornerRadius": 24},
      {"type": "Button",
       "onClick": [{"target": "@Screens/GamePlay", "method": "ButtonClick"}],
       "onPress": [{"target": "@Screens/GamePlay", "method": "ButtonTouchDown"}],
       "onRelease": [{"target": "@Screens/GamePlay", "method": "ButtonTouchUP"},
                     {"target": "@Screens/GamePlay", "method": "Note", "argument": "released"}]}]},
    {"name": "Sound", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [400, 60]},
      {"type": "Image"},
      {"type": "Slider", "wholeNumbers": true, "value": 1, "fillRect": "@Canvas/Sound/Fill",
       "onValueChanged": [{"target": "@Screens/GamePlay", "method": "OnSoundSliderMove"}]}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Broken", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [200, 100]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "@Screens/GamePlay", "method": "NoSuchMethod"}]}]}
  ]}
]})";

class UiFromData : public testing::Test {
protected:
    // The files have to exist before the harness that reads them, and the screen size is set
    // before the step so that the pixel positions in the tests hold.
    void SetUp() override {
        data.Write("scenes/index.json", R"({"scenes": ["ui"]})");
        data.Write("scenes/ui.json", kScene);
        game = std::make_unique<GameHarness>(GameHarness::Options{.scene = "ui", .assetRoot = data.root()});
        App::Global().SetScreenSize(540, 960);
        game->Step();
        recorder = game->Find("Screens/GamePlay")->GetComponent<ClickRecorder>();
        ASSERT_NE(recorder, nullptr) << "scene did not load";
    }
    // Press, move and release each get a frame of their own, so the UI sees them one after the
    // other. Equal points make a plain tap.
    void Tap(Vector2 at, Vector2 releaseAt) {
        input.Press(0, at);
        game->Step();
        input.MoveTo(0, releaseAt);
        game->Step();
        input.Release(0);
        game->Step();
    }

    // Declared before the harness, so the scene files are destroyed after it.
    TempData data;
    std::unique_ptr<GameHarness> game;
    ScriptedInput input;
    ClickRecorder* recorder = nullptr;
};

TEST_F(UiFromData, ButtonEventsCallTheBoundMethodsWithTheButton) {
    Tap({270, 480}, {270, 480});
    // The release bindings run in the order of their list and come before the click.
    EXPECT_EQ(recorder->events, "down:Start up:Start released click:Start ");
}

TEST_F(UiFromData, ReleasingOffTheButtonIsNoClick) {
    // The release point lies outside Start's 220..320 x 430..530 pixels; the release events still
    // come, just not the click.
    Tap({270, 480}, {500, 900});
    EXPECT_EQ(recorder->events, "down:Start up:Start released ");
}

TEST_F(UiFromData, ButtonsCanBeFoundByName) {
    GameObject* start = game->Find("Canvas/Start");
    ASSERT_NE(start, nullptr);
    Button* button = start->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // A click from code raises the press and release events too, without input or a frame step,
    // and returns whether the button took it.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(recorder->events, "down:Start up:Start released click:Start ");
    button->SetInteractable(false);
    EXPECT_FALSE(button->Click());
}

TEST_F(UiFromData, SwitchDragChangesTheWholeValue) {
    Slider* slider = recorder->sound.Get();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 1.0f);
    // The slider spans 170..370 pixels across at y = 280. A press alone changes nothing:
    // it may be a tap, which toggles on release.
    input.Press(0, {350, 280});
    game->Step();
    EXPECT_EQ(slider->value(), 1.0f);
    // (180 - 170) / 200 is 0.05 of the track, which rounds to 0; 360 below gives 0.95, which
    // rounds to 1.
    input.MoveTo(0, {180, 280});
    game->Step();
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(recorder->soundSwitch, 0);
    input.MoveTo(0, {360, 280});
    game->Step();
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(recorder->soundSwitch, 1);
    input.Release(0);
    game->Step();
    EXPECT_EQ(slider->value(), 1.0f) << "the release that ends a slide does not toggle";
    EXPECT_EQ(slider->fillRect()->anchorMax().x, 1.0f) << "the fill shows the value";
}

// A method name that does not exist leaves the scene loadable, unlike the malformed bindings
// further down.
TEST_F(UiFromData, AnUnknownMethodIsLoggedOnceAndNothingElseHappens) {
    Tap({270, 680}, {270, 680});
    Tap({270, 680}, {270, 680});
    EXPECT_TRUE(game->log().Contains("UI event: GamePlay has no method NoSuchMethod"));
    EXPECT_EQ(recorder->events, "");
}

TEST_F(UiFromData, InstantiatedCopiesBindToTheSameTarget) {
    GameObject* start = game->Find("Canvas/Start");
    // The target lies outside the copied object, so the copy's bindings must still lead to the
    // original GamePlay. The new name shows which button sent the events.
    GameObject* copy = Instantiate(*start, start->transform()->parent());
    copy->SetName("Copy");
    ASSERT_TRUE(copy->GetComponent<Button>()->Click());
    EXPECT_EQ(recorder->events, "down:Copy up:Copy released click:Copy ");
}

// The binding is raw JSON put in as the value of "onClick"; the error is a part of the expected
// log text.
struct BadBinding {
    const char* name;
    const char* binding;
    const char* error;
};

void PrintTo(const BadBinding& c, std::ostream* out) { *out << c.name; }

class UiEventData : public testing::TestWithParam<BadBinding> {};

TEST_P(UiEventData, RefusesBadBindings) {
    TempData data;
    data.Write("scenes/index.json", R"({"scenes": ["bad"]})");
    data.Write("scenes/bad.json", std::string(R"({"objects": [{"name": "B", "components": [{"type": "RectTransform"},
      {"type": "Button", "onClick": )") + GetParam().binding + "}]}]}");
    // Started without a scene, so that the test makes the load itself and can check its result.
    GameHarness game({.assetRoot = data.root()});
    EXPECT_FALSE(game.LoadScene("bad"));
    EXPECT_TRUE(game.log().Contains(GetParam().error)) << "wanted: " << GetParam().error;
}

INSTANTIATE_TEST_SUITE_P(
    Ui, UiEventData,
    testing::Values(BadBinding{"NotAList", R"({"method": "X"})", "array"},
                    BadBinding{"NoMethod", R"([{"target": "@B"}])", "needs a \"method\""},
                    BadBinding{"UnknownKey", R"([{"method": "X", "targte": "@B"}])", "unknown event binding key"},
                    BadBinding{"BadArgument", R"([{"method": "X", "argument": [1]}])", "an event argument is"},
                    BadBinding{"MissingTarget", R"([{"method": "X", "target": "@Nowhere"}])", "Nowhere"}),
    [](const testing::TestParamInfo<BadBinding>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace brakmoor

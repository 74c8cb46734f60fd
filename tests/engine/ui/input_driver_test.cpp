// The test input driver taps, holds and drags through the real input and UI.

#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/ui/event_system.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_test_tree.h"
#include "tests/support/game_harness.h"
#include "tests/support/input_driver.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Reads the pointer each frame like the helicopter does.
class PointerWatcher : public Component {
    BRAKMOOR_REFLECT(PointerWatcher)
public:
    int heldFrames = 0;
    int overUiFrames = 0;
    int downs = 0, ups = 0;
    bool backSeen = false;
    Vector3 last{0.0f};
    void Update() override {
        if (Input::GetMouseButton(0)) {
            ++heldFrames;
            // Updated only while the pointer is down, so after a release it still holds the last
            // held position, which the tests compare with the end of the gesture.
            last = Input::mousePosition();
            if (EventSystem::IsPointerTaken(0)) ++overUiFrames;
        }
        // The edges are counted outside the held branch, because the frame that reports the
        // release need not report the button as held.
        downs += Input::GetMouseButtonDown(0) ? 1 : 0;
        ups += Input::GetMouseButtonUp(0) ? 1 : 0;
        // Latched, so a back press seen in a single frame is still known after later frames have
        // run.
        backSeen = backSeen || Input::backPressed();
    }
};
BRAKMOOR_COMPONENT(PointerWatcher);

class InputDriver : public testing::Test {
protected:
    void SetUp() override {
        App::Global().SetScreenSize(540, 960);
        canvas = ui_test::MakeCanvas("Canvas");
        // Canvas units are half pixels, so the button is centred at (270, 180) and spans 195 to
        // 345 across. The gestures at a height of 600 to 700 pixels stay clear of it.
        button = ui_test::MakeButton("Start", canvas->transform(), {.position = {0, -600}, .size = {300, 150}});
        button->onClick().AddListener([this](const MessageArg&) { ++clicks; });
        watcher = GameObject::Create("Watcher")->AddComponent<PointerWatcher>();
        game.Step();
    }
    // As a member it is constructed before SetUp runs, so the game exists when the canvas and
    // watcher are created.
    GameHarness game;
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    PointerWatcher* watcher = nullptr;
    int clicks = 0;
};

TEST_F(InputDriver, TapObjectClicksTheButtonByPath) {
    ASSERT_TRUE(TapObject(game, "Canvas/Start"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_EQ(watcher->ups, 1);
    EXPECT_EQ(watcher->overUiFrames, 1) << "the game still sees the held pointer, flagged as taken by the UI";
    // A path that matches no object must be reported as false, so a mistyped path in a test is
    // noticed.
    EXPECT_FALSE(TapObject(game, "Canvas/Nothing"));
}

TEST_F(InputDriver, HoldKeepsThePointerDownForTheFrames) {
    Hold(game, {270, 700}, 30);
    EXPECT_EQ(watcher->heldFrames, 30);
    EXPECT_EQ(watcher->overUiFrames, 0) << "not on the UI";
    EXPECT_EQ(watcher->last, Vector3(270, 700, 0));
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputDriver, DragMovesThePointerToTheEnd) {
    Drag(game, {100, 700}, {400, 600}, 10);
    // One frame for the press at the start and one for each of the 10 moves.
    EXPECT_EQ(watcher->heldFrames, 11);
    EXPECT_EQ(watcher->last, Vector3(400, 600, 0));
    EXPECT_EQ(watcher->ups, 1);
}

TEST_F(InputDriver, DragAlongASliderSetsItsValue) {
    RectTransform* track = ui_test::MakeElement("Volume", canvas->transform(), {.position = {0, 400}, .size = {800, 60}});
    // The image gives the track a graphic for the press to land on.
    track->gameObject()->AddComponent<Image>();
    auto* slider = track->gameObject()->AddComponent<Slider>();
    // Starts outside the slider's expected values, so a listener that is not called cannot pass as
    // a change.
    float changed = -1;
    slider->onValueChanged().AddListener([&](const MessageArg& value) { changed = static_cast<float>(value.number()); });
    // The track spans 70..470 pixels at y = 680.
    Drag(game, {70, 680}, {370, 680}, 6);
    // The drag ends 300 pixels into a track 400 pixels long: (370 - 70) / 400 = 0.75.
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
    EXPECT_NEAR(changed, 0.75f, 1e-3f);
}

TEST_F(InputDriver, PressBackIsSeenOnce) {
    PressBack(game);
    EXPECT_TRUE(watcher->backSeen);
}

}  // namespace
}  // namespace brakmoor

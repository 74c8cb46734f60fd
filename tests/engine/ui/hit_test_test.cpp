// Which control a tap reaches when elements overlap, are switched off or sit in groups.

#include "engine/input/scripted_input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/platform/app.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_test_tree.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace brakmoor {
namespace {

using namespace ui_test;

// Builds small canvases of buttons, plays scripted fingers over them and checks which listeners
// fire. The first suite overlaps two buttons and applies one change from this list, either while
// building the tree or just before the first frame; the second records the order of press, release
// and click for one button. A finger action takes effect in the next stepped frame, so the tests
// step between an action and its check. The remaining tests cover a canvas in the world, two
// fingers at once, and the tints of held and disabled buttons.
enum class Change {
    None,
    UpperNotInteractable,
    UpperButtonDisabled,
    UpperNotRaycastTarget,
    UpperGroupPassesThrough,
    UpperGroupNotInteractable,
    UpperInactive,
    UpperTransparent,
    CanvasNotRaycastTarget,
    UpperOnLowerCanvas,
    UpperOnHigherCanvas,
};

// The two expectations are separate: an empty clicked with overUi true means the tap was swallowed
// by something that did not click.
struct HitCase {
    const char* name;
    Change change;
    const char* clicked;  // "" for none
    bool overUi;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter. Without it
// the struct would be printed as raw bytes.
void PrintTo(const HitCase& hit, std::ostream* out) { *out << hit.name; }

class UiHitTesting : public testing::TestWithParam<HitCase> {};

TEST_P(UiHitTesting, TapReaches) {
    GameHarness game;
    // Pixel positions in this test depend on this size: the middle of the screen is (270, 480).
    App::Global().SetScreenSize(540, 960);
    Canvas* canvas = MakeCanvas("Canvas");
    std::string clicked;
    Button* lower = MakeButton("Lower", canvas->transform(), {.size = {400, 400}});
    Transform* upperParent = canvas->transform();
    const Change change = GetParam().change;
    if (change == Change::UpperGroupPassesThrough || change == Change::UpperGroupNotInteractable) {
        // The group has no area of its own and sits in the middle of the canvas, so Upper keeps
        // the same place as in the cases without a group.
        RectTransform* groupRect = MakeElement("Group", canvas->transform(), {.size = {0, 0}});
        auto* group = groupRect->gameObject()->AddComponent<CanvasGroup>();
        // Each flag is switched off by its own case and stays on in the other, so the effects of
        // the two are tested apart.
        group->SetBlocksRaycasts(change != Change::UpperGroupPassesThrough);
        group->SetInteractable(change != Change::UpperGroupNotInteractable);
        upperParent = groupRect->transform();
    }
    if (change == Change::UpperOnLowerCanvas || change == Change::UpperOnHigherCanvas) {
        // The other canvas is made later in both cases, so with order -1 the expected click on
        // Lower shows that sorting order outranks creation order.
        upperParent = MakeCanvas("Other", 0.0f, change == Change::UpperOnHigherCanvas ? 1 : -1)->transform();
    }
    // Upper reaches from -100 to 300 units across and Lower from -200 to 200, so both lie under a
    // tap at 150. On a shared canvas Upper wins because it was added later.
    Button* upper = MakeButton("Upper", upperParent, {.position = {100, 0}, .size = {400, 400}});
    for (Button* button : {lower, upper}) {
        // The button pointer is copied into the listener, since the loop variable is gone by the
        // time the tap comes. The result string is shared by reference and must outlive the taps.
        button->onClick().AddListener([&clicked, button](const MessageArg& arg) {
            EXPECT_EQ(arg.object(), button) << "the click passes the button";
            clicked = button->name();
        });
    }
    switch (change) {
        case Change::UpperNotInteractable: upper->SetInteractable(false); break;
        // This switches off the Button component alone. Its Image stays enabled and still catches
        // the tap, so nothing is clicked, not even Lower.
        case Change::UpperButtonDisabled: upper->SetEnabled(false); break;
        case Change::UpperNotRaycastTarget: upper->GetComponent<Image>()->SetRaycastTarget(false); break;
        case Change::UpperInactive: upper->gameObject()->SetActive(false); break;
        // Colour plays no part in hit testing: an image with zero alpha is still expected to take
        // the tap.
        case Change::UpperTransparent: upper->GetComponent<Image>()->SetColor(Color::Clear()); break;
        case Change::CanvasNotRaycastTarget:
            // Both buttons sit on this canvas, so neither can be hit and the pointer does not
            // count as over the UI.
            canvas->SetRaycastTarget(false);
            if (Canvas* own = upper->GetComponentInParent<Canvas>()) own->SetRaycastTarget(false);
            break;
        // The group and sorting order cases were already set up while the tree was built, and None
        // needs no change.
        default: break;
    }
    game.Step();

    // Canvas units are half pixels here: the overlap (x 100..200 units right of the
    // middle) is at 270 + 75 pixels.
    ScriptedInput input;
    // 75 pixels right of the middle are 150 canvas units, a point covered by both buttons.
    input.Press(0, {270 + 75, 480});
    game.Step();
    EXPECT_EQ(EventSystem::IsPointerOverUI(0), GetParam().overUi);
    EXPECT_EQ(EventSystem::IsPointerTaken(0), GetParam().overUi);
    input.Release(0);
    game.Step();
    EXPECT_EQ(clicked, GetParam().clicked);
    // The taken flag is checked one frame after the frame that handled the release, not in that
    // frame itself.
    game.Step();
    EXPECT_FALSE(EventSystem::IsPointerTaken(0)) << "a lifted finger is no longer taken";
}

INSTANTIATE_TEST_SUITE_P(
    Ui, UiHitTesting,
    testing::Values(HitCase{"TopmostTakesIt", Change::None, "Upper", true},
                    HitCase{"NotInteractableStillBlocks", Change::UpperNotInteractable, "", true},
                    HitCase{"DisabledButtonKeepsItsImageBlocking", Change::UpperButtonDisabled, "", true},
                    HitCase{"NoRaycastTargetLetsThrough", Change::UpperNotRaycastTarget, "Lower", true},
                    HitCase{"GroupNotBlockingLetsThrough", Change::UpperGroupPassesThrough, "Lower", true},
                    HitCase{"GroupNotInteractableBlocks", Change::UpperGroupNotInteractable, "", true},
                    HitCase{"InactiveIsNotThere", Change::UpperInactive, "Lower", true},
                    HitCase{"TransparentStillTakesIt", Change::UpperTransparent, "Upper", true},
                    HitCase{"DecorationCanvasIsNotHit", Change::CanvasNotRaycastTarget, "", false},
                    HitCase{"LowerSortingOrderIsBelow", Change::UpperOnLowerCanvas, "Lower", true},
                    HitCase{"HigherSortingOrderIsAbove", Change::UpperOnHigherCanvas, "Upper", true}),
    [](const testing::TestParamInfo<HitCase>& param) { return std::string(param.param.name); });

// Events are written as one string with a space after each name, so a wrong order, a missing event
// and a repeated one all fail the same comparison.
struct TapCase {
    const char* name;
    Vector2 press;
    Vector2 release;
    const char* events;
};

void PrintTo(const TapCase& tap, std::ostream* out) { *out << tap.name; }

class UiButtonEvents : public testing::TestWithParam<TapCase> {};

TEST_P(UiButtonEvents, FireInOrder) {
    GameHarness game;
    App::Global().SetScreenSize(540, 960);
    Canvas* canvas = MakeCanvas("Canvas");
    Button* button = MakeButton("Start", canvas->transform(), {.size = {200, 200}});
    std::string events;
    button->onPress().AddListener([&](const MessageArg&) { events += "press "; });
    button->onRelease().AddListener([&](const MessageArg&) { events += "release "; });
    button->onClick().AddListener([&](const MessageArg&) { events += "click "; });
    game.Step();
    ScriptedInput input;
    input.Press(0, GetParam().press);
    game.Step();
    // One check serves both kinds of case: a press on the button gives true on both sides, and a
    // press elsewhere gives false on both.
    EXPECT_EQ(button->isPressed(), events == "press ");
    input.MoveTo(0, GetParam().release);
    game.Step();
    input.Release(0);
    game.Step();
    // A click needs press and release on the same button. Sliding off still sends the release,
    // while sliding on sends nothing because the button was not pressed.
    EXPECT_EQ(events, GetParam().events);
    EXPECT_FALSE(button->isPressed());
}

// The button spans 220..320 x 430..530 pixels.
INSTANTIATE_TEST_SUITE_P(Ui, UiButtonEvents,
                         testing::Values(TapCase{"TapOnIt", {270, 480}, {270, 480}, "press release click "},
                                         TapCase{"SlideWithinIt", {230, 440}, {310, 520}, "press release click "},
                                         TapCase{"SlideOffIt", {270, 480}, {400, 480}, "press release "},
                                         TapCase{"SlideOntoIt", {400, 480}, {270, 480}, ""},
                                         TapCase{"Elsewhere", {10, 10}, {10, 10}, ""}),
                         [](const testing::TestParamInfo<TapCase>& param) { return std::string(param.param.name); });

TEST(UiButtonEvents, WorldCanvasButtonIsHitThroughTheCamera) {
    GameHarness game;
    App::Global().SetScreenSize(540, 960);
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<Camera>();
    // A sign 10 units ahead, a bit to the right, turned a little; 100 canvas units a metre.
    GameObject* sign = GameObject::Create("Sign");
    sign->transform()->SetPosition({1, 0, 10});
    sign->transform()->SetRotation(Math::Euler(0, 20, 0));
    sign->transform()->SetLocalScale(Vector3(0.01f));
    sign->AddComponent<RectTransform>()->SetSizeDelta({300, 300});
    sign->AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    Button* button = MakeButton("Press", sign->transform(), {.size = {200, 200}});
    int clicks = 0;
    button->onClick().AddListener([&](const MessageArg&) { ++clicks; });
    game.Step();
    const Vector3 centre = camera->WorldToScreenPoint(button->transform()->position());
    Vector2 mapped;
    // The button's middle is projected in two ways, by the camera from its world position and by
    // the UI from its local point. They must agree, or taps would land beside what is drawn.
    ASSERT_TRUE(UiSystem::Instance().LocalToScreen(*button->GetComponent<RectTransform>(), {0, 0}, mapped));
    EXPECT_NEAR(mapped.x, centre.x, 0.01f);
    EXPECT_NEAR(mapped.y, centre.y, 0.01f);

    ScriptedInput input;
    input.Press(0, {centre.x, centre.y});
    game.Step();
    input.Release(0);
    game.Step();
    EXPECT_EQ(clicks, 1);
    // Beside the button, still on the sign's canvas but not on any graphic.
    const Vector3 beside = camera->WorldToScreenPoint(button->transform()->TransformPoint({130, 0, 0}));
    // 130 units from the middle is past the button's edge at 100 and still inside the canvas's
    // edge at 150.
    input.Press(0, {beside.x, beside.y});
    game.Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
    input.Release(0);
    game.Step();
    EXPECT_EQ(clicks, 1);
}

TEST(UiButtonEvents, SecondFingerPressesAnotherButtonWhileTheFirstHolds) {
    GameHarness game;
    App::Global().SetScreenSize(540, 960);
    Canvas* canvas = MakeCanvas("Canvas");
    Button* left = MakeButton("Left", canvas->transform(), {.position = {-300, 0}, .size = {200, 200}});
    Button* right = MakeButton("Right", canvas->transform(), {.position = {300, 0}, .size = {200, 200}});
    std::string events;
    for (Button* button : {left, right}) {
        button->onClick().AddListener([&events, button](const MessageArg&) { events += button->name() + " "; });
    }
    game.Step();
    ScriptedInput input;
    input.Press(0, {270 - 150, 480});
    game.Step();
    // The first finger stays down on Left, 300 units or 150 pixels from the middle. The second
    // must neither cancel that press nor be taken for it, so Right clicks first and Left when its
    // own finger lifts.
    input.Press(1, {270 + 150, 480});
    game.Step();
    input.Release(1);
    game.Step();
    EXPECT_EQ(events, "Right ");
    input.Release(0);
    game.Step();
    EXPECT_EQ(events, "Right Left ");
}

TEST(UiButtonEvents, ButtonDisabledWhileHeldNeverClicks) {
    GameHarness game;
    App::Global().SetScreenSize(540, 960);
    Canvas* canvas = MakeCanvas("Canvas");
    Button* button = MakeButton("Upgrade", canvas->transform(), {.size = {200, 200}});
    int clicks = 0;
    button->onClick().AddListener([&](const MessageArg&) { ++clicks; });
    game.Step();
    ScriptedInput input;
    input.Press(0, {270, 480});
    game.Step();
    // The change falls between press and release: the press was accepted, yet the lift over the
    // button must not count as a click.
    button->SetInteractable(false);
    input.Release(0);
    game.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->GetComponent<Image>()->tint(), button->disabledColor()) << "shows the disabled tint";
}

TEST(UiButtonEvents, PressedTintShowsWhileHeld) {
    GameHarness game;
    App::Global().SetScreenSize(540, 960);
    Canvas* canvas = MakeCanvas("Canvas");
    Button* button = MakeButton("Start", canvas->transform(), {.size = {200, 200}});
    game.Step();
    ScriptedInput input;
    input.Press(0, {270, 480});
    game.Step();
    EXPECT_EQ(button->GetComponent<Image>()->tint(), button->pressedColor());
    input.Release(0);
    game.Step();
    // The tint goes back in the frame that handles the release, although the finger was lifted
    // over the button.
    EXPECT_EQ(button->GetComponent<Image>()->tint(), button->normalColor());
}

}  // namespace
}  // namespace brakmoor

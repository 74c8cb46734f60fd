// The screen lifecycle through the real UI: hidden until opened, input accepted 0.1 s
// after the load completes, clicks routed by name, element placement, the GUI camera
// and the back key.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/core/main_director.h"
#include "game/ui/gui_controller.h"
#include "game/ui/gui_move.h"
#include "game/ui/screen_base.h"
#include "tests/support/game_harness.h"
#include "tests/support/input_driver.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Drives one ScreenBase in a small scene through its life: InitScreen shows it,
// OnScreenLoadComplete starts the delay before input, ExitScreen hides it again. Ok is both a tap
// target and the screen's backButton and calls ButtonClick, which checks for input; Again calls
// InitScreen directly with an argument. Panel and Off are the elements the screen moves, one
// active and one not. Refused and accepted clicks are told apart by the log, which is why
// isLogEnabled is set. The fixture turns off the shared GuiMove::tweenEnabled, so moves land at
// once unless a test turns it on.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Gui", "components": [ { "type": "Camera" }, { "type": "GuiController" } ],
    "children": [
      { "name": "Canvas",
        "components": [ { "type": "RectTransform" }, { "type": "Canvas" }, { "type": "CanvasScaler" } ],
        "children": [
          { "name": "Screen",
            "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] },
                            { "type": "ScreenBase", "isLogEnabled": true, "backButton": "@Gui/Canvas/Screen/Content/Ok",
                              "screenObjects": ["@Gui/Canvas/Screen/Content/Panel", "@Gui/Canvas/Screen/Content/Off"] } ],
            "children": [
              { "name": "Content", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] } ],
                "children": [
                  { "name": "Panel", "components": [
                      { "type": "RectTransform", "anchoredPosition": [0, -1500], "sizeDelta": [200, 200] },
                      { "type": "GuiMove", "targetPos": [0, 300, 0], "tweenDuration": 0.5 } ] },
                  { "name": "Off", "active": false, "components": [
                      { "type": "RectTransform", "anchoredPosition": [0, 10], "sizeDelta": [200, 200] },
                      { "type": "GuiMove", "targetPos": [0, 900, 0] } ] },
                  { "name": "Ok", "components": [
                      { "type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [500, 200] },
                      { "type": "Image" },
                      { "type": "Button", "onClick": [ { "target": "@Gui/Canvas/Screen", "method": "ButtonClick" } ] } ] },
                  { "name": "Again", "components": [
                      { "type": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [500, 200] },
                      { "type": "Image" },
                      { "type": "Button", "onClick": [ { "target": "@Gui/Canvas/Screen", "method": "InitScreen",
                                                         "argument": "Again" } ] } ] } ] } ] } ] } ] } ] })";

class ScreenFramework : public testing::Test {
protected:
    void SetUp() override {
        // Static, so it applies to every GuiMove in the process; set before the scene loads so
        // that no element starts out tweening.
        GuiMove::tweenEnabled = false;
        data.Write("scenes/index.json", R"({"scenes": ["screens"]})");
        data.Write("scenes/screens.json", kScene);
        game = std::make_unique<GameHarness>(GameHarness::Options{.scene = "screens", .assetRoot = data.root()});
        screen = FindObjectOfType<ScreenBase>();
        ASSERT_NE(screen, nullptr);
        // Lets the scene's objects run their first frame, so the tests begin with a screen that
        // has hidden itself.
        game->Step(1);
    }
    // Restores the shared switch for the tests that run after this one in the same process.
    void TearDown() override { GuiMove::tweenEnabled = true; }

    // A missing object gives -1 in both coordinates, which equals none of the positions in the
    // scene, so an exact comparison fails instead of crashing on null.
    Vector2 Anchored(std::string_view path) const {
        GameObject* object = FindObject(path);
        return object ? object->GetComponent<RectTransform>()->anchoredPosition() : Vector2(-1.0f);
    }

    // Outlives the harness, which reads its scene files from here.
    TempData data;
    std::unique_ptr<GameHarness> game;
    ScreenBase* screen = nullptr;
};

TEST_F(ScreenFramework, StartsHiddenAndShowsWhenOpened) {
    EXPECT_FALSE(screen->isShown());
    // The tap helper returns false because the button is not showing, so nothing is clicked.
    EXPECT_FALSE(TapObject(*game, "Gui/Canvas/Screen/Content/Ok"));
    screen->InitScreen();
    EXPECT_TRUE(screen->isShown());
    // Shown and accepting input are separate states; opening sets only the first.
    EXPECT_FALSE(screen->isUpdateInput);
    EXPECT_EQ(MainDirector::_currentScreen.Get(), screen);
}

TEST_F(ScreenFramework, InputIsAcceptedATenthOfASecondAfterLoadComplete) {
    screen->InitScreen();
    screen->OnScreenLoadComplete();
    ASSERT_TRUE(TapObject(*game, "Gui/Canvas/Screen/Content/Ok"));  // two frames: 0.044 s
    // The tap does reach the button and its binding; the screen itself turns the click away, and
    // this log line is the evidence.
    EXPECT_EQ(game->log().Count("Ok is not in active screen"), 1);
    EXPECT_FALSE(game->log().Contains("On Button Click: Ok"));

    // Five frames at 1/45 s since the load completed. Four would be 0.089 s, still short of the
    // delay.
    game->Step(3);  // 0.111 s after the open
    EXPECT_TRUE(screen->isUpdateInput);
    // Removes the earlier refusal, so that the checks below see only the second tap.
    game->log().Clear();
    ASSERT_TRUE(TapObject(*game, "Gui/Canvas/Screen/Content/Ok"));
    EXPECT_EQ(game->log().Count("On Button Click: Ok"), 1);
    EXPECT_FALSE(game->log().Contains("is not in active screen"));
}

TEST_F(ScreenFramework, OpenedWithoutLoadCompleteNeverAcceptsInput) {
    screen->InitScreen();
    // One second, ten times the delay, so the screen is not merely late.
    game->Step(45);
    EXPECT_FALSE(screen->isUpdateInput);
}

TEST_F(ScreenFramework, ExitHidesAndStopsInput) {
    screen->InitScreen();
    screen->OnScreenLoadComplete();
    // 0.222 s, well past the delay, so that the exit below has accepted input to take away.
    game->Step(10);
    ASSERT_TRUE(screen->isUpdateInput);
    screen->ExitScreen();
    EXPECT_FALSE(screen->isShown());
    EXPECT_FALSE(screen->isUpdateInput);
}

TEST_F(ScreenFramework, ADataBindingOpensTheScreenWithItsCaller) {
    screen->InitScreen();
    // Works although the load was never reported complete: this binding names InitScreen itself
    // and does not pass through the check in ButtonClick. The argument in the scene, "Again", ends
    // up as source().
    ASSERT_TRUE(TapObject(*game, "Gui/Canvas/Screen/Content/Again"));
    EXPECT_EQ(screen->source(), "Again");
    EXPECT_TRUE(screen->isShown());
}

TEST_F(ScreenFramework, ElementsGoToTheirTargetAndBackOnlyWhenActiveThemselves) {
    screen->InitScreen(true);
    // Looked up while the screen is open and kept, because the position is read again after
    // ExitScreen, when the content is hidden.
    RectTransform* panel = FindObject("Gui/Canvas/Screen/Content/Panel")->GetComponent<RectTransform>();
    EXPECT_EQ(panel->anchoredPosition(), Vector2(0, 300));
    screen->ExitScreen();
    screen->InitScreen();
    EXPECT_EQ(panel->anchoredPosition(), Vector2(0, 300)) << "moves land at once without tweening";
    screen->ExitScreen();
    EXPECT_EQ(panel->anchoredPosition(), Vector2(0, -1500)) << "a zero exit returns to the start";

    GameObject* off = nullptr;
    // Searched by name among the root's children, which does not depend on the object being active
    // as a lookup of visible elements would.
    for (int i = 0; i < screen->screenRoot()->transform()->childCount(); ++i) {
        GameObject* child = screen->screenRoot()->transform()->GetChild(i)->gameObject();
        if (child->name() == "Off") off = child;
    }
    ASSERT_NE(off, nullptr);
    // Its GuiMove has a target of (0, 900), so staying at 10 shows that the move was never
    // applied, even after two openings.
    EXPECT_EQ(off->GetComponent<RectTransform>()->anchoredPosition(), Vector2(0, 10)) << "inactive: never placed";
}

TEST_F(ScreenFramework, TweenedOpenGlidesFromTheStartToTheTarget) {
    // Has to be on before InitScreen, which is where the moves begin. TearDown needs no extra
    // care, as it sets the same value.
    GuiMove::tweenEnabled = true;
    screen->InitScreen();
    // No frame has passed since the open, so the element still stands at its start.
    EXPECT_EQ(Anchored("Gui/Canvas/Screen/Content/Panel"), Vector2(0, -1500));
    // About 0.133 s of the 0.5 s tween. Only the range is checked, so the easing curve can change
    // freely.
    game->Step(6);
    const Vector2 midway = Anchored("Gui/Canvas/Screen/Content/Panel");
    EXPECT_GT(midway.y, -1500.0f);
    EXPECT_LT(midway.y, 300.0f);
    // 26 frames in total, about 0.578 s.
    game->Step(20);  // past 0.5 s
    EXPECT_EQ(Anchored("Gui/Canvas/Screen/Content/Panel"), Vector2(0, 300));
}

TEST_F(ScreenFramework, GuiCameraIsFetchedAgainOnceDestroyed) {
    GameObject* gui = FindObject("Gui");
    Camera* first = GuiController::GetGuiCam();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject(), gui);
    EXPECT_NE(GuiController::GetMainCanvas(), nullptr);
    Destroy(first);
    // Lets the destruction take effect before a new camera is added to the same object. GetGuiCam
    // must then notice that the camera it returned earlier is gone and look again.
    game->Step(1);
    Camera* second = gui->AddComponent<Camera>();
    EXPECT_EQ(GuiController::GetGuiCam(), second);
}

TEST_F(ScreenFramework, BackKeyClicksTheBackButtonOfTheOpenScreen) {
    PressBack(*game);
    game->Step(1);
    EXPECT_FALSE(game->log().Contains("Ok is not in active screen")) << "hidden screens ignore the back key";
    // OnScreenLoadComplete is left out on purpose: the refusal that the screen logs proves that
    // the back key arrived as a click on Ok, with no need to wait for input.
    screen->InitScreen();
    PressBack(*game);
    game->Step(1);
    EXPECT_EQ(game->log().Count("Ok is not in active screen"), 1);
}

}  // namespace
}  // namespace brakmoor

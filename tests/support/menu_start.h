#pragma once
// One start of the game for screen tests: the shipped start-up scene on a store of the
// test's own, run through the preloader until the gameplay screen takes taps. Points
// and taps address UI elements by their path under the persistent "Gui" object.

#include "engine/core/math.h"
#include "engine/render/rect.h"
#include "tests/support/game_start.h"

#include <string>
#include <string_view>

namespace brakmoor {

class GamePlayScreen;
class RectTransform;
class ScreenBase;

class MenuStart : public GameStart {
public:
    static constexpr std::string_view kScreens = "Gui/Canvas/";

    explicit MenuStart(const std::string& storePath, const std::string& assetRoot = {});

    // Runs the preloader until it has asked for the saved progress; false if it never did.
    bool RunPreloader();
    // Through the preloader to the gameplay screen accepting input; false if it never did.
    bool ReachMenu();
    // Then on until the level is laid and the flow takes a Start; false if it never was.
    bool ReachLevelReady();
    // Steps until the screen takes input (its open delay and moves are over).
    bool WaitForInput(const ScreenBase& screen);

    // A window point at a fraction (0..1 from the lower left) of an element's rectangle.
    Vector2 PointIn(std::string_view path, float fx = 0.5f, float fy = 0.5f);
    // An element's rectangle in window points (from the lower left), laid out and drawn afresh.
    Rect ScreenRect(const RectTransform& element);
    Rect ScreenRect(std::string_view path);
    // Taps the middle of the element; false when it is not showing.
    bool TapUi(std::string_view path);
    GameObject* Ui(std::string_view path);
};

}  // namespace brakmoor

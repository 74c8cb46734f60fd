#pragma once
// The shipped game for the helicopter's tests: the start-up scene on a store in memory,
// the first world loaded and set up, the gameplay screen taking taps.

#include "engine/core/math.h"
#include "engine/platform/store/prefs.h"
#include "tests/support/game_harness.h"

#include <string_view>

namespace brakmoor {

class Camera;
class HelicopterController;

class HeliGame {
public:
    static constexpr std::string_view kStart = "Gui/Canvas/GamePlay/Content/StartGroup/Start";

    HeliGame();

    GameHarness& game() { return game_; }
    HelicopterController& heli() { return *heli_; }
    // The main camera as the helicopter aims with it.
    const Camera& view() const;
    Transform& soldier() const;

    // True once the menu was reached (the world set up, the screen taking taps).
    bool ready() const { return ready_; }
    // Taps "Start" and steps until the helicopter supports and the camera rides it.
    bool StartRun();
    // The window point at the middle of a UI element (by path from the scene's roots).
    Vector2 PointOf(std::string_view path);

private:
    Prefs store_;
    GameHarness game_;
    HelicopterController* heli_ = nullptr;
    bool ready_ = false;
};

}  // namespace brakmoor

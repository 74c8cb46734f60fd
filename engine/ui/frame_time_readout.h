#pragma once
// The frame-time readout (the app's F3 and the game's settings switch it): over the last
// second of shown frames, the average and worst time between frames, what a frame cost
// to run and show, and frames shown per second. Drawn last in the GUI pass; one per
// engine. The game's own frame rate is not touched by it.

#include "engine/render/rect.h"

#include <array>

namespace brakmoor {

class FrameTimeReadout {
public:
    static constexpr int kWindow = 45;

    static FrameTimeReadout& Instance();
    static FrameTimeReadout* TryInstance();

    bool shown() const { return shown_; }
    void SetShown(bool shown) { shown_ = shown; }

    // Takes this frame's measures (Time::shownFrameInterval, shownFrameWork) and draws.
    void Draw();
    // Where it is drawn on a screen of this size (GUI pixels, from the top): along the
    // bottom-left edge, below anything a screen lays out, so no HUD lies under it.
    static Rect Place(int screenWidth, int screenHeight);
    // Intervals and costs in seconds; kept apart from Draw for tests.
    void Sample(float interval, float work);
    const char* text() const { return text_; }

private:
    std::array<float, kWindow> intervals_{};
    std::array<float, kWindow> work_{};
    int count_ = 0;
    int next_ = 0;
    char text_[128] = {};
    bool shown_ = false;
};

}  // namespace brakmoor

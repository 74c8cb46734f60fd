#pragma once
// The one pump for the platform's events, called once a frame before the engine frame
// (Display::PumpEvents does). Window and app events become App pause, resume and quit;
// pointer and key events become InputEvents in game-screen pixels (origin bottom-left)
// for the running engine's input sink. The backend (SDL) is sdl_event_pump.cpp alone.

#include "engine/platform/input_event.h"

namespace brakmoor {

// How a window point reaches the game screen: window points to drawable pixels, then
// the letterboxed area of the game screen inside the drawable. The default (no area)
// takes window points as game-screen pixels of App's screen size.
struct ScreenMapping {
    int windowWidth = 0, windowHeight = 0;  // window points; fingers come as fractions of these
    double toDrawableX = 1, toDrawableY = 1;
    int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;  // drawable pixels
    int screenWidth = 0, screenHeight = 0;                    // game-screen pixels
};

// What happened to the window during one pump, for the display to act on.
struct WindowChanges {
    bool resized = false;
    bool moved = false;
    bool displayChanged = false;  // the window went to another display, or displays came or went
};

// Where the pump sends input: the running engine's input system puts itself here.
class InputEventSink {
public:
    virtual void Queue(const InputEvent& event) = 0;

protected:
    ~InputEventSink() = default;
};

class EventPump {
public:
    // Handles every pending event; false when a quit arrived.
    static bool Pump(const ScreenMapping& mapping = {}, WindowChanges* changes = nullptr);
    // The running engine's sink (null: input events are dropped).
    static void SetInputSink(InputEventSink* sink);
    static InputEventSink* inputSink();
    // Off while a recording is replayed: the window's focus then neither pauses nor
    // resumes, since the recording's own pauses do.
    static void SetFollowsFocus(bool follows);
};

}  // namespace brakmoor

#pragma once
// All that game code reads of input, as static calls from anywhere (game/ never reads
// InputSystem itself): touches with phase and finger
// id, the primary pointer as mouse button 0, keys, and the game controllers as one pad. Everything reads the state the
// frame began with; with no engine running all of it reads as nothing held.

#include "engine/core/math.h"
#include "engine/platform/key_code.h"
#include "engine/platform/pad_control.h"
#include "engine/input/touch.h"

namespace brakmoor {

class Input {
public:
    // Touches in the order their fingers went down, the mouse's left button included.
    static int touchCount();
    // A copy of touch i (0 <= i < touchCount()); a default touch outside that range.
    static Touch GetTouch(int index);

    // Button 0 is the primary pointer (the mouse, or the first finger on a touch screen).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, origin bottom-left; z is 0. Keeps its last value after the pointer lifts.
    static Vector3 mousePosition();
    // The finger id of the primary pointer while it is held (the mouse is 0), else -1.
    static int primaryFingerId();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Escape, the platform's back key or the pad's B went down this frame.
    static bool backPressed();

    static bool padConnected();
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonDown(PadButton button);
    static bool padAnyButtonDown();
    // Behind the dead zone: 0 at its edge to 1 at the rim, y up.
    static Vector2 padStick(PadStick stick);
    // 0..1 behind a small dead zone.
    static float padTrigger(PadAxis trigger);
    // A controller was unplugged this frame.
    static bool padUnplugged();
    // While the game plays with the pad (the left stick aims, A fires) the stick's
    // flicks and A leave the menus' focus alone; the D-pad still moves it.
    static void SetPadAims(bool aims);
};

}  // namespace brakmoor

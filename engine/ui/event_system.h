#pragma once
// What world input asks the UI: whether a finger is on the UI, so a touch the UI took
// can be ignored by the game. Finger ids are those of Input::GetTouch.

#include "engine/core/math.h"

namespace brakmoor {

class GameObject;

class EventSystem {
public:
    // The finger is over a raycast-target graphic this frame.
    static bool IsPointerOverUI(int fingerId);
    // The finger's press began on the UI (it stays taken until it lifts).
    static bool IsPointerTaken(int fingerId);
    // Any finger is over the UI this frame.
    static bool IsPointerOverUI();
    // The object of the topmost raycast-target graphic at a window point; null for none.
    static GameObject* ObjectAt(Vector2 screenPoint);
};

}  // namespace brakmoor

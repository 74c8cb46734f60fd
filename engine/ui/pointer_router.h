#pragma once
// The UI's touch routing: the topmost raycast-target graphic under a finger takes it,
// and its nearest enabled control (Button, Slider) gets press, drag, release and click
// when interactable. A finger whose press began on the UI counts as taken until it
// lifts; the game still sees every touch.

#include "engine/core/ref.h"
#include "engine/input/input_system.h"

#include <array>

namespace brakmoor {

class Selectable;
class UiLayout;

class PointerRouter {
public:
    // Routes the frame's touches; true when a finger went down this frame.
    bool Route(UiLayout& layout);

    bool IsPointerOverUI(int fingerId) const;
    bool IsPointerTaken(int fingerId) const;
    bool IsAnyPointerOverUI() const;

private:
    struct PointerState {
        Ref<Selectable> pressed;
        bool over = false;
        bool taken = false;
    };
    // Fingers that lifted let go of the UI.
    void ReleaseAll();

    std::array<PointerState, InputSystem::kMaxTouches> pointers_{};
};

}  // namespace brakmoor

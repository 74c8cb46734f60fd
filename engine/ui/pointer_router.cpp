/*
 * Turns the frame's touches into control callbacks, keeping one state slot per finger id. Route
 * raycasts each touch, finds the control under it, and lets the touch phase decide which of down,
 * drag, up and click to send. A press belongs to the control where it began, and later phases only
 * compare that control with what lies under the finger now. Slots without a touch this frame are
 * reset, so the queries at the end answer from the latest Route.
 */
#include "engine/ui/pointer_router.h"

#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_layout.h"

namespace brakmoor {

bool PointerRouter::Route(UiLayout& layout) {
    const auto& touches = InputSystem::Instance().touches();
    if (touches.empty()) {
        ReleaseAll();
        return false;
    }
    layout.MarkStale();
    bool down = false;
    std::array<bool, InputSystem::kMaxTouches> seen{};
    for (const Touch& touch : touches) {
        // The id indexes pointers_ and seen, so one outside 0 to kMaxTouches - 1 is skipped.
        if (touch.fingerId < 0 || touch.fingerId >= InputSystem::kMaxTouches) continue;
        PointerState& state = pointers_[static_cast<size_t>(touch.fingerId)];
        seen[static_cast<size_t>(touch.fingerId)] = true;
        Graphic* hit = layout.Raycast(touch.position);
        Selectable* under = UiLayout::FindHandler(hit);
        PointerEvent event{touch.fingerId, touch.position, touch.deltaPosition, false};
        state.over = hit != nullptr;
        Selectable* pressed = state.pressed.Get();
        // A control disabled in mid-press loses it here. Clearing the local pointer too keeps the
        // switch below from sending it a drag, release or click.
        if (pressed && !pressed->isActiveAndEnabled()) {
            pressed->ClearPress();
            state.pressed = nullptr;
            pressed = nullptr;
        }
        switch (touch.phase) {
            case TouchPhase::Began:
                down = true;
                state = PointerState{};
                // taken is set only at the start of a press, while over follows the finger on
                // every touch. A finger that lands beside the UI and slides onto it is over but
                // not taken.
                state.over = state.taken = hit != nullptr;
                if (under && under->IsInteractable()) {
                    state.pressed = under;
                    event.inside = true;
                    under->OnPointerDown(event);
                    // A callback may change the UI, so the layout is marked stale again before the
                    // next touch is raycast.
                    layout.MarkStale();
                }
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (pressed) {
                    event.inside = under == pressed;
                    if (touch.phase == TouchPhase::Moved) {
                        pressed->OnDrag(event);
                        layout.MarkStale();
                    }
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // The slot lets go before the callbacks run, and the local pointer carries them.
                // taken keeps its value for the rest of this frame and falls once the finger is
                // missing from the touches.
                state.pressed = nullptr;
                if (pressed) {
                    event.inside = under == pressed;
                    pressed->OnPointerUp(event);
                    layout.MarkStale();
                    // A click needs a real lift over the control that was pressed, still
                    // interactable after its release callback. A canceled touch gets the release
                    // but no click.
                    if (touch.phase == TouchPhase::Ended && event.inside && pressed->IsInteractable()) {
                        pressed->OnPointerClick(event);
                    }
                }
                break;
        }
    }
    // A finger that vanished without an Ended or Canceled touch is caught here, so its control
    // does not stay pressed.
    for (size_t i = 0; i < pointers_.size(); ++i) {
        if (seen[i]) continue;
        if (Selectable* pressed = pointers_[i].pressed.Get()) pressed->ClearPress();
        pointers_[i] = PointerState{};
    }
    return down;
}

void PointerRouter::ReleaseAll() {
    for (PointerState& state : pointers_) {
        if (Selectable* pressed = state.pressed.Get()) pressed->ClearPress();
        state = PointerState{};
    }
}

bool PointerRouter::IsPointerOverUI(int fingerId) const {
    if (fingerId < 0 || fingerId >= InputSystem::kMaxTouches) return false;
    return pointers_[static_cast<size_t>(fingerId)].over;
}

bool PointerRouter::IsPointerTaken(int fingerId) const {
    if (fingerId < 0 || fingerId >= InputSystem::kMaxTouches) return false;
    return pointers_[static_cast<size_t>(fingerId)].taken;
}

bool PointerRouter::IsAnyPointerOverUI() const {
    for (const PointerState& state : pointers_) {
        if (state.over) return true;
    }
    return false;
}

}  // namespace brakmoor

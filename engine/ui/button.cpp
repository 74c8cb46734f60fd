/*
 * Passes presses, releases and clicks, from pointers or from code, to the bound events.
 */
#include "engine/ui/button.h"

namespace brakmoor {

// True means all three events were invoked, false that none was.
bool Button::Click() {
    if (!IsInteractable()) return false;
    onPress_.Invoke(MessageArg(static_cast<Object*>(this)));
    onRelease_.Invoke(MessageArg(static_cast<Object*>(this)));
    onClick_.Invoke(MessageArg(static_cast<Object*>(this)));
    return true;
}

void Button::OnPointerDown(const PointerEvent& event) {
    // The base handles the event before any bound method runs.
    Selectable::OnPointerDown(event);
    onPress_.Invoke(MessageArg(static_cast<Object*>(this)));
}

void Button::OnPointerUp(const PointerEvent& event) {
    Selectable::OnPointerUp(event);
    onRelease_.Invoke(MessageArg(static_cast<Object*>(this)));
}

void Button::OnPointerClick(const PointerEvent& /*event*/) { onClick_.Invoke(MessageArg(static_cast<Object*>(this))); }

}  // namespace brakmoor

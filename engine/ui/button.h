#pragma once
// A control with click, press and release events. Press fires when a pointer goes down
// on it, release when that pointer lifts (wherever it is), click after the release when
// the pointer lifted over the button. Each event passes the button to bound methods:
//   "onClick": [{"target": "@Screens/GamePlay", "method": "ButtonClick"}]

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace brakmoor {

class Button : public Selectable {
    BRAKMOOR_REFLECT(Button)
public:
    UiEvent& onClick() { return onClick_; }
    UiEvent& onPress() { return onPress_; }
    UiEvent& onRelease() { return onRelease_; }

    // Clicks from code (bots): press, release and click at once when interactable.
    bool Click();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    UiEvent onClick_;
    UiEvent onPress_;
    UiEvent onRelease_;
};

BRAKMOOR_COMPONENT(Button, BRAKMOOR_BASE(Selectable), BRAKMOOR_FIELD_AS(onClick, onClick_), BRAKMOOR_FIELD_AS(onPress, onPress_),
                   BRAKMOOR_FIELD_AS(onRelease, onRelease_));

}  // namespace brakmoor

#pragma once
// A control with click, press and release events. Press fires when a pointer goes down
// on it, release when that pointer lifts (wherever it is), click after the release when
// the pointer lifted over the button. Each event passes the button to bound methods:
//   "onClick": [{"target": "@Screens/GamePlay", "method": "ButtonClick"}]
// From the keyboard (see ui_keyboard.cpp): Space or Enter presses the focused button, or
// the default one ("isDefault") that a tap could reach; "shortcutDigit" 1-9 presses it
// with that digit key. Both go through Click, so a button that is not interactable
// stays unpressed.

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

    bool isDefault() const { return isDefault_; }
    void SetDefault(bool on) { isDefault_ = on; }
    int shortcutDigit() const { return shortcutDigit_; }
    void SetShortcutDigit(int digit) { shortcutDigit_ = digit; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    UiEvent onClick_;
    UiEvent onPress_;
    UiEvent onRelease_;
    bool isDefault_ = false;
    int shortcutDigit_ = -1;  // none
};

BRAKMOOR_COMPONENT(Button, BRAKMOOR_BASE(Selectable), BRAKMOOR_FIELD_AS(onClick, onClick_), BRAKMOOR_FIELD_AS(onPress, onPress_),
                   BRAKMOOR_FIELD_AS(onRelease, onRelease_), BRAKMOOR_FIELD_AS(isDefault, isDefault_),
                   BRAKMOOR_FIELD_AS(shortcutDigit, shortcutDigit_));

}  // namespace brakmoor

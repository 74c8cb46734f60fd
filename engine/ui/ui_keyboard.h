#pragma once
// The UI's keyboard: Tab moves a focus over the controls a tap could reach in reading
// order, an arrow to the nearest one that lies that way on screen (none: it stays put),
// Space or Enter presses the focused control (or the default button), Left and Right
// move a focused slider, digits press buttons that have them as shortcuts. The
// focus is drawn as a ring while the keyboard is in use; a touch hides it. A game
// controller's D-pad and left stick move the focus as the arrows do, and A presses.
// A key reaches only what a tap could: a control under a popup or a covering screen, or
// one switched off (a greyed upgrade), is left alone.

#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <vector>

namespace brakmoor {

class Selectable;
class UiLayout;

class UiKeyboard {
public:
    UiKeyboard();

    // Acts on the frame's key presses.
    void Route(UiLayout& layout);
    // Draws the focus ring into the focused control's canvas list (after a full layout).
    void EmitFocusRing(UiLayout& layout);

    Selectable* focused() const;
    bool focusShown() const { return focusShown_; }
    void SetFocus(Selectable* control, bool shown);
    // The player went back to pointing.
    void HideFocus() { focusShown_ = false; }
    // Whether a tap at the middle of the control would reach it (nothing covers it).
    static bool Reachable(UiLayout& layout, Selectable& control);

private:
    void MoveFocus(UiLayout& layout, int step);
    // Screen direction, y up.
    void MoveFocusToward(UiLayout& layout, Vector2 direction);
    // Gathers the reachable controls; false when the key only showed where the focus is
    // (the default button, else the first control) or there is nothing to focus.
    bool ReadyToMove(UiLayout& layout);
    void PressDefault(UiLayout& layout);
    void PressShortcut(UiLayout& layout, int digit);
    // The controls a tap could reach, top to bottom and left to right.
    void GatherReachable(UiLayout& layout);

    std::vector<Selectable*> reachable_;  // scratch for key presses
    Ref<Selectable> focus_;
    bool focusShown_ = false;
};

}  // namespace brakmoor

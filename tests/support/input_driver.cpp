/*
 * Drives a running game by changing a ScriptedInput and stepping frames in between. Tap is a Hold
 * of one frame, and TapObject gets its point from ScreenPoint before tapping. Each touch ends with
 * a frame after the release, so the game runs once with the finger lifted before the call returns.
 */
#include "tests/support/input_driver.h"

#include "engine/core/game_object.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/support/game_harness.h"

#include <algorithm>

namespace brakmoor {

void Tap(GameHarness& game, Vector2 point, int finger) { Hold(game, point, 1, finger); }

void Hold(GameHarness& game, Vector2 point, int frames, int finger) {
    ScriptedInput input;
    input.Press(finger, point);
    game.Step(std::max(frames, 1));
    input.Release(finger);
    game.Step();
}

void Drag(GameHarness& game, Vector2 from, Vector2 to, int frames, int finger) {
    ScriptedInput input;
    input.Press(finger, from);
    game.Step();
    const int steps = std::max(frames, 1);
    for (int i = 1; i <= steps; ++i) {
        // Steps evenly and ends exactly on the target: from x 420 to 120 in 6 frames gives 370,
        // 320, 270, 220, 170, 120. With the press and release frames that is 8 in all.
        input.MoveTo(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        game.Step();
    }
    input.Release(finger);
    game.Step();
}

bool ScreenPoint(GameHarness& game, std::string_view path, Vector2& point, Vector2 fraction) {
    GameObject* object = game.Find(path);
    RectTransform* element = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!element) return false;
    UiSystem& ui = UiSystem::Instance();
    // Laid out first, because the rectangle read next could otherwise be from before the latest
    // change.
    ui.Layout(false);
    const Rect& rect = element->rect();
    return ui.LocalToScreen(*element, {rect.x + rect.width * fraction.x, rect.y + rect.height * fraction.y}, point);
}

bool TapObject(GameHarness& game, std::string_view path, int finger) {
    Vector2 middle(0.0f);
    if (!ScreenPoint(game, path, middle)) return false;
    Tap(game, middle, finger);
    return true;
}

void PressBack(GameHarness& game) {
    ScriptedInput input;
    input.TapKey(KeyCode::Escape);
    game.Step();
}

}  // namespace brakmoor

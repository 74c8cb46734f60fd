#pragma once
// Touches for game tests, fed through ScriptedInput frame by frame:
//   Tap(game, {270, 480});                    // press, a frame, release, a frame
//   Hold(game, {270, 700}, 45);               // held for 45 frames, then released
//   Drag(game, {100, 500}, {400, 500}, 10);   // pressed, moved over 10 frames, released
//   TapObject(game, "Canvas/GamePlay/Start"); // taps the middle of a UI element
// Points are window pixels from the bottom-left. finger tells simultaneous fingers
// apart (0..9); each call lifts its finger before it returns.

#include "engine/core/math.h"

#include <string_view>

namespace brakmoor {

class GameHarness;

void Tap(GameHarness& game, Vector2 point, int finger = 0);
void Hold(GameHarness& game, Vector2 point, int frames, int finger = 0);
void Drag(GameHarness& game, Vector2 from, Vector2 to, int frames, int finger = 0);
// The window point at a fraction (0..1 from the lower left) of the rectangle of the
// active UI element at path, laid out afresh; false when there is none or its canvas
// cannot be seen.
bool ScreenPoint(GameHarness& game, std::string_view path, Vector2& point, Vector2 fraction = Vector2(0.5f));
// Taps the middle of the RectTransform of the active object at path; false (nothing
// tapped) when there is none or its canvas cannot be seen.
bool TapObject(GameHarness& game, std::string_view path, int finger = 0);
// The back key (Escape) goes down in the next frame and up in the one after.
void PressBack(GameHarness& game);

}  // namespace brakmoor

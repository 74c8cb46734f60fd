#pragma once
// Feeds touches and keys from tests and bots. Calls queue events for the next frame:
//   ScriptedInput input;
//   input.Press(0, {270, 480});  game.Step();   // Began
//   input.MoveTo(0, {280, 480}); game.Step();   // Moved
//   input.Release(0);            game.Step();   // Ended
// A press and a release queued for the same frame show as Began, then Ended a frame
// later. Script fingers are told apart by the caller's own finger numbers; the engine
// gives them finger ids like platform touches (the lowest free id).

#include "engine/core/math.h"
#include "engine/platform/key_code.h"

#include <array>

namespace brakmoor {

class ScriptedInput {
public:
    static constexpr int kMaxFingers = 10;

    void Press(int finger, Vector2 position);
    void MoveTo(int finger, Vector2 position);
    void Release(int finger);  // where it was last put
    void Cancel(int finger);
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // Down in the next frame, up in the one after.
    void TapKey(KeyCode key);

    bool held(int finger) const;
    Vector2 position(int finger) const;

private:
    struct Finger {
        bool held = false;
        Vector2 position{0.0f};
    };
    Finger* Get(int finger);
    std::array<Finger, kMaxFingers> fingers_{};
};

}  // namespace brakmoor

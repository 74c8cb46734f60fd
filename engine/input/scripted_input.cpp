/*
 * Turns scripted finger and key calls into events on InputSystem's queue, so they obey the same
 * rules as other input. The finger records hold what the script asked for, changed at the moment
 * of the call and not when a frame applies it; nothing flows back from InputSystem. Moves,
 * releases and cancels need a finger that this record holds, while keys keep no record.
 */
#include "engine/input/scripted_input.h"

#include "engine/input/input_system.h"

namespace brakmoor {
namespace {
InputEvent PointerEvent(InputEvent::Kind kind, int finger, Vector2 position) {
    InputEvent event;
    event.kind = kind;
    event.pointer = {PointerSource::Script, 0, finger};
    event.position = position;
    return event;
}
}  // namespace

ScriptedInput::Finger* ScriptedInput::Get(int finger) {
    // Finger numbers outside 0 to 9 give null, which makes the calls below do nothing.
    if (finger < 0 || finger >= kMaxFingers) return nullptr;
    return &fingers_[static_cast<size_t>(finger)];
}

bool ScriptedInput::held(int finger) const {
    return finger >= 0 && finger < kMaxFingers && fingers_[static_cast<size_t>(finger)].held;
}

Vector2 ScriptedInput::position(int finger) const {
    if (finger < 0 || finger >= kMaxFingers) return Vector2(0.0f);
    return fingers_[static_cast<size_t>(finger)].position;
}

void ScriptedInput::Press(int finger, Vector2 position) {
    Finger* state = Get(finger);
    if (!state) return;
    // Pressing a finger that is already held queues another down, which InputSystem treats as a
    // move.
    state->held = true;
    state->position = position;
    InputSystem::Instance().Queue(PointerEvent(InputEvent::Kind::PointerDown, finger, position));
}

void ScriptedInput::MoveTo(int finger, Vector2 position) {
    Finger* state = Get(finger);
    if (!state || !state->held) return;
    state->position = position;
    InputSystem::Instance().Queue(PointerEvent(InputEvent::Kind::PointerMove, finger, position));
}

void ScriptedInput::Release(int finger) {
    Finger* state = Get(finger);
    if (!state || !state->held) return;
    state->held = false;
    InputSystem::Instance().Queue(PointerEvent(InputEvent::Kind::PointerUp, finger, state->position));
}

void ScriptedInput::Cancel(int finger) {
    Finger* state = Get(finger);
    if (!state || !state->held) return;
    state->held = false;
    InputSystem::Instance().Queue(PointerEvent(InputEvent::Kind::PointerCancel, finger, state->position));
}

void ScriptedInput::PressKey(KeyCode key) {
    InputEvent event;
    event.kind = InputEvent::Kind::KeyDown;
    event.key = key;
    InputSystem::Instance().Queue(event);
}

void ScriptedInput::ReleaseKey(KeyCode key) {
    InputEvent event;
    event.kind = InputEvent::Kind::KeyUp;
    event.key = key;
    InputSystem::Instance().Queue(event);
}

void ScriptedInput::TapKey(KeyCode key) {
    // The order matters: a release queued ahead of the press would be ignored as stray, and the
    // key would stay held.
    PressKey(key);
    ReleaseKey(key);
}

}  // namespace brakmoor

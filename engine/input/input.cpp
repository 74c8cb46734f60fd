/*
 * Answers static input queries from the running InputSystem, which is looked up afresh through
 * TryInstance rather than held here. When there is none, a query falls back to a neutral answer:
 * zero, false, -1, a zero vector or a default touch. No state is kept in between, so the queries
 * need no set-up and no order. SetPadAims is the one call that passes something the other way.
 */
#include "engine/input/input.h"

#include "engine/input/input_system.h"

namespace brakmoor {

int Input::touchCount() {
    const InputSystem* system = InputSystem::TryInstance();
    return system ? static_cast<int>(system->touches().size()) : 0;
}

// The negative test has to come before the cast to size_t, which would turn -1 into a huge index.
// With two touches, 0 and 1 are answered from the list, while 2 and -1 give a default touch.
Touch Input::GetTouch(int index) {
    const InputSystem* system = InputSystem::TryInstance();
    if (!system || index < 0 || index >= static_cast<int>(system->touches().size())) return {};
    return system->touches()[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) {
    const InputSystem* system = InputSystem::TryInstance();
    return system && system->mouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* system = InputSystem::TryInstance();
    return system && system->mouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* system = InputSystem::TryInstance();
    return system && system->mouseButtonUp(button);
}

// With no system the result equals a pointer resting in the bottom-left corner, so the value alone
// does not tell the two apart.
Vector3 Input::mousePosition() {
    const InputSystem* system = InputSystem::TryInstance();
    if (!system) return Vector3(0.0f);
    const Vector2 position = system->pointerPosition();
    return {position.x, position.y, 0.0f};
}

// The fallback is -1 and not 0, because 0 is the mouse's own id.
int Input::primaryFingerId() {
    const InputSystem* system = InputSystem::TryInstance();
    return system ? system->primaryFingerId() : -1;
}

bool Input::GetKey(KeyCode key) {
    const InputSystem* system = InputSystem::TryInstance();
    return system && system->key(key);
}

bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* system = InputSystem::TryInstance();
    return system && system->keyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* system = InputSystem::TryInstance();
    return system && system->keyUp(key);
}

// Built on the two public queries, so it needs no null check of its own.
bool Input::backPressed() { return GetKeyDown(KeyCode::Escape) || GetPadButtonDown(PadButton::B); }

bool Input::padConnected() {
    const InputSystem* system = InputSystem::TryInstance();
    return system && system->pad().connected();
}

bool Input::GetPadButton(PadButton button) {
    const InputSystem* system = InputSystem::TryInstance();
    return system && system->pad().button(button);
}

bool Input::GetPadButtonDown(PadButton button) {
    const InputSystem* system = InputSystem::TryInstance();
    return system && system->pad().buttonDown(button);
}

bool Input::padAnyButtonDown() {
    const InputSystem* system = InputSystem::TryInstance();
    return system && system->pad().anyButtonDown();
}

Vector2 Input::padStick(PadStick stick) {
    const InputSystem* system = InputSystem::TryInstance();
    return system ? system->pad().stick(stick) : Vector2(0.0f);
}

float Input::padTrigger(PadAxis trigger) {
    const InputSystem* system = InputSystem::TryInstance();
    return system ? system->pad().trigger(trigger) : 0.0f;
}

bool Input::padUnplugged() {
    const InputSystem* system = InputSystem::TryInstance();
    return system && system->pad().unplugged();
}

// With no system the setting is dropped, not remembered for one that starts later.
void Input::SetPadAims(bool aims) {
    if (InputSystem* system = InputSystem::TryInstance()) system->SetPadAims(aims);
}

}  // namespace brakmoor

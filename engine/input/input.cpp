#include "engine/input/input.h"

#include "engine/input/input_system.h"

namespace brakmoor {

int Input::touchCount() {
    const InputSystem* system = InputSystem::TryInstance();
    return system ? static_cast<int>(system->touches().size()) : 0;
}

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

Vector3 Input::mousePosition() {
    const InputSystem* system = InputSystem::TryInstance();
    if (!system) return Vector3(0.0f);
    const Vector2 position = system->pointerPosition();
    return {position.x, position.y, 0.0f};
}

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

bool Input::backPressed() { return GetKeyDown(KeyCode::Escape); }

}  // namespace brakmoor

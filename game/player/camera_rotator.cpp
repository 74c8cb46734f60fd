/*
 * Puts the tagged camera in place once, then lets a routine turn the rotator's own object every
 * frame; the second component only re-aims its object.
 */
#include "game/player/camera_rotator.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace brakmoor {

void CameraRotator::Rotate() {
    // Each call shifts the camera by offset again.
    cam = FindWithTag("MainCamera");
    if (GameObject* camera = cam.Get()) {
        Transform* pose = camera->transform();
        pose->SetPosition(pose->position() + offset);
        if (target) pose->LookAt(*target);
    }
    StartRoutine(Spin());
}

Routine CameraRotator::Spin() {
    for (;;) {
        transform()->Rotate({0, 1, 0}, rotSpeed * Time::deltaTime());
        co_await EndOfFrame();
    }
}

void CameraFollow::FixedUpdate() {
    if (target) transform()->LookAt(*target);
}

}  // namespace brakmoor

/*
 * Turns the object by elapsed time, so its pace does not depend on the frame rate.
 */
#include "game/tools/circle_rotate.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace brakmoor {

void CircleRotate::Awake() { thisRenderer = gameObject()->GetComponentInChildren<Renderer>(true); }

void CircleRotate::Update() {
    // Nothing spins unseen.
    if (!thisRenderer || !thisRenderer->enabled()) return;
    // At speed 50 and direction -1, a frame of 0.02 seconds turns it by -1 degree.
    transform()->Rotate({0.0f, Time::deltaTime() * speed * static_cast<float>(direction), 0.0f});
}

}  // namespace brakmoor

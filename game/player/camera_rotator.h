#pragma once
// An orbit for scenes: Rotate moves the main camera by offset, turns it to the target
// and then spins this object about its own up axis for ever, so a camera that is its
// child circles.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace brakmoor {

class CameraRotator : public Component {
    BRAKMOOR_REFLECT(CameraRotator)
public:
    float rotSpeed = 20.0f;  // degrees per second
    Vector3 offset{0.0f};
    Ref<Transform> target;

    void Rotate();

private:
    Routine Spin();
    Ref<GameObject> cam;
};

BRAKMOOR_COMPONENT(CameraRotator, BRAKMOOR_FIELD(rotSpeed), BRAKMOOR_FIELD(offset), BRAKMOOR_FIELD(target),
                   BRAKMOOR_METHOD(Rotate));

// Keeps its object looking at the target, each physics step.
class CameraFollow : public Component {
    BRAKMOOR_REFLECT(CameraFollow)
public:
    Ref<Transform> target;

    void FixedUpdate() override;
};

BRAKMOOR_COMPONENT(CameraFollow, BRAKMOOR_FIELD(target));

}  // namespace brakmoor

#pragma once
// A decoration that spins about its own vertical axis while it is drawn.

#include "engine/core/reflect.h"
#include "engine/render/renderer.h"

#include <cstdint>

namespace brakmoor {

class CircleRotate : public Component {
    BRAKMOOR_REFLECT(CircleRotate)
public:
    float speed = 50.0f;     // degrees per second
    int32_t direction = 1;   // -1 turns the other way

    void Awake() override;
    void Update() override;

private:
    Ref<Renderer> thisRenderer;
};

BRAKMOOR_COMPONENT(CircleRotate, BRAKMOOR_FIELD(speed), BRAKMOOR_FIELD(direction));

}  // namespace brakmoor

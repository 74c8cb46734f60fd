#pragma once
// A decorative pulse: every repeatTimeOut frames the object snaps to 0.9 scale, and
// eases back to its own scale in between. Only scene data switches it on.

#include "engine/core/math.h"
#include "engine/core/reflect.h"

#include <cstdint>

namespace brakmoor {

class ObjectRandomShake : public Component {
    BRAKMOOR_REFLECT(ObjectRandomShake)
public:
    static constexpr float kPulseScale = 0.9f;

    int32_t repeatTimeOut = 100;

    void Start() override;
    void Update() override;

    void DisableShake();
    bool shakeEnabled() const { return isShakeEnabled; }

private:
    bool isShakeEnabled = false;
    Ref<Transform> trans;
    Vector3 restScale_{1.0f};
};

BRAKMOOR_COMPONENT(ObjectRandomShake, BRAKMOOR_FIELD(isShakeEnabled), BRAKMOOR_FIELD(repeatTimeOut),
                   BRAKMOOR_METHOD(DisableShake));

}  // namespace brakmoor

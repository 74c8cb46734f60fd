#pragma once
// Scene-wide look: ambient light and linear fog. One per scene; the first enabled one
// counts. Without any, ambient is a soft grey and there is no fog.

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/data/field_traits.h"

namespace brakmoor {

class RenderSettings : public Component {
    BRAKMOOR_REFLECT(RenderSettings)
public:
    Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    bool fog = false;
    Color fogColor{0.6f, 0.7f, 0.8f, 1.0f};
    float fogStartDistance = 20.0f;  // from the camera
    float fogEndDistance = 80.0f;

    void OnEnable() override;
    void OnDisable() override;

    static RenderSettings* Active();
};

BRAKMOOR_COMPONENT(RenderSettings, BRAKMOOR_FIELD(ambientLight), BRAKMOOR_FIELD(fog), BRAKMOOR_FIELD(fogColor), BRAKMOOR_FIELD(fogStartDistance),
                   BRAKMOOR_FIELD(fogEndDistance));

}  // namespace brakmoor

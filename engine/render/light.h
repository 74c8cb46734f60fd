#pragma once
// The directional light (sun): colour, intensity and a shadow map fitted each frame
// to what the main camera sees up to shadowDistance. The first enabled light is used.
// Its forward axis is the direction the light travels.

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/data/field_traits.h"

namespace brakmoor {

enum class LightShadows { None, Hard, Soft };
BRAKMOOR_ENUM(LightShadows, None, Hard, Soft)

class Light : public Component {
    BRAKMOOR_REFLECT(Light)
public:
    Color color = Color::White();
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.75f;  // 1: shadowed parts get ambient light only
    float shadowDistance = 60.0f;  // along the main camera's view
    float shadowBias = 0.05f;      // world units along the light

    void OnEnable() override;
    void OnDisable() override;

    // The light the renderer uses; null when none is on.
    static Light* Active();
};

BRAKMOOR_COMPONENT(Light, BRAKMOOR_FIELD(color), BRAKMOOR_FIELD(intensity), BRAKMOOR_FIELD(shadows), BRAKMOOR_FIELD(shadowStrength), BRAKMOOR_FIELD(shadowDistance),
                   BRAKMOOR_FIELD(shadowBias));

}  // namespace brakmoor

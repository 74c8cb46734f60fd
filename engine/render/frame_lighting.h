#pragma once
// The light, shadow and fog settings one frame was drawn with, as the renderer resolved
// them from the scene (RenderRegistry::lastLighting keeps the last frame's).

#include "engine/core/math.h"

namespace brakmoor {

struct FrameLighting {
    Vector3 direction{0, -1, 0};
    Vector3 color{1.0f};
    Vector3 ambient{0.35f};
    bool shadows = false;
    bool softShadows = true;
    float shadowStrength = 0;
    // World to the light's view, to its clip space, and to shadow-map texture space.
    Matrix4 lightView{1.0f};
    Matrix4 lightViewProjection{1.0f};
    Matrix4 shadowMatrix{1.0f};
    // The fitted square the map covers, in the light's view (casters outside are skipped).
    Vector3 shadowCenter{0.0f};
    float shadowRadius = 0;
    // How far towards the light the box reaches beyond the slice (casters there still throw).
    float shadowReachBack = 0;
    Color fogColor;
    float fogStart = 0, fogEnd = 0;
    bool fog = false;
    Vector3 bendOrigin{0.0f};
};

}  // namespace brakmoor

#pragma once
// Drives the curved world: every frame writes x and y into "CurveX" and "CurveY" of
// the listed shared materials, so the track bends away into the distance.

#include "engine/core/reflect.h"
#include "engine/data/asset.h"
#include "engine/render/material.h"

#include <vector>

namespace brakmoor {

class CurveShaderEffect : public Component {
    BRAKMOOR_REFLECT(CurveShaderEffect)
public:
    std::vector<Asset<Material>> curveMaterials;
    float x = 0.0f;
    float y = 0.0f;

    void Update() override;
    void ChangeMaterialValues(float curveX, float curveY);
};

BRAKMOOR_COMPONENT(CurveShaderEffect, BRAKMOOR_FIELD(curveMaterials), BRAKMOOR_FIELD(x), BRAKMOOR_FIELD(y));

}  // namespace brakmoor

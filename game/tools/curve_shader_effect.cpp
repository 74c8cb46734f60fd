#include "game/tools/curve_shader_effect.h"

namespace brakmoor {

void CurveShaderEffect::Update() { ChangeMaterialValues(x, y); }

void CurveShaderEffect::ChangeMaterialValues(float curveX, float curveY) {
    for (const Asset<Material>& material : curveMaterials) {
        if (Material* shared = material.get()) {
            shared->SetFloat("CurveX", curveX);
            shared->SetFloat("CurveY", curveY);
        }
    }
}

}  // namespace brakmoor

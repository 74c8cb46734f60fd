#include "game/tools/curve_shader_effect.h"

#include "engine/render/camera.h"

namespace brakmoor {

void CurveShaderEffect::Update() { ChangeMaterialValues(x, y); }

void CurveShaderEffect::ChangeMaterialValues(float curveX, float curveY) {
    // The main camera's conversions follow the same bend, so aim and labels meet what shows.
    if (Camera* camera = Camera::main()) camera->curve = {curveX, curveY};
    for (const Asset<Material>& material : curveMaterials) {
        if (Material* shared = material.get()) {
            shared->SetFloat("CurveX", curveX);
            shared->SetFloat("CurveY", curveY);
        }
    }
}

}  // namespace brakmoor

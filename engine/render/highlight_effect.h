#pragma once
// A glowing outline around a set of mesh renderers, switched on and off by game code;
// it fades in and out by its own settings. With no renderers listed it outlines every
// mesh renderer under its object.
//   {"type": "HighlightEffect", "color": "#ffe060", "width": 1.5, "fadeInTime": 0.1}

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/data/field_traits.h"
#include "engine/render/mesh_renderer.h"

#include <vector>

namespace brakmoor {

class HighlightEffect : public Component {
    BRAKMOOR_REFLECT(HighlightEffect)
public:
    std::vector<Ref<MeshRenderer>> renderers;
    Color color{1.0f, 0.85f, 0.3f, 1.0f};
    float width = 1.5f;  // about this many hundredths of the distance to the camera
    float fadeInTime = 0.1f;
    float fadeOutTime = 0.25f;
    bool highlighted = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetHighlighted(bool on) { highlighted = on; }
    bool isHighlighted() const { return highlighted; }
    // 0 (off) .. 1 (fully on), following the fades.
    float intensity() const { return intensity_; }
    // The renderers outlined now (listed ones, or those under the object).
    void CollectRenderers(std::vector<MeshRenderer*>& out) const;

private:
    float intensity_ = 0.0f;
};

BRAKMOOR_COMPONENT(HighlightEffect, BRAKMOOR_FIELD(renderers), BRAKMOOR_FIELD(color), BRAKMOOR_FIELD(width), BRAKMOOR_FIELD(fadeInTime), BRAKMOOR_FIELD(fadeOutTime),
                   BRAKMOOR_FIELD(highlighted), BRAKMOOR_METHOD(SetHighlighted));

}  // namespace brakmoor

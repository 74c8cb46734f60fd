#pragma once
// Editor display settings of a marker: whether and how the editor outlines it.

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace brakmoor {

class DrawGizmoSelf : public Component {
    BRAKMOOR_REFLECT(DrawGizmoSelf)
public:
    bool showGizmo = true;
    float radius = 1.0f;
    Color gizmoColor = Color::White();
};

BRAKMOOR_COMPONENT(DrawGizmoSelf, BRAKMOOR_FIELD(showGizmo), BRAKMOOR_FIELD(radius), BRAKMOOR_FIELD(gizmoColor));

}  // namespace brakmoor

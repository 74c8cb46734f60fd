/*
 * Hands out cached geometry and rebuilds it when it is dirty, the rectangle differs or
 * NeedsRebuild asks.
 */
#include "engine/ui/graphic.h"

namespace brakmoor {

const UiMesh& Graphic::Mesh(const Rect& rect) {
    if (dirty_ || !(rect == builtRect_) || NeedsRebuild()) {
        mesh_.Clear();
        BuildMesh(rect, mesh_);
        builtRect_ = rect;
        dirty_ = false;
        ++meshBuilds_;
    }
    return mesh_;
}

}  // namespace brakmoor

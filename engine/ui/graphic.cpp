#include "engine/ui/graphic.h"

#include <algorithm>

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

void Graphic::Warm(const Rect& rect) {
    mesh_.Clear();
    warming_ = true;
    BuildMesh(rect, mesh_);
    warming_ = false;
    ReserveRoom(mesh_);
    mesh_.Clear();
    SetVerticesDirty();
}

void Graphic::ReserveRoom(UiMesh& mesh) {
    // Twice what it draws now, and at least a few quads (a fill or a slice that changes).
    constexpr size_t kLeastQuads = 4;
    mesh.Reserve(std::max(mesh.vertices.size() * 2, kLeastQuads * 4), std::max(mesh.indices.size() * 2, kLeastQuads * 6));
}

}  // namespace brakmoor

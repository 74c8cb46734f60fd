/*
 * Picks the mesh to draw, first the one set at run time, then the renderer's own asset, then the
 * MeshFilter's, and turns that mesh's local bounds into a world-space box.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"

#include <cmath>

namespace brakmoor {

const std::shared_ptr<Mesh>& MeshRenderer::meshPointer() const {
    if (runtime_) return runtime_;
    if (meshAsset_) return meshAsset_.shared();
    if (const MeshFilter* filter = gameObject()->GetComponent<MeshFilter>()) return filter->sharedMeshPointer();
    // runtime_ is null here; returning the member gives the reference something lasting to refer
    // to.
    return runtime_;
}

Mesh* MeshRenderer::mesh() const { return meshPointer().get(); }

Bounds MeshRenderer::worldBounds() const {
    const Mesh* drawn = mesh();
    if (!drawn) return {transform()->position(), Vector3(0.0f)};
    const Matrix4& world = transform()->localToWorldMatrix();
    const Bounds& local = drawn->bounds();
    Bounds out;
    out.center = Vector3(world * Vector4(local.center, 1.0f));
    // The box of a turned box: each world axis gathers |m_ij| * extent_j.
    for (int i = 0; i < 3; ++i) {
        // A box with extents 0.5 turned 45 degrees about y gets 0.707 x 0.5 + 0.707 x 0.5 = 0.707
        // along x.
        out.extents[i] = std::abs(world[0][i]) * local.extents.x + std::abs(world[1][i]) * local.extents.y +
                         std::abs(world[2][i]) * local.extents.z;
    }
    return out;
}

}  // namespace brakmoor

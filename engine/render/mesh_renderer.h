#pragma once
// Draws a mesh with its material:
//   {"type": "MeshRenderer", "mesh": "box", "material": "materials/red.json"}
// Without "mesh" it draws the mesh of the MeshFilter on the same object.

#include "engine/render/renderer.h"

namespace brakmoor {

class MeshFilter;

class MeshRenderer : public Renderer {
    BRAKMOOR_REFLECT(MeshRenderer)
public:
    RendererKind kind() const override { return RendererKind::Mesh; }
    Bounds worldBounds() const override;

    Mesh* mesh() const;
    const std::shared_ptr<Mesh>& meshPointer() const;
    void SetMesh(std::shared_ptr<Mesh> mesh) { runtime_ = std::move(mesh); }

private:
    Asset<Mesh> meshAsset_;
    std::shared_ptr<Mesh> runtime_;
    template <class T>
    friend class TypeBuilder;
};

BRAKMOOR_COMPONENT(MeshRenderer, BRAKMOOR_BASE(Renderer), BRAKMOOR_FIELD_AS(mesh, meshAsset_));

}  // namespace brakmoor

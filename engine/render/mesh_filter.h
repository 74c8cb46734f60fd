#pragma once
// Holds the mesh a MeshRenderer on the same object draws: a primitive name or mesh file
// from data ({"type": "MeshFilter", "mesh": "sphere"}), or one built at run time.

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/data/asset.h"
#include "engine/data/field_traits.h"
#include "engine/render/mesh.h"

#include <memory>

namespace brakmoor {

class MeshFilter : public Component {
    BRAKMOOR_REFLECT(MeshFilter)
public:
    Mesh* sharedMesh() const { return runtime_ ? runtime_.get() : meshAsset_.get(); }
    Mesh* mesh() const { return sharedMesh(); }
    const std::shared_ptr<Mesh>& sharedMeshPointer() const { return runtime_ ? runtime_ : meshAsset_.shared(); }
    void SetMesh(std::shared_ptr<Mesh> mesh) { runtime_ = std::move(mesh); }

private:
    Asset<Mesh> meshAsset_;
    std::shared_ptr<Mesh> runtime_;
    template <class T>
    friend class TypeBuilder;
};

BRAKMOOR_COMPONENT(MeshFilter, BRAKMOOR_FIELD_AS(mesh, meshAsset_));

}  // namespace brakmoor

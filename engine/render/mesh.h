#pragma once
// Triangle mesh on the CPU: positions, normals, texture coordinates, vertex colours
// and indices, plus the renderer's GPU copy. Built-in primitives (box, sphere, capsule,
// cylinder, plane, quad) are made here; data files may name one of them or a mesh file
// (meshes/<name>.json) that composes several.
//
// Primitive sizes, which scales in data assume: box, sphere (diameter), cylinder (height 2)
// and capsule (height 2) fit in a unit-wide shape centred on the origin, the plane is
// 10 x 10 in x-z facing up, the quad 1 x 1 in x-y facing -z (towards a default camera).

#include "engine/core/math.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace brakmoor {

class Mesh;

// Told when a mesh goes, like TextureGpuOwner.
class MeshGpuOwner {
public:
    virtual void ReleaseMesh(const Mesh& mesh) = 0;

protected:
    ~MeshGpuOwner() = default;
};

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};  // half size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // "box", "sphere", "capsule", "cylinder", "plane", "quad"; null for other names.
    static std::shared_ptr<Mesh> Primitive(const std::string& name);
    // The same shape with few facets, for drawing far away.
    static std::shared_ptr<Mesh> CoarsePrimitive(const std::string& name);
    static std::shared_ptr<Mesh> Box();
    static std::shared_ptr<Mesh> Sphere(int segments = 20, int rings = 12);
    static std::shared_ptr<Mesh> Capsule(int segments = 20, int rings = 6);
    static std::shared_ptr<Mesh> Cylinder(int segments = 20);
    static std::shared_ptr<Mesh> Plane(int divisions = 10);
    static std::shared_ptr<Mesh> Quad();
    // A primitive name or a mesh file under the asset root (the Asset<Mesh> loader).
    static std::shared_ptr<Mesh> Load(const std::string& path, std::string& error);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }  // empty: white
    const std::vector<uint32_t>& triangles() const { return indices_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Setting vertices drops normals, uvs or colours of another length; triangles must
    // index existing vertices (SetTriangles refuses otherwise).
    void SetVertices(std::span<const Vector3> vertices);
    void SetNormals(std::span<const Vector3> normals);
    void SetUVs(std::span<const Vector2> uv);
    void SetColors(std::span<const Color> colors);
    bool SetTriangles(std::span<const uint32_t> indices);
    void Clear();
    void RecalculateNormals();
    void RecalculateBounds();
    // Appends another mesh moved by the matrix, painted with colour.
    void Append(const Mesh& other, const Matrix4& transform, const Color& color);

    // A cheaper mesh of the same shape, drawn instead of this one by cameras and the
    // shadow pass beyond `beyond` units from the main camera.
    void SetCoarse(std::shared_ptr<Mesh> coarse, float beyond);
    const Mesh& ForDistance(float distance) const {
        return coarse_ && distance > coarseBeyond_ ? *coarse_ : *this;
    }
    const Mesh* coarse() const { return coarse_.get(); }
    float coarseBeyond() const { return coarseBeyond_; }

    const Bounds& bounds() const { return bounds_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Grows with every change; the renderer re-uploads when it differs from gpuVersion.
    uint32_t version() const { return version_; }
    uint32_t gpuHandle() const { return gpuHandle_; }
    uint32_t gpuVersion() const { return gpuVersion_; }
    MeshGpuOwner* gpuOwner() const { return gpuOwner_; }
    void SetGpuCopy(MeshGpuOwner* owner, uint32_t handle, uint32_t version) const;

private:
    void Changed() { ++version_; }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<uint32_t> indices_;
    Bounds bounds_;
    std::string name_;
    uint32_t version_ = 1;
    mutable MeshGpuOwner* gpuOwner_ = nullptr;
    mutable uint32_t gpuHandle_ = 0;
    mutable uint32_t gpuVersion_ = 0;
    std::shared_ptr<Mesh> coarse_;
    float coarseBeyond_ = 0;
};

}  // namespace brakmoor

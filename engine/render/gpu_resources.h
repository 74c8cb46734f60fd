#pragma once
// GPU copies of meshes and textures: uploaded on first use and again when their version
// moves on, freed when the CPU object goes or when this goes (whichever is first).
// Needs the GL context current for its whole life.

#include "engine/render/gl.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

#include <cstdint>
#include <vector>

namespace brakmoor {

struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    long long bytes = 0;
    const Mesh* owner = nullptr;
};

class GpuResources final : public MeshGpuOwner, public TextureGpuOwner {
public:
    // The vertex layout's per-instance model matrix comes from instanceBuffer.
    explicit GpuResources(GLuint instanceBuffer);
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    const GpuMesh& Prepare(const Mesh& mesh);
    GLuint Prepare(const Texture* texture);  // null: white
    GLuint whiteTexture() const { return white_; }
    // GPU bytes held by the uploaded copies.
    long long textureBytes() const { return textureBytes_; }
    long long meshBytes() const { return meshBytes_; }

    void ReleaseMesh(const Mesh& mesh) override;
    void ReleaseTexture(const Texture& texture) override;

private:
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    GLuint instanceBuffer_;
    std::vector<GpuMesh> meshes_;          // slot = handle - 1
    std::vector<uint32_t> freeMeshes_;
    struct GpuTexture {
        GLuint id = 0;
        const Texture* owner = nullptr;
        long long bytes = 0;
    };
    std::vector<GpuTexture> textures_;
    std::vector<uint32_t> freeTextures_;
    std::vector<uint8_t> staging_;
    GLuint white_ = 0;
    long long textureBytes_ = 4, meshBytes_ = 0;  // the white texel from the start
};

}  // namespace brakmoor

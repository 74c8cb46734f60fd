/*
 * Keeps one GPU slot for each mesh or texture handed to Prepare and brings it up to date before a
 * draw uses it. The CPU object carries the link back: its owner, a handle that is the slot number
 * plus one, and the version last uploaded, so the usual Prepare is a few comparisons and no GL
 * calls. Released slots go on a free list and are reused before the arrays grow. The byte totals
 * are adjusted next to each upload and release, and must stay in step with the slots' own byte
 * counts.
 */
#include "engine/render/gpu_resources.h"

#include "engine/render/gl_state.h"

#include <cstring>

namespace brakmoor {
namespace {

// Clamps first, so colours outside 0..1 cannot wrap round in the byte. Adding a half rounds to
// nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t ToByte(float value) {
    const float clamped = value < 0 ? 0 : (value > 1 ? 1 : value);
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}

// Acts on whichever texture is bound, so callers bind first. The filters are the plain kinds
// without mipmaps because only level 0 is uploaded; a mipmapped minifying filter would leave the
// texture incomplete.
void ApplySampler(const Texture& texture) {
    const GLint filter = texture.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

GpuResources::GpuResources(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // References returned by Prepare point into this array. Growing past the reserved room moves
    // the elements, so a caller should not hold one across a Prepare of another mesh.
    meshes_.reserve(256);
    textures_.reserve(64);
}

GpuResources::~GpuResources() {
    for (GpuMesh& gpu : meshes_) {
        // Slots on the free list were reset and have no owner or GL names left.
        if (!gpu.owner) continue;
        // Unlinks the surviving mesh, whose destructor would otherwise call ReleaseMesh on an
        // object that is gone.
        gpu.owner->SetGpuCopy(nullptr, 0, 0);
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertexBuffer);
        glDeleteBuffers(1, &gpu.indexBuffer);
    }
    for (GpuTexture& gpu : textures_) {
        if (!gpu.owner) continue;
        gpu.owner->ClearGpuCopy();
        glDeleteTextures(1, &gpu.id);
    }
    glDeleteTextures(1, &white_);
}

const GpuMesh& GpuResources::Prepare(const Mesh& mesh) {
    if (mesh.gpuOwner() == this && mesh.gpuHandle() != 0) {
        GpuMesh& gpu = meshes_[mesh.gpuHandle() - 1];
        if (mesh.gpuVersion() != mesh.version()) Upload(mesh, gpu);
        return gpu;
    }
    // A mesh records a single owner and handle, so the old owner must free its copy before they
    // are overwritten; afterwards nothing could find that slot.
    if (mesh.gpuOwner() && mesh.gpuOwner() != this) mesh.gpuOwner()->ReleaseMesh(mesh);
    uint32_t slot;
    if (!freeMeshes_.empty()) {
        slot = freeMeshes_.back();
        freeMeshes_.pop_back();
    } else {
        meshes_.emplace_back();
        slot = static_cast<uint32_t>(meshes_.size() - 1);
    }
    GpuMesh& gpu = meshes_[slot];
    gpu = {};
    gpu.owner = &mesh;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    // The vertex array records the layout and the index buffer while it is bound. Each attribute
    // also remembers the array buffer bound when it was pointed, so the vertex buffer is bound
    // before the layout is set.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    PointMeshVertices();
    PointInstanceMatrices(instanceBuffer_, 0, true);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBindVertexArray(0);
    // The handle has to be stored before Upload, which reads it back from the mesh when it records
    // the uploaded version.
    mesh.SetGpuCopy(this, slot + 1, 0);
    Upload(mesh, gpu);
    return gpu;
}

// Interleaves the mesh's separate arrays into the shared staging buffer and replaces both GL
// buffers whole. Missing normals become straight up, missing uvs zero and missing colours white,
// so one vertex layout serves all meshes.
void GpuResources::Upload(const Mesh& mesh, GpuMesh& gpu) {
    const size_t count = mesh.vertices().size();
    staging_.resize(count * sizeof(PackedVertex));
    auto* out = reinterpret_cast<PackedVertex*>(staging_.data());
    for (size_t i = 0; i < count; ++i) {
        PackedVertex& v = out[i];
        const Vector3& p = mesh.vertices()[i];
        const Vector3 n = mesh.normals().empty() ? Vector3(0, 1, 0) : mesh.normals()[i];
        const Vector2 uv = mesh.uv().empty() ? Vector2(0.0f) : mesh.uv()[i];
        const Color c = mesh.colors().empty() ? Color::White() : mesh.colors()[i];
        v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}};
    }
    // The index buffer binding belongs to the bound vertex array, so without this unbind the
    // upload would swap the index buffer of whatever mesh was bound last.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size()), staging_.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(uint32_t)),
                 mesh.triangles().data(), GL_STATIC_DRAW);
    // Takes off the slot's old size before adding the new one; a fresh slot holds 0. One triangle
    // counts 3 * 36 + 3 * 4 = 120 bytes.
    meshBytes_ -= gpu.bytes;
    gpu.bytes = static_cast<long long>(staging_.size() + mesh.triangles().size() * sizeof(uint32_t));
    meshBytes_ += gpu.bytes;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gpu.indexCount = static_cast<GLsizei>(mesh.triangles().size());
    mesh.SetGpuCopy(this, mesh.gpuHandle(), mesh.version());
}

void GpuResources::ReleaseMesh(const Mesh& mesh) {
    if (mesh.gpuOwner() != this || mesh.gpuHandle() == 0) return;
    const uint32_t slot = mesh.gpuHandle() - 1;
    GpuMesh& gpu = meshes_[slot];
    meshBytes_ -= gpu.bytes;
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    // Clears the owner too, which is how the destructor knows to pass over this slot.
    gpu = {};
    freeMeshes_.push_back(slot);
    mesh.SetGpuCopy(nullptr, 0, 0);
}

GLuint GpuResources::Prepare(const Texture* texture) {
    if (!texture || texture->width() == 0) return white_;
    if (texture->gpuOwner() == this && texture->gpuHandle() != 0) {
        GpuTexture& gpu = textures_[texture->gpuHandle() - 1];
        const bool pixels = texture->gpuVersion() != texture->version();
        const bool sampler = texture->gpuSamplerVersion() != texture->samplerVersion();
        // Pixels and sampler settings have separate versions, so a change of filter or wrap alone
        // does not send the image again.
        if (pixels || sampler) {
            glBindTexture(GL_TEXTURE_2D, gpu.id);
            if (pixels) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, texture->pixels().data());
                textureBytes_ -= gpu.bytes;
                gpu.bytes = 4LL * texture->width() * texture->height();
                textureBytes_ += gpu.bytes;
            }
            ApplySampler(*texture);
            texture->SetGpuCopy(this, texture->gpuHandle(), texture->version(), texture->samplerVersion());
        }
        return gpu.id;
    }
    if (texture->gpuOwner() && texture->gpuOwner() != this) texture->gpuOwner()->ReleaseTexture(*texture);
    uint32_t slot;
    if (!freeTextures_.empty()) {
        slot = freeTextures_.back();
        freeTextures_.pop_back();
    } else {
        textures_.emplace_back();
        slot = static_cast<uint32_t>(textures_.size() - 1);
    }
    GpuTexture& gpu = textures_[slot];
    // The slot is either new or was reset by ReleaseTexture, so setting the owner, size and id
    // fills it completely.
    gpu.owner = texture;
    gpu.bytes = 4LL * texture->width() * texture->height();
    textureBytes_ += gpu.bytes;
    glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    ApplySampler(*texture);
    texture->SetGpuCopy(this, slot + 1, texture->version(), texture->samplerVersion());
    return gpu.id;
}

void GpuResources::ReleaseTexture(const Texture& texture) {
    if (texture.gpuOwner() != this || texture.gpuHandle() == 0) return;
    const uint32_t slot = texture.gpuHandle() - 1;
    // The size must be read before the slot is reset below, or the total would never come down.
    textureBytes_ -= textures_[slot].bytes;
    glDeleteTextures(1, &textures_[slot].id);
    textures_[slot] = {};
    freeTextures_.push_back(slot);
    texture.ClearGpuCopy();
}

}  // namespace brakmoor

#pragma once
// The shadow map of the still casters, kept between frames: while the light's fitted box,
// the bend origin and every still caster (which ones, their poses, meshes and materials)
// are as they were last frame, the map is copied back and only moving casters are drawn
// over it. Needs a current GL context.

#include "engine/core/math.h"
#include "engine/render/gl.h"

#include <cstdint>

namespace brakmoor {

class Renderer;
class Mesh;
class Material;

// What the kept map was drawn from: the fit and an order-free digest of the still casters.
struct ShadowCacheKey {
    Matrix4 lightViewProjection{1.0f};
    Vector3 bendOrigin{0.0f};
    uint64_t sum = 0, mix = 0;
    uint32_t count = 0;

    void AddCaster(const Renderer& renderer, uint32_t pose, const Mesh& mesh, const Material& material);
    bool SameFit(const ShadowCacheKey& other) const;
    bool operator==(const ShadowCacheKey& other) const;
};

class ShadowCache {
public:
    ShadowCache() = default;
    ~ShadowCache();
    ShadowCache(const ShadowCache&) = delete;
    ShadowCache& operator=(const ShadowCache&) = delete;

    // A depth copy of `size` texels a side; false when its target cannot be made.
    bool Init(int size);
    // True when the map kept on the previous frame was drawn from this key.
    bool Holds(const ShadowCacheKey& key, uint64_t frame) const;
    // Copies the shadow map's depth (the still casters just drawn) into the keep.
    void Store(GLuint shadowFramebuffer, const ShadowCacheKey& key, uint64_t frame);
    // Copies the kept depth into the shadow map, for this frame.
    void Restore(GLuint shadowFramebuffer, uint64_t frame);
    void Forget() { valid_ = false; }
    bool ready() const { return ready_; }
    long long bytes() const;

private:
    void Copy(GLuint from, GLuint to) const;

    int size_ = 0;
    GLuint framebuffer_ = 0, depth_ = 0;
    ShadowCacheKey key_;
    uint64_t frame_ = 0;
    bool valid_ = false;
    bool ready_ = false;
};

}  // namespace brakmoor

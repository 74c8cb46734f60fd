/*
 * Decides whether last frame's depth of the still casters can be reused, and copies that depth
 * between two framebuffers. A key gathers the light fit and a digest of the casters; when Holds
 * accepts it, Restore fills the shadow map, and otherwise a freshly drawn map goes to Store. Both
 * record the frame number that the next Holds checks.
 */
#include "engine/render/shadow_cache.h"

#include "engine/render/gl_state.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

#include <cstring>

namespace brakmoor {
namespace {

uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
}

}  // namespace

void ShadowCacheKey::AddCaster(const Renderer& renderer, uint32_t pose, const Mesh& mesh, const Material& material) {
    uint64_t h = Mix(reinterpret_cast<uintptr_t>(&renderer) ^ (static_cast<uint64_t>(pose) << 32));
    // Chaining the hashes ties mesh and material to this one renderer, so two casters swapping
    // meshes change the digest.
    h = Mix(h ^ reinterpret_cast<uintptr_t>(&mesh) ^ (static_cast<uint64_t>(mesh.version()) << 40));
    h = Mix(h ^ reinterpret_cast<uintptr_t>(&material) ^ (static_cast<uint64_t>(material.version()) << 48));
    // Two digests that do not depend on the order casters come in.
    sum += h;
    // Two equal hashes cancel out under XOR; the sum still shows them.
    mix ^= Mix(h + 0x9e3779b97f4a7c15ULL);
    ++count;
}

bool ShadowCacheKey::SameFit(const ShadowCacheKey& other) const {
    return std::memcmp(&lightViewProjection, &other.lightViewProjection, sizeof(Matrix4)) == 0 &&
           bendOrigin == other.bendOrigin;
}

bool ShadowCacheKey::operator==(const ShadowCacheKey& other) const {
    return SameFit(other) && sum == other.sum && mix == other.mix && count == other.count;
}

ShadowCache::~ShadowCache() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowCache::Init(int size) {
    size_ = size;
    ready_ = MakeDepthTarget(size, false, depth_, framebuffer_);
    return ready_;
}

bool ShadowCache::Holds(const ShadowCacheKey& key, uint64_t frame) const {
    // Only a map kept through the frame before: a gap (shadows off, another fit) may have
    // let a caster change and change back unseen.
    return valid_ && frame == frame_ + 1 && key == key_;
}

void ShadowCache::Copy(GLuint from, GLuint to) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Both rectangles use size_, so the shadow map must be as large as the keep; GL accepts only
    // GL_NEAREST for depth.
    glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

void ShadowCache::Store(GLuint shadowFramebuffer, const ShadowCacheKey& key, uint64_t frame) {
    Copy(shadowFramebuffer, framebuffer_);
    // Copy leaves the keep bound, and casters drawn next would land in it.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    key_ = key;
    frame_ = frame;
    valid_ = true;
}

void ShadowCache::Restore(GLuint shadowFramebuffer, uint64_t frame) {
    Copy(framebuffer_, shadowFramebuffer);
    // Keeps the chain going: Store on frame 10 and Restore on 11 let Holds accept the same key on
    // 12.
    frame_ = frame;
}

long long ShadowCache::bytes() const { return framebuffer_ ? 4LL * size_ * size_ : 0; }

}  // namespace brakmoor

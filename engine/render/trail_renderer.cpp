/*
 * Records where an object has been as timed points in a ring buffer and turns them into a
 * camera-facing ribbon. Each LateUpdate ages the points, drops expired ones from the old end and
 * may lay a new one at the object. BuildGeometry only reads that state, so it can run once per
 * camera.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <limits>

namespace brakmoor {

void TrailRenderer::Awake() { points_.resize(kMaxPoints); }

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    if (points_.empty()) points_.resize(kMaxPoints);
}

void TrailRenderer::LateUpdate() { Step(Time::deltaTime()); }

// Resetting the two indices is enough; old slots are overwritten before they are read again.
void TrailRenderer::Clear() {
    first_ = 0;
    count_ = 0;
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= count_) return Vector3(0.0f);
    return At(index).position;
}

// Ageing and expiry run even when not emitting, so a stopped trail still dies out.
void TrailRenderer::Step(float deltaTime) {
    if (points_.empty()) points_.resize(kMaxPoints);
    for (int i = 0; i < count_; ++i) points_[static_cast<size_t>((first_ + i) % kMaxPoints)].age += deltaTime;
    // Points are laid in time order, so the oldest is at index 0 and the loop can stop at the
    // first survivor.
    while (count_ > 0 && At(0).age >= time) {
        first_ = (first_ + 1) % kMaxPoints;
        --count_;
    }
    if (!emitting) return;
    const Vector3 here = transform()->position();
    // The 1e-4 floor keeps a resting object from stacking points on one spot when
    // minVertexDistance is 0.
    if (count_ > 0 && glm::length(here - At(count_ - 1).position) < std::max(minVertexDistance, 1e-4f)) return;
    // A full ring gives up its oldest point. The next slot wraps: first_ 250 with count_ 10 writes
    // to 260 % 256 = 4.
    if (count_ == kMaxPoints) {
        first_ = (first_ + 1) % kMaxPoints;
        --count_;
    }
    points_[static_cast<size_t>((first_ + count_) % kMaxPoints)] = {here, 0.0f};
    ++count_;
}

Bounds TrailRenderer::worldBounds() const {
    Bounds bounds;
    if (count_ == 0) {
        bounds.center = transform()->position();
        return bounds;
    }
    Vector3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (int i = 0; i < count_; ++i) {
        low = glm::min(low, At(i).position);
        high = glm::max(high, At(i).position);
    }
    // The sides reach only half a width from the centre line, so padding by the full larger width
    // covers them.
    const float width = std::max(startWidth, endWidth);
    bounds.center = (low + high) * 0.5f;
    bounds.extents = (high - low) * 0.5f + Vector3(width);
    return bounds;
}

void TrailRenderer::BuildGeometry(const BillboardView& view, BillboardBuffer& out) const {
    // The live head follows the object between laid points.
    const int total = count_ + (emitting ? 1 : 0);
    if (total < 2) return;
    auto position = [&](int i) { return i < count_ ? At(i).position : transform()->position(); };
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    for (int i = 0; i < total; ++i) {
        const Vector3 p = position(i);
        // The neighbours on both sides give a smooth direction at bends; at the ends the clamped
        // index uses the point itself.
        const Vector3 tangent = position(std::min(i + 1, total - 1)) - position(std::max(i - 1, 0));
        // The cross product is at right angles to both the ribbon and the line of sight, which
        // turns the ribbon towards the camera. It vanishes when the ribbon runs straight at the
        // camera or points coincide, hence the fallback to view.right.
        Vector3 side = glm::cross(tangent, p - view.position);
        const float length = glm::length(side);
        side = length > 1e-6f ? side / length : view.right;
        // 0 at the head (newest), 1 at the tail.
        const float along = total > 1 ? 1.0f - static_cast<float>(i) / static_cast<float>(total - 1) : 0.0f;
        const float half = Math::LerpUnclamped(startWidth, endWidth, along) * 0.5f;
        BillboardVertex v;
        BillboardBuffer::Pack(Math::Lerp(startColor, endColor, along), v.color);
        v.position = p - side * half;
        v.uv = {along, 0};
        out.vertices.push_back(v);
        v.position = p + side * half;
        v.uv = {along, 1};
        out.vertices.push_back(v);
    }
    // Each point added two vertices, so segment i starts at base + 2i; base skips what other
    // effects already put in the buffer. With base 0, segment 1 gives the triangles 2, 3, 5 and 2,
    // 5, 4.
    for (int i = 0; i + 1 < total; ++i) {
        const uint32_t a = base + static_cast<uint32_t>(i) * 2;
        out.indices.insert(out.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

}  // namespace brakmoor

#pragma once
// The renderer's culling rules, shared with whatever must pick what it draws (the
// benchmarks' frame capture): a view frustum's planes, and how far the curved world may
// move a point, for a generous cull.

#include "engine/core/math.h"
#include "engine/render/material.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m) {
        const Matrix4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (Vector4& p : planes) p /= glm::length(Vector3(p));
    }
    bool Sees(const Vector3& center, float radius) const {
        for (const Vector4& p : planes) {
            if (glm::dot(Vector3(p), center) + p.w < -radius) return false;
        }
        return true;
    }
};

inline float BendReach(const Material& material, const Vector3& center, const Vector3& camera) {
    if (!material.curved()) return 0;
    const float ahead = std::max(center.z - camera.z, 0.0f);
    return (std::abs(material.curveX()) + std::abs(material.curveY())) * ahead * ahead * 0.001f;
}

}  // namespace brakmoor

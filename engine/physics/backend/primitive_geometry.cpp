/*
 * Answers closest-point, overlap, ray and swept-sphere queries against a box, sphere or capsule by
 * solving for distances directly instead of iterating. Boxes are handled by turning the query into
 * the box's own frame, while spheres and capsules are solved in world space, with a capsule
 * treated as a segment with a radius. A sphere sweep becomes a ray for the sphere's centre against
 * the shape grown by the sphere's radius, so it reuses the ray helpers. The ray helpers assume a
 * unit direction, because their quadratics drop or simplify the squared length term. Results are
 * passed back through reference parameters, which the public casts write only on a hit.
 */
#include "engine/physics/backend/primitive_geometry.h"

#include <algorithm>
#include <cmath>

namespace brakmoor::physics_detail {
namespace {

// Compared with squared lengths, so it corresponds to a length of about 1e-6.
constexpr float kParallel = 1e-12f;

Vector3 AxisVector(int axis) {
    Vector3 v(0.0f);
    v[axis] = 1.0f;
    return v;
}

// Entry distance of a ray into a sphere; false when it misses or starts inside.
bool RaySphere(const Vector3& origin, const Vector3& direction, const Vector3& center, float radius, float& t) {
    // Solves t*t + 2*b*t + c = 0 for a unit direction. With the origin 5 from the centre, radius 1
    // and the ray aimed at it, c = 24, b = -5 and the discriminant is 1, so t = 4.
    const Vector3 m = origin - center;
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f) return false;
    const float b = glm::dot(m, direction);
    // The origin is outside by now, so a positive b means the ray is heading away and any roots
    // lie behind it.
    if (b > 0.0f) return false;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    t = -b - std::sqrt(discriminant);
    return t >= 0.0f;
}

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    // A segment with no real length would divide by almost zero below; either end serves as the
    // answer.
    if (length2 <= kParallel) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
    return a + ab * t;
}

// Entry distance of a ray into a capsule (segment a-b, radius); false when it misses or
// starts inside.
bool RayCapsule(const Vector3& origin, const Vector3& direction, const Vector3& a, const Vector3& b, float radius,
                float& t) {
    // Testing the whole capsule first means the cylinder and cap tests below can assume an origin
    // outside all of them.
    const Vector3 closest = ClosestOnSegment(a, b, origin);
    if (glm::dot(origin - closest, origin - closest) <= radius * radius) return false;
    const Vector3 axis = b - a;
    const float length2 = glm::dot(axis, axis);
    float best = std::numeric_limits<float>::infinity();
    // A capsule whose ends coincide skips the cylinder and is settled by the cap spheres alone.
    if (length2 > kParallel) {
        // Infinite cylinder, with the hit kept only between the caps.
        const Vector3 m = origin - a;
        const float md = glm::dot(m, axis);
        const float nd = glm::dot(direction, axis);
        const float a2 = length2 - nd * nd;  // |d x axis|^2, d unit
        // Near zero the ray runs along the axis and can't cross the side, so only the caps can be
        // hit.
        if (a2 > kParallel) {
            const float k = glm::dot(m, m) - radius * radius;
            const float mn = glm::dot(m, direction);
            // The quadratic is scaled by length2 so the axis needn't be normalised. For ends
            // (0,-1,0) and (0,1,0), radius 0.5 and a ray from (3,0,0) along -x: a2 = 4, bq = -12,
            // cq = 35, the discriminant is 4 and tc = (12 - 2) / 4 = 2.5.
            const float bq = length2 * mn - nd * md;
            const float cq = length2 * k - md * md;
            const float discriminant = bq * bq - a2 * cq;
            if (discriminant >= 0.0f) {
                const float tc = (-bq - std::sqrt(discriminant)) / a2;
                // Position along the axis in the same scaled units: 0 is at a and length2 is at b.
                const float along = md + tc * nd;
                if (tc >= 0.0f && along >= 0.0f && along <= length2) best = tc;
            }
        }
    }
    float ts = 0;
    // The halves of these spheres buried in the cylinder do no harm: a ray from outside reaches
    // the side before them, and the minimum keeps the earlier hit.
    if (RaySphere(origin, direction, a, radius, ts)) best = std::min(best, ts);
    if (RaySphere(origin, direction, b, radius, ts)) best = std::min(best, ts);
    if (!std::isfinite(best)) return false;
    t = best;
    return true;
}

// Slab test in the box's own space; enter/exit distances and the entered face.
bool RaySlabs(const Vector3& origin, const Vector3& direction, const Vector3& half, float& enter, float& exit,
              int& enterAxis, float& enterSign) {
    // True can come with a negative enter, when the origin is inside or the box is behind, so
    // callers must check it. enterAxis stays -1 if no component of the direction is large enough
    // to cross a slab.
    enter = -std::numeric_limits<float>::infinity();
    exit = std::numeric_limits<float>::infinity();
    enterAxis = -1;
    enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab never crosses its planes, so it either misses outright or
        // the slab sets no limit. This also avoids dividing by zero.
        if (std::fabs(direction[i]) < 1e-12f) {
            if (origin[i] < -half[i] || origin[i] > half[i]) return false;
            continue;
        }
        const float inverse = 1.0f / direction[i];
        float t1 = (-half[i] - origin[i]) * inverse;
        float t2 = (half[i] - origin[i]) * inverse;
        float sign = -1.0f;  // entering through the minus face
        // Travelling towards minus, the plus face comes first. With half 1, origin 3 and direction
        // -1, t1 = 4 and t2 = 2 swap, giving entry at 2 through the plus face.
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        exit = std::min(exit, t2);
        // The ray has left one slab before entering another, so it is never inside all three at
        // once.
        if (enter > exit) return false;
    }
    return true;
}

// A point already inside comes back unchanged.
Vector3 ClosestOnBoxLocal(const Vector3& half, const Vector3& p) { return glm::clamp(p, -half, half); }

}  // namespace

// The ends are the cap centres, not the tips, which lie a further radius out. shape.axis indexes a
// vector, so it must be 0, 1 or 2.
void CapsuleSegment(const Primitive& shape, Vector3& a, Vector3& b) {
    const Vector3 axis = shape.rotation * AxisVector(shape.axis);
    a = shape.center - axis * shape.halfSegment;
    b = shape.center + axis * shape.halfSegment;
}

// Treats the shape as solid: a point inside is its own closest point. The conjugate undoes the
// rotation only for a unit quaternion.
Vector3 ClosestPointOnPrimitive(const Primitive& shape, const Vector3& point) {
    switch (shape.type) {
        case ColliderShapeType::Box: {
            const Quaternion inverse = glm::conjugate(shape.rotation);
            const Vector3 local = inverse * (point - shape.center);
            return shape.center + shape.rotation * ClosestOnBoxLocal(shape.halfExtents, local);
        }
        case ColliderShapeType::Sphere: {
            const Vector3 offset = point - shape.center;
            const float length = glm::length(offset);
            // Returning here also keeps a point at the very centre from reaching the division by a
            // zero length.
            if (length <= shape.radius) return point;
            return shape.center + offset * (shape.radius / length);
        }
        case ColliderShapeType::Capsule: {
            Vector3 a, b;
            CapsuleSegment(shape, a, b);
            const Vector3 onSegment = ClosestOnSegment(a, b, point);
            const Vector3 offset = point - onSegment;
            const float length = glm::length(offset);
            if (length <= shape.radius) return point;
            return onSegment + offset * (shape.radius / length);
        }
    }
    return point;
}

// Touching counts as overlapping. Squared distances are compared, which saves a square root for
// spheres and capsules.
bool SphereOverlapsPrimitive(const Primitive& shape, const Vector3& center, float radius) {
    switch (shape.type) {
        case ColliderShapeType::Box: {
            const Vector3 closest = ClosestPointOnPrimitive(shape, center);
            return glm::dot(center - closest, center - closest) <= radius * radius;
        }
        case ColliderShapeType::Sphere: {
            const float reach = radius + shape.radius;
            return glm::dot(center - shape.center, center - shape.center) <= reach * reach;
        }
        case ColliderShapeType::Capsule: {
            Vector3 a, b;
            CapsuleSegment(shape, a, b);
            const Vector3 closest = ClosestOnSegment(a, b, center);
            const float reach = radius + shape.radius;
            return glm::dot(center - closest, center - closest) <= reach * reach;
        }
    }
    return false;
}

bool RaycastPrimitive(const Primitive& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
                      float& distance, Vector3& normal) {
    switch (shape.type) {
        case ColliderShapeType::Box: {
            const Quaternion inverse = glm::conjugate(shape.rotation);
            const Vector3 o = inverse * (origin - shape.center);
            // Rotation keeps the direction's length, so distances found in box space hold in world
            // space too.
            const Vector3 d = inverse * direction;
            float enter = 0, exit = 0, sign = 0;
            int axis = -1;
            if (!RaySlabs(o, d, shape.halfExtents, enter, exit, axis, sign)) return false;
            if (axis < 0 || enter < 0.0f || enter > maxDistance) return false;  // inside, or parallel and inside
            Vector3 local(0.0f);
            // The normal is the entered face's axis, signed outwards, and is then rotated back to
            // world space.
            local[axis] = sign;
            distance = enter;
            normal = shape.rotation * local;
            return true;
        }
        case ColliderShapeType::Sphere: {
            float t = 0;
            if (!RaySphere(origin, direction, shape.center, shape.radius, t) || t > maxDistance) return false;
            distance = t;
            normal = Math::Normalized(origin + direction * t - shape.center);
            return true;
        }
        case ColliderShapeType::Capsule: {
            Vector3 a, b;
            CapsuleSegment(shape, a, b);
            float t = 0;
            if (!RayCapsule(origin, direction, a, b, shape.radius, t) || t > maxDistance) return false;
            const Vector3 p = origin + direction * t;
            distance = t;
            // Measuring from the nearest segment point gives the right normal on both the side and
            // the caps.
            normal = Math::Normalized(p - ClosestOnSegment(a, b, p));
            return true;
        }
    }
    return false;
}

bool SphereCastPrimitive(const Primitive& shape, const Vector3& origin, float radius, const Vector3& direction,
                         float maxDistance, float& distance, Vector3& point, Vector3& normal) {
    // Rejecting overlap first leaves the cases below with only a sphere that starts clear of the
    // shape.
    if (SphereOverlapsPrimitive(shape, origin, radius)) return false;
    float t = 0;
    switch (shape.type) {
        case ColliderShapeType::Sphere:
            // Radii 1 and 0.5 with centres 5 apart, moving straight in, give a reach of 1.5 and a
            // travel of 3.5.
            if (!RaySphere(origin, direction, shape.center, shape.radius + radius, t)) return false;
            break;
        case ColliderShapeType::Capsule: {
            Vector3 a, b;
            CapsuleSegment(shape, a, b);
            if (!RayCapsule(origin, direction, a, b, shape.radius + radius, t)) return false;
            break;
        }
        case ColliderShapeType::Box: {
            // The sweep is a ray against the box grown by the radius with rounded edges:
            // slabs of the grown box first, then the edge capsules where the entry point
            // lies beyond two or three faces.
            const Quaternion inverse = glm::conjugate(shape.rotation);
            const Vector3 o = inverse * (origin - shape.center);
            const Vector3 d = inverse * direction;
            const Vector3 half = shape.halfExtents;
            float enter = 0, exit = 0, sign = 0;
            int axis = -1;
            if (!RaySlabs(o, d, half + Vector3(radius), enter, exit, axis, sign)) return false;
            if (axis < 0 || enter < 0.0f) return false;
            const Vector3 p = o + d * enter;
            // Counts the axes on which the entry point lies beyond the original box: one means
            // over a face, two near an edge, three near a corner. corner records the exceeded
            // faces.
            int outside = 0;
            Vector3 corner(0.0f);
            for (int i = 0; i < 3; ++i) {
                if (p[i] < -half[i]) {
                    ++outside;
                    corner[i] = -half[i];
                } else if (p[i] > half[i]) {
                    ++outside;
                    corner[i] = half[i];
                } else {
                    corner[i] = 0;
                }
            }
            // Over a flat face the grown box and the rounded shape share the same surface, so the
            // slab entry is already the touch.
            if (outside <= 1) {
                t = enter;
                break;
            }
            // Edges: for each axis inside the face span, the edge runs along it.
            float best = std::numeric_limits<float>::infinity();
            // With half 1, radius 0.5 and entry at (1.5, 1.2, 0), two axes are outside, so only
            // the z edge from (1,1,-1) to (1,1,1) is tried. A ray along -x then touches its
            // capsule about 0.042 beyond the slab entry.
            for (int along = 0; along < 3; ++along) {
                const bool alongInside = p[along] >= -half[along] && p[along] <= half[along];
                if (outside == 2 && !alongInside) continue;
                Vector3 a = corner, b = corner;
                if (outside == 3) {
                    // Three edges meet at the corner.
                    a[along] = -half[along];
                    b[along] = half[along];
                } else {
                    a[along] = -half[along];
                    b[along] = half[along];
                }
                float te = 0;
                if (RayCapsule(o, d, a, b, radius, te)) best = std::min(best, te);
            }
            // Entering the square corner of the grown box isn't a touch by itself, as the rounded
            // edge fills only part of it.
            if (!std::isfinite(best)) return false;
            t = best;
            break;
        }
    }
    // The range limit is applied here once for all three shapes, before any output is written.
    if (t > maxDistance) return false;
    const Vector3 centerAtHit = origin + direction * t;
    // t places the sphere's centre, not the contact, so the contact is recovered as the
    // primitive's nearest point to it.
    point = ClosestPointOnPrimitive(shape, centerAtHit);
    normal = Math::Normalized(centerAtHit - point);
    distance = t;
    return true;
}

}  // namespace brakmoor::physics_detail

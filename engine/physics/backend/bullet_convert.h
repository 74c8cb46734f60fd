/*
 * Copies vectors and rotations between the two libraries component by component, with no change of
 * axis or unit, and builds Bullet poses from both. Bullet's quaternion constructor takes w last,
 * glm's takes it first.
 */
#pragma once
// Conversions between the engine's glm types and Bullet's.

#include "engine/core/math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace brakmoor::physics_detail {

inline btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 ToEngine(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion ToEngine(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform Pose(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace brakmoor::physics_detail

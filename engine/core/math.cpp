/*
 * Scalar, vector, quaternion and colour helpers on top of GLM. Angles go in and out in degrees and
 * become radians just for the GLM and standard library calls. Near-zero vectors get a fixed answer
 * instead of a division by zero, and several functions rely on Normalized returning an exact zero
 * vector to detect them. Euler and EulerAngles are a pair and must keep the same rotation order.
 */
#include "engine/core/math.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace brakmoor::Math {

// low must not be greater than high, as std::clamp requires.
float Clamp(float value, float low, float high) { return std::clamp(value, low, high); }
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float value) {
    // Avoids dividing by zero. A reversed range works: a = 10, b = 0, value = 7.5 gives -2.5 / -10
    // = 0.25.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returns target itself when it is within reach, so the result never overshoots or jitters
    // around it. A negative maxDelta moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float current, float target) {
    float delta = std::fmod(target - current, 360.0f);
    // Brings the result into (-180, 180], the shorter way round. From 350 to 10, fmod gives -340,
    // which becomes 20; from 10 to 350, 340 becomes -20.
    if (delta < 0) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// Critically damped spring (Game Programming Gems 4, 1.10); the change per call is clamped
// to maxSpeed * smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // Keeps the division for omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x without calling exp; at x = 1 it gives about 0.3683 against 0.3679.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when output has reached or passed the real target from either side. It then snaps
    // there, and velocity becomes 0 because output equals originalTarget.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = (output - originalTarget) / std::max(deltaTime, 1e-6f);
    }
    return output;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, with a floor of 1e-7 near zero: 1000 and
    // 1000.0005 match, as the tolerance there is 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-7f);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float distance = glm::length(delta);
    // The zero test still matters when maxDistanceDelta is negative, as the division below would
    // otherwise be by zero.
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDistanceDelta;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const Vector3 originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float length = glm::length(change);
    // Clamps the length rather than each axis, so the direction to the target is kept.
    if (length > maxChange && length > 0.0f) change = change / length * maxChange;
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector3 output = clampedTarget + (change + temp) * exp;
    // A positive dot product means output lies beyond the target in the direction of travel.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = (output - originalTarget) / std::max(deltaTime, 1e-6f);
    }
    return output;
}

Vector3 Normalized(const Vector3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Vector3(0.0f);
}
float Magnitude(const Vector3& v) { return glm::length(v); }
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

float Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos returns NaN.
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Rad2Deg;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float squared = glm::dot(planeNormal, planeNormal);
    if (squared < 1e-12f) return v;
    // Dividing by the squared length allows normals of any length: v = (1, 2, 3) with normal (0,
    // 2, 0) gives 4 / 4 = 1 and the result (1, 0, 3).
    return v - planeNormal * (glm::dot(v, planeNormal) / squared);
}

Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

Quaternion Euler(const Vector3& degrees) {
    const Quaternion qx = glm::angleAxis(degrees.x * Deg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(degrees.y * Deg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(degrees.z * Deg2Rad, Vector3(0, 0, 1));
    // Applied to a vector, this turns about z first, then x, then y. EulerAngles depends on this
    // order.
    return glm::normalize(qy * qx * qz);
}
Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }

static float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // Snaps values just under 360 to 0, so a tiny negative angle from rounding doesn't read as
    // almost a full turn.
    if (wrapped >= 360.0f - 1e-4f) wrapped = 0.0f;
    return wrapped;
}

// Inverse of Euler(): rotation matrix R = Ry * Rx * Rz.
Vector3 EulerAngles(const Quaternion& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; R(1,2) = -sin(x)
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Near x = ±90 the y and z turns share one axis and can't be told apart. z is then set to 0
    // and y takes the combined turn: Euler(90, 30, 10) comes back as about (90, 20, 0).
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 unit = Normalized(axis);
    if (glm::dot(unit, unit) == 0.0f) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, unit);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalized(forward);
    if (glm::dot(f, f) == 0.0f) return Identity();
    Vector3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // forward is parallel to up: pick any perpendicular right axis
        r = glm::cross(std::fabs(f.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // The order of both cross products keeps the basis right-handed, which quat_cast needs; local
    // z ends up along forward and local y as near to up as possible.
    const Vector3 u = glm::cross(f, r);
    glm::mat3 basis;
    basis[0] = r;
    basis[1] = u;
    basis[2] = f;
    return glm::normalize(glm::quat_cast(basis));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign is dropped. The dot product is the cosine of
    // half the angle, hence the doubling below.
    const float dot = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // Differences under about 0.16 degrees count as 0, which makes RotateTowards finish on its
    // target.
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees between them and a limit of 30, this goes a third of the way; the cap at 1
    // prevents overshoot.
    return glm::slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Normalized(from), b = Normalized(to);
    // glm::rotation expects unit vectors, so a direction too short to normalize gives no rotation.
    if (glm::dot(a, a) == 0.0f || glm::dot(b, b) == 0.0f) return Identity();
    return glm::rotation(a, b);
}

Color Lerp(const Color& a, const Color& b, float t) {
    // Clamped once here for all four channels, alpha included.
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace brakmoor::Math

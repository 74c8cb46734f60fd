/*
 * Names glm's float vector, quaternion and matrix types and declares free functions over them, so
 * these values can go straight into glm calls. The functions take their inputs by value or const
 * reference and return the result. Only the two SmoothDamp overloads also write to an argument,
 * the velocity, whose storage belongs to the caller. Several names are overloaded, so the argument
 * types pick the scalar, vector, quaternion or colour form.
 */
#pragma once
// Vector, quaternion and colour types with the helpers game code expects.
// Coordinates are left-handed, as the data is written: +x right, +y up, +z forward;
// Euler angles are degrees applied z, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace brakmoor {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Channels are not clamped here, so values outside 0 to 1 are kept. A default colour is opaque
// black: it equals Black() but not Clear(), whose alpha is 0.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    // Exact comparison of the four floats, with no tolerance. A NaN channel makes a colour unequal
    // even to itself.
    friend constexpr bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace Math {

inline constexpr float Pi = 3.14159265358979323846f;
// Multiply degrees by this to get radians: 90 * Deg2Rad is about 1.5708.
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-5f;

inline Vector3 Forward() { return {0, 0, 1}; }
inline Vector3 Right() { return {1, 0, 0}; }
inline Vector3 Up() { return {0, 1, 0}; }

float Clamp(float value, float low, float high);
float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
float DeltaAngle(float current, float target);
// velocity is passed by non-const reference, so give each smoothed value a variable of its own
// that outlives the call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
bool Approximately(float a, float b);

Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime);
Vector3 Normalized(const Vector3& v);  // zero stays zero
float Magnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
float Angle(const Vector3& from, const Vector3& to);  // degrees, 0..180
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);

Quaternion Identity();
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
Vector3 EulerAngles(const Quaternion& q);  // degrees, each in [0, 360)
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = {0, 1, 0});
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
float Angle(const Quaternion& a, const Quaternion& b);  // degrees
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

Color Lerp(const Color& a, const Color& b, float t);

}  // namespace Math
}  // namespace brakmoor

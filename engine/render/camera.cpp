/*
 * Turns points between the world, a camera's viewport rectangle and target pixels, and keeps
 * enabled cameras in RenderRegistry. Going out, a world point passes through Bend,
 * worldToCameraMatrix and projectionMatrix to the viewport, then through pixelRect to the screen.
 * The way back is worked out from the view's half height instead of inverted matrices, and only
 * ScreenPointToPath takes the bend out again.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/app.h"
#include "engine/render/render_registry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace brakmoor {

// A fresh order on each enable puts a camera that was switched off and on again behind the others,
// both in depth ties and in main().
void Camera::OnEnable() {
    enableOrder_ = RenderRegistry::Instance().NextOrder();
    RenderRegistry::Add(RenderRegistry::Instance().cameras, this);
}

void Camera::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::TryInstance()) RenderRegistry::Remove(registry->cameras, this);
}

Camera* Camera::main() {
    RenderRegistry* registry = RenderRegistry::TryInstance();
    if (!registry) return nullptr;
    Camera* best = nullptr;
    for (Camera* camera : registry->cameras) {
        if (!camera->CompareTag("MainCamera")) continue;
        if (!best || camera->enableOrder_ < best->enableOrder_) best = camera;
    }
    return best;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
    // Cleared before the registry check, so a reused vector does not keep old camera pointers.
    out.clear();
    RenderRegistry* registry = RenderRegistry::TryInstance();
    if (!registry) return;
    out.insert(out.end(), registry->cameras.begin(), registry->cameras.end());
    // Enable order is unique, so a plain sort is stable here (stable_sort would allocate).
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->enableOrder_ < b->enableOrder_;
    });
}

Rect Camera::pixelRect() const {
    const App& app = App::Global();
    const float width = static_cast<float>(app.screenWidth());
    const float height = static_cast<float>(app.screenHeight());
    // The edges are clamped, not the width, so a rect hanging over the target is cut off: x -0.25
    // with width 0.75 gives edges 0 and 0.5, 270 pixels of a 540 wide target.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect(std::round(x0 * width), std::round(y0 * height), std::round((x1 - x0) * width),
                std::round((y1 - y0) * height));
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
    const Rect pixels = pixelRect();
    return pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

Matrix4 Camera::projectionMatrix() const {
    // Both projections divide by far minus near, and perspective breaks down at a near of 0, hence
    // the lower bounds.
    const float near = std::max(nearClipPlane, 1e-4f);
    const float far = std::max(farClipPlane, near + 1e-3f);
    if (orthographic) {
        const float halfHeight = orthographicSize;
        const float halfWidth = halfHeight * aspect();
        return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, near, far);
    }
    return glm::perspective(std::clamp(fieldOfView, 0.01f, 179.0f) * Math::Deg2Rad, aspect(), near, far);
}

Matrix4 Camera::worldToCameraMatrix() const {
    // Rotation and position only: a camera's scale does not distort what it sees.
    const Transform* self = transform();
    const Matrix4 pose = glm::translate(Matrix4(1.0f), self->position()) * glm::mat4_cast(self->rotation());
    const Matrix4 flipZ = glm::scale(Matrix4(1.0f), Vector3(1, 1, -1));
    // The inverse brings a point into the camera's own axes before z flips: 10 units straight
    // ahead becomes z = -10.
    return flipZ * glm::inverse(pose);
}

Vector3 Camera::Bend(const Vector3& world) const {
    // Ahead is measured along world z whichever way the camera faces, and points behind stay put.
    // A curve.x of 1.2 moves a point 50 units ahead by 1.2 * 2500 / 1000 = 3 units.
    const float ahead = std::max(world.z - transform()->position().z, 0.0f);
    return world + Vector3(curve.x, -curve.y, 0.0f) * (ahead * ahead * 0.001f);
}

// The bend moves points across z only, so the ahead distance of the shown point is the
// world point's own and the inverse is exact.
Vector3 Camera::Unbend(const Vector3& shown) const {
    // Must mirror Bend term for term, or screen paths drift off what is drawn.
    const float ahead = std::max(shown.z - transform()->position().z, 0.0f);
    return shown - Vector3(curve.x, -curve.y, 0.0f) * (ahead * ahead * 0.001f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world, Bending bending) const {
    const Vector3 shown = bending == Bending::Curved ? Bend(world) : world;
    const Vector4 cameraSpace = worldToCameraMatrix() * Vector4(shown, 1.0f);
    const Vector4 clip = projectionMatrix() * cameraSpace;
    // w is 0 in the plane of a perspective camera. Behind it w is negative and x and y come out
    // mirrored, so callers need the sign of z to tell such points apart.
    const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -cameraSpace.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect pixels = pixelRect();
    const float width = pixels.width > 0 ? pixels.width : 1.0f;
    const float height = pixels.height > 0 ? pixels.height : 1.0f;
    return {(screen.x - pixels.x) / width, (screen.y - pixels.y) / height, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, Bending bending) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world, bending));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    float halfHeight = orthographicSize;
    // Half the view height grows with distance in perspective: 60 degrees at 10 units gives 10 *
    // tan(30) = 5.77.
    if (!orthographic) halfHeight = viewport.z * std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * Math::Deg2Rad * 0.5f);
    const Vector3 local(ndcX * halfHeight * aspect(), ndcY * halfHeight, viewport.z);
    const Transform* self = transform();
    return self->position() + self->rotation() * local;
}

// The result is where the point shows, with the bend still in it; it undoes WorldToScreenPoint for
// Flat points, or when curve is zero.
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return {origin, transform()->forward()};
    return {origin, Math::Normalized(origin - transform()->position())};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

int Camera::ScreenPointToPath(const Vector3& screen, float maxDistance, std::span<Vector3> points) const {
    if (points.size() < 2) return 0;
    const Ray ray = ScreenPointToRay(screen);
    const int count = static_cast<int>(points.size());
    const bool bends = curve.x != 0.0f || curve.y != 0.0f;
    if (!bends || count == 2) {
        points[0] = Unbend(ray.origin);
        points[1] = Unbend(ray.GetPoint(maxDistance));
        return 2;
    }
    // A chord of length L off a parabola a*d*d strays by a*L*L/8: with 8-unit chords
    // and a curve of 1.2 that is 0.01 units. Past the last chord the path runs straight
    // on along its last direction, where the view ends in fog anyway.
    constexpr float kChord = 8.0f;
    // One slot is kept for the start and one for the straight tail: 10 points give 8 chords, 64
    // units, and a maxDistance of 100 adds a tail of 36.
    const int chords = count - 2;
    float distance = 0.0f;
    points[0] = Unbend(ray.origin);
    int used = 1;
    for (int i = 0; i < chords && distance < maxDistance; ++i) {
        distance = std::min(distance + kChord, maxDistance);
        points[used++] = Unbend(ray.GetPoint(distance));
    }
    if (distance < maxDistance) {
        // At least one chord exists here, as count is 3 or more, so points[used - 2] is valid.
        const Vector3 last = points[used - 1];
        const Vector3 along = Math::Normalized(last - points[used - 2]);
        points[used++] = last + along * (maxDistance - distance);
    }
    return used;
}

}  // namespace brakmoor

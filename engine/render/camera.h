#pragma once
// A camera: projection, clear settings, draw order (depth), viewport rectangle and
// culling mask, plus the conversions between world, viewport and screen points.
//
// Points:
//   viewport: (0, 0) bottom-left .. (1, 1) top-right of the camera's rect; z = distance
//             in world units in front of the camera.
//   screen:   pixels of the render target, (0, 0) bottom-left; z as above.
// The target is the game screen (App::screenWidth() x App::screenHeight(), 540 x 960
// by default), also when nothing is drawn (headless runs project points the same way).
//
// Matrices follow GL: worldToCameraMatrix() flips z, since the engine is left-handed
// with +z forward and GL cameras look down -z.
//
// Curved world: `curve` is the bend the curved materials are drawn with ("CurveX",
// "CurveY", see material.h): a point d units ahead of the camera along +z shows moved by
// (curve.x, -curve.y) * d * d / 1000. World-to-screen conversions put a point where it
// shows; a screen point's path (ScreenPointToPath) is where curved things lie that show
// under it, a bent line through the unbent world. The plain ray (ScreenPointToRay) and
// Flat conversions are for what is drawn unbent (UI, gizmos).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/data/field_traits.h"
#include "engine/core/ray.h"
#include "engine/render/rect.h"
#include "engine/render/rect_field.h"

#include <cstdint>
#include <span>
#include <vector>

namespace brakmoor {

// Skybox clears like SolidColor (there is no sky box).
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
BRAKMOOR_ENUM(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

class Camera : public Component {
    BRAKMOOR_REFLECT(Camera)
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;  // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;       // lower draws first
    Rect rect{0, 0, 1, 1};    // part of the target, in viewport units
    int32_t cullingMask = -1;  // bit per layer; -1 sees everything
    Vector2 curve{0.0f};       // as the curved materials' "CurveX", "CurveY"

    void OnEnable() override;
    void OnDisable() override;

    // The first enabled camera tagged "MainCamera" (in the order they were enabled);
    // null when there is none.
    static Camera* main();
    // Enabled cameras on active objects, in draw order (depth, then enable order).
    static void GetAllCameras(std::vector<Camera*>& out);

    bool SeesLayer(int layer) const { return (static_cast<uint32_t>(cullingMask) >> layer) & 1u; }

    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;  // in target pixels, bottom-left origin
    float aspect() const;

    // GL camera space (right-handed, -z forward) to GL clip space.
    Matrix4 projectionMatrix() const;
    // Engine world space to GL camera space.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    enum class Bending { Curved, Flat };
    // Where a world point shows: moved by the bend, or not for Flat.
    Vector3 Bend(const Vector3& world) const;
    // The world point that shows at a point of the camera's view.
    Vector3 Unbend(const Vector3& shown) const;

    Vector3 WorldToViewportPoint(const Vector3& world, Bending bending = Bending::Curved) const;
    Vector3 WorldToScreenPoint(const Vector3& world, Bending bending = Bending::Curved) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    // From the near plane through the point, direction of unit length.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    // The screen point's path through the unbent world up to maxDistance along the
    // view, as a polyline filling `points` (at least 2); returns the count used. Chords
    // are short where the bend is strong, so a cast along it stays within a few
    // hundredths of a unit of the bent line. No allocation.
    int ScreenPointToPath(const Vector3& screen, float maxDistance, std::span<Vector3> points) const;

    // Order in which this camera was last enabled; ties in depth go by it.
    uint64_t enableOrder() const { return enableOrder_; }

private:
    uint64_t enableOrder_ = 0;
};

BRAKMOOR_COMPONENT(Camera, BRAKMOOR_FIELD(orthographic), BRAKMOOR_FIELD(fieldOfView), BRAKMOOR_FIELD(orthographicSize), BRAKMOOR_FIELD(nearClipPlane),
                   BRAKMOOR_FIELD(farClipPlane), BRAKMOOR_FIELD(clearFlags), BRAKMOOR_FIELD(backgroundColor), BRAKMOOR_FIELD(depth), BRAKMOOR_FIELD(rect),
                   BRAKMOOR_FIELD(cullingMask), BRAKMOOR_FIELD(curve));

}  // namespace brakmoor

// Camera conversions: world <-> viewport <-> screen, rays through screen points.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/app.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace brakmoor {
namespace {

// Checks that a camera's conversions between world, viewport and screen space agree with one
// another, in a flat world and in a curved one. The round-trip tests run over several placements,
// projections and viewport rectangles, while the other fixtures use fixed scenes for axis
// directions, the main camera, depth order and the curve. Each fixture has its own Engine and sets
// the screen to 540 by 960 before a camera is added, so the pixel expectations rest on that size.
struct CameraCase {
    const char* name;
    Vector3 position;
    Vector3 euler;
    bool orthographic;
    float fieldOfView;
    Rect rect;
};

class CameraRoundTrip : public ::testing::TestWithParam<CameraCase> {
protected:
    // Built with the fixture, before SetUp runs, so an engine is in place when SetUp creates the
    // camera object.
    Engine engine{EngineOptions{}};
    Camera* camera = nullptr;

    void SetUp() override {
        App::Global().SetScreenSize(540, 960);
        GameObject* object = GameObject::Create("Camera");
        object->SetTag("MainCamera");
        object->transform()->SetPosition(GetParam().position);
        object->transform()->SetRotation(Math::Euler(GetParam().euler));
        camera = object->AddComponent<Camera>();
        camera->orthographic = GetParam().orthographic;
        camera->fieldOfView = GetParam().fieldOfView;
        camera->rect = GetParam().rect;
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_P(CameraRoundTrip, ViewportPointsGoBackToTheSameWorldPoint) {
    // x and y are fractions of the camera's rectangle and z is the distance in front of it in
    // world units. The samples include a corner (1, 0) and a near point at 0.5.
    for (const Vector3 viewport : {Vector3(0.5f, 0.5f, 10), Vector3(0.1f, 0.9f, 3), Vector3(1, 0, 50), Vector3(0.25f, 0.75f, 0.5f)}) {
        const Vector3 world = camera->ViewportToWorldPoint(viewport);
        ExpectNear(camera->WorldToViewportPoint(world), viewport, 1e-3f);
        const Vector3 screen = camera->ViewportToScreenPoint(viewport);
        // The tolerance is in pixels here: 0.05 is about 0.0001 of the 540-pixel width, much
        // tighter than the 0.001 allowed for viewport fractions.
        ExpectNear(camera->WorldToScreenPoint(world), screen, 0.05f);
        ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-2f);
    }
}

TEST_P(CameraRoundTrip, ScreenRayPassesThroughTheWorldPointSeenThere) {
    const Vector3 world = camera->ViewportToWorldPoint({0.3f, 0.6f, 12});
    const Vector3 screen = camera->WorldToScreenPoint(world);
    const Ray ray = camera->ScreenPointToRay(screen);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
    // The world point lies on the ray: its offset from the origin is along the direction.
    const Vector3 toPoint = world - ray.origin;
    // The direction has unit length, as checked above, so the dot product is the distance along
    // the ray. The point at that distance equals the world point only if no sideways offset is
    // left.
    const float along = glm::dot(toPoint, ray.direction);
    EXPECT_GT(along, 0);
    ExpectNear(ray.GetPoint(along), world, 1e-2f);
}

TEST_P(CameraRoundTrip, ViewportCentreLiesStraightAhead) {
    const Vector3 ahead = camera->transform()->position() + camera->transform()->forward() * 7.0f;
    // The centre is (0.5, 0.5) for the half-size rectangle too, because viewport coordinates are
    // relative to the camera's own rectangle and not to the screen.
    ExpectNear(camera->WorldToViewportPoint(ahead), {0.5f, 0.5f, 7}, 1e-3f);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. HalfViewport covers x 270 to 540 and y 240 to 720 of the 540 by 960 screen, which
// catches a conversion that ignores the rectangle's offset or size.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoundTrip,
    ::testing::Values(CameraCase{"Level", {0, 0, 0}, {0, 0, 0}, false, 60, {0, 0, 1, 1}},
                      CameraCase{"Chase", {2, 8, -10}, {30, 15, 0}, false, 50, {0, 0, 1, 1}},
                      CameraCase{"Rolled", {-3, 1, 4}, {10, -120, 25}, false, 75, {0, 0, 1, 1}},
                      CameraCase{"Orthographic", {0, 5, 0}, {90, 0, 0}, true, 60, {0, 0, 1, 1}},
                      CameraCase{"HalfViewport", {1, 2, 3}, {5, 40, 0}, false, 60, {0.5f, 0.25f, 0.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<CameraCase>& param) { return std::string(param.param.name); });

class CameraFacts : public ::testing::Test {
protected:
    Engine engine{EngineOptions{}};
    void SetUp() override { App::Global().SetScreenSize(540, 960); }
};

TEST_F(CameraFacts, LeftHandedAxesShowOnScreen) {
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    // +x is to the right and +y up of a camera looking along +z.
    EXPECT_GT(camera->WorldToViewportPoint({1, 0, 5}).x, 0.5f);
    EXPECT_GT(camera->WorldToViewportPoint({0, 1, 5}).y, 0.5f);
    // Viewport z is a distance in world units, not a 0 to 1 depth value, and its sign tells
    // whether a point is in front.
    EXPECT_NEAR(camera->WorldToViewportPoint({0, 0, 5}).z, 5, 1e-4f);
    EXPECT_LT(camera->WorldToViewportPoint({0, 0, -5}).z, 0) << "behind the camera";
    EXPECT_EQ(camera->pixelWidth(), 540);
    EXPECT_EQ(camera->pixelHeight(), 960);
}

TEST_F(CameraFacts, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled but without the tag, this camera must not be picked, so main() stays null.
    Camera* untagged = GameObject::Create("Other")->AddComponent<Camera>();
    (void)untagged;
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* first = GameObject::Create("First");
    first->SetTag("MainCamera");
    Camera* a = first->AddComponent<Camera>();
    GameObject* second = GameObject::Create("Second");
    second->SetTag("MainCamera");
    Camera* b = second->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    // The object was active all along, so the new order comes from enabling the component again.
    first->SetActive(true);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::main(), b) << "re-enabled later, it comes after";
    // Deactivating the object takes its camera out of the choice just as disabling the component
    // does.
    second->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
}

TEST_F(CameraFacts, AllCamerasComeInDepthOrder) {
    Camera* gui = GameObject::Create("Gui")->AddComponent<Camera>();
    // Creation order is the reverse of depth order, and depth is set after the camera is added, so
    // the list must be ordered by the current depths.
    gui->depth = 5;
    Camera* world = GameObject::Create("World")->AddComponent<Camera>();
    world->depth = -1;
    std::vector<Camera*> cameras;
    Camera::GetAllCameras(cameras);
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0], world);
    EXPECT_EQ(cameras[1], gui);
}

// The curved world: a world point shows where the curved materials draw it, and a
// screen point's path runs through the world points that show under it.
class CurvedCamera : public ::testing::Test {
protected:
    Engine engine{EngineOptions{}};
    Camera* camera = nullptr;
    void SetUp() override {
        App::Global().SetScreenSize(540, 960);
        GameObject* object = GameObject::Create("Camera");
        object->transform()->SetPosition({5.5f, 6, -12});
        object->transform()->SetRotation(Math::Euler(14, -8, 0));
        camera = object->AddComponent<Camera>();
        camera->curve = {0.3f, 1.2f};
    }
};

TEST_F(CurvedCamera, BendMatchesTheShaderAndUnbendUndoesIt) {
    // 30 units ahead of the camera: (0.3, -1.2) * 900 / 1000.
    const Vector3 world{2, 1, 18};
    // The distance is measured along world z, 18 - (-12) = 30, and not along the tilted view
    // direction. That gives 0.3 * 0.9 = 0.27 in x and -1.2 * 0.9 = -1.08 in y, with z unchanged.
    ExpectNear(camera->Bend(world), world + Vector3(0.27f, -1.08f, 0), 1e-4f);
    ExpectNear(camera->Unbend(camera->Bend(world)), world, 1e-4f);
    const Vector3 behind{2, 1, -20};
    // The bend grows with the square of the distance, so 8 units behind would shift as much as 8
    // ahead if points behind were not left alone. Zero tolerance asks for exact equality.
    ExpectNear(camera->Bend(behind), behind, 0.0f);
}

TEST_F(CurvedCamera, WorldPointsShowBentUnlessFlat) {
    const Vector3 world{2, 1, 30};
    // Projection bends the point by default, so a point already bent has to be projected with Flat
    // or it would be bent twice.
    ExpectNear(camera->WorldToScreenPoint(world), camera->WorldToScreenPoint(camera->Bend(world), Camera::Bending::Flat), 1e-3f);
    // About a unit down at 42 ahead: many pixels on a 960-pixel screen.
    EXPECT_LT(camera->WorldToScreenPoint(world).y, camera->WorldToScreenPoint(world, Camera::Bending::Flat).y - 20);
}

TEST_F(CurvedCamera, PathFromAScreenPointPassesThroughTheWorldPointShownThere) {
    std::array<Vector3, 40> points{};
    for (const Vector3 world : {Vector3(0, 1, 0), Vector3(2, 1, 30), Vector3(-3, 0.5f, 80), Vector3(4, 2, 150)}) {
        // The path is written into the caller's array, and only the first count entries are valid.
        const int count = camera->ScreenPointToPath(camera->WorldToScreenPoint(world), 2147483648.0f, points);
        ASSERT_GE(count, 2);
        float nearest = 1e9f;
        for (int i = 1; i < count; ++i) {
            const Vector3 chord = points[i] - points[i - 1];
            // Finds the closest point on this segment: t is where the world point projects onto
            // the chord, clamped so that a point past either end is measured from that end.
            // Neighbouring path points must differ, or the division is by zero.
            const float t = std::clamp(glm::dot(world - points[i - 1], chord) / glm::dot(chord, chord), 0.0f, 1.0f);
            nearest = std::min(nearest, glm::length(points[i - 1] + chord * t - world));
        }
        // The margin leaves room for straight chords cutting across a curved path.
        EXPECT_LT(nearest, 0.03f) << world.z;
    }
}

TEST_F(CurvedCamera, FlatWorldPathIsTheStraightRay) {
    camera->curve = {0, 0};
    std::array<Vector3, 8> points{};
    const Ray ray = camera->ScreenPointToRay({100, 700, 0});
    // Without a curve two points are enough: the ray's origin and its point at the full distance.
    ASSERT_EQ(camera->ScreenPointToPath({100, 700, 0}, 500.0f, points), 2);
    ExpectNear(points[0], ray.origin, 1e-4f);
    ExpectNear(points[1], ray.GetPoint(500.0f), 1e-2f);
}

}  // namespace
}  // namespace brakmoor

// Camera conversions: world <-> viewport <-> screen, rays through screen points.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/app.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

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
    for (const Vector3 viewport : {Vector3(0.5f, 0.5f, 10), Vector3(0.1f, 0.9f, 3), Vector3(1, 0, 50), Vector3(0.25f, 0.75f, 0.5f)}) {
        const Vector3 world = camera->ViewportToWorldPoint(viewport);
        ExpectNear(camera->WorldToViewportPoint(world), viewport, 1e-3f);
        const Vector3 screen = camera->ViewportToScreenPoint(viewport);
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
    const float along = glm::dot(toPoint, ray.direction);
    EXPECT_GT(along, 0);
    ExpectNear(ray.GetPoint(along), world, 1e-2f);
}

TEST_P(CameraRoundTrip, ViewportCentreLiesStraightAhead) {
    const Vector3 ahead = camera->transform()->position() + camera->transform()->forward() * 7.0f;
    ExpectNear(camera->WorldToViewportPoint(ahead), {0.5f, 0.5f, 7}, 1e-3f);
}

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
    EXPECT_NEAR(camera->WorldToViewportPoint({0, 0, 5}).z, 5, 1e-4f);
    EXPECT_LT(camera->WorldToViewportPoint({0, 0, -5}).z, 0) << "behind the camera";
    EXPECT_EQ(camera->pixelWidth(), 540);
    EXPECT_EQ(camera->pixelHeight(), 960);
}

TEST_F(CameraFacts, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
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
    first->SetActive(true);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::main(), b) << "re-enabled later, it comes after";
    second->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
}

TEST_F(CameraFacts, AllCamerasComeInDepthOrder) {
    Camera* gui = GameObject::Create("Gui")->AddComponent<Camera>();
    gui->depth = 5;
    Camera* world = GameObject::Create("World")->AddComponent<Camera>();
    world->depth = -1;
    std::vector<Camera*> cameras;
    Camera::GetAllCameras(cameras);
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0], world);
    EXPECT_EQ(cameras[1], gui);
}

}  // namespace
}  // namespace brakmoor

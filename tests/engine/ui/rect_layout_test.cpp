// RectTransform layout on a scaled canvas: where elements land in window pixels.

#include "engine/platform/app.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_test_tree.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace brakmoor {
namespace {

using namespace ui_test;

// The element's rectangle in window pixels, from its corners.
Rect ScreenRect(RectTransform& element) {
    // Two opposite corners are enough because the tests use no rotation, so the rectangle stays
    // upright on screen. Screen y grows upwards: an element anchored at the bottom has a small y.
    Vector2 low, high;
    const Rect& local = element.rect();
    UiSystem::Instance().LocalToScreen(element, {local.x, local.y}, low);
    UiSystem::Instance().LocalToScreen(element, {local.xMax(), local.yMax()}, high);
    return Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

struct ScalerCase {
    int width, height;
    float match;
    float scale;  // worked out by hand: 2^lerp(log2(w/1080), log2(h/1920), match)
};

void PrintTo(const ScalerCase& c, std::ostream* out) { *out << c.width << "x" << c.height << " match " << c.match; }

class CanvasScalerMatch : public testing::TestWithParam<ScalerCase> {};

// Checks the canvas's scale and its size in canvas units first, then three elements in window
// pixels. Design lengths are multiplied by the scale, while the window edges are not.
TEST_P(CanvasScalerMatch, PlacesAnchoredElements) {
    const ScalerCase& c = GetParam();
    GameHarness game;
    App::Global().SetScreenSize(c.width, c.height);
    Canvas* canvas = MakeCanvas("Canvas", c.match);
    // Corner-anchored, stretched along the bottom, and centred.
    RectTransform* corner = MakeElement("Corner", canvas->transform(),
                                        {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0},
                                         .position = {100, 50}, .size = {200, 100}});
    // With anchors at both sides, the size is added to the canvas width, so -40 leaves a margin of
    // 20 at each end. In a window 540 wide at scale 0.5, the canvas has 1080 units and the bar
    // 1040, or 520 pixels starting at pixel 10.
    RectTransform* bar = MakeElement("Bar", canvas->transform(),
                                     {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0},
                                      .position = {0, 60}, .size = {-40, 100}});
    // The pivot is the element's own top right corner, so its left edge lies 10 + 80 units in from
    // the window's right edge, the 90 in the expected rectangle.
    RectTransform* topRight = MakeElement("TopRight", canvas->transform(),
                                          {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1},
                                           .position = {-10, -10}, .size = {80, 80}});
    game.Step();

    const float s = c.scale;
    const float w = static_cast<float>(c.width);
    const float h = static_cast<float>(c.height);
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
    EXPECT_NEAR(canvas->size().x, w / s, 1e-2f);
    EXPECT_NEAR(canvas->size().y, h / s, 1e-2f);
    auto expectRect = [](const char* what, const Rect& got, Rect want) {
        EXPECT_NEAR(got.x, want.x, 0.01f) << what;
        EXPECT_NEAR(got.y, want.y, 0.01f) << what;
        EXPECT_NEAR(got.width, want.width, 0.01f) << what;
        EXPECT_NEAR(got.height, want.height, 0.01f) << what;
    };
    expectRect("corner", ScreenRect(*corner), Rect(100 * s, 50 * s, 200 * s, 100 * s));
    expectRect("bar", ScreenRect(*bar), Rect(20 * s, 60 * s, w - 40 * s, 100 * s));
    expectRect("top right", ScreenRect(*topRight), Rect(w - 90 * s, h - 90 * s, 80 * s, 80 * s));
    EXPECT_NEAR(bar->rect().width, w / s - 40, 0.01f) << "the stretched width in canvas units";
}

// Match blends the logarithms of the two ratios: at 1080x1080 and 0.5 they are 0 and -0.83,
// halfway is -0.415, and 2 to that power is 0.75. A plain average of 1 and 0.5625 would give 0.78.
INSTANTIATE_TEST_SUITE_P(Ui, CanvasScalerMatch,
                         testing::Values(ScalerCase{540, 960, 0.0f, 0.5f}, ScalerCase{540, 960, 1.0f, 0.5f},
                                         ScalerCase{1080, 1080, 0.0f, 1.0f}, ScalerCase{1080, 1080, 1.0f, 0.5625f},
                                         ScalerCase{1080, 1080, 0.5f, 0.75f},
                                         ScalerCase{720, 1600, 0.0f, 0.6666667f},
                                         ScalerCase{720, 1600, 1.0f, 0.8333333f},
                                         ScalerCase{2160, 1920, 0.5f, 1.4142136f}));

// The position can be set from either side. A write to the Transform is taken over into the
// anchored position by the next step, while a write to the anchored position reaches the Transform
// without one. The two are equal here because the element hangs from the canvas centre.
TEST(RectLayout, GameMovingTheTransformMovesTheElement) {
    GameHarness game;
    App::Global().SetScreenSize(540, 960);
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* marker = MakeElement("Marker", canvas->transform(), {.position = {0, -18}, .size = {20, 20}});
    game.Step();
    EXPECT_EQ(marker->transform()->localPosition(), Vector3(0, -18, 0));

    marker->transform()->SetLocalPosition({120, -18, 0});
    game.Step();
    EXPECT_EQ(marker->anchoredPosition(), Vector2(120, -18)) << "the moved Transform is the new anchored position";
    EXPECT_EQ(marker->transform()->localPosition(), Vector3(120, -18, 0)) << "and the layout keeps it";

    marker->SetAnchoredPosition({41, -18});
    EXPECT_EQ(marker->transform()->localPosition(), Vector3(41, -18, 0)) << "applied at once";
    game.Step();
    EXPECT_EQ(marker->transform()->localPosition(), Vector3(41, -18, 0));
}

TEST(RectLayout, AnchoredPositionFollowsAParentThatGrows) {
    GameHarness game;
    App::Global().SetScreenSize(540, 960);
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel = MakeElement("Panel", canvas->transform(), {.size = {400, 200}});
    RectTransform* child = MakeElement("Child", panel->transform(),
                                       {.anchorMin = {1, 0}, .anchorMax = {1, 0}, .position = {-20, 10}, .size = {10, 10}});
    game.Step();
    // The anchor is the panel's bottom right corner, at (200, -100) from its centre, and (-20, 10)
    // is added to it. At a width of 600 the corner moves to x 300, so the child goes to 280.
    EXPECT_EQ(child->transform()->localPosition(), Vector3(180, -90, 0));
    panel->SetSizeDelta({600, 200});
    game.Step();
    EXPECT_EQ(child->transform()->localPosition(), Vector3(280, -90, 0));
    // The layout itself moved the child's Transform, and that must not be taken for a move by the
    // game, which would rewrite the anchored position.
    EXPECT_EQ(child->anchoredPosition(), Vector2(-20, 10));
}

TEST(RectLayout, OffsetsAndSizeWithCurrentAnchors) {
    GameHarness game;
    App::Global().SetScreenSize(1080, 1920);
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* fill = MakeElement("Fill", canvas->transform(),
                                      {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, 0}, .size = {0, 0}});
    game.Step();
    // At this window size a canvas unit is one pixel. The offsets are distances from the lower
    // left and the upper right anchor, so the width is 1080 - 10 - 30 and the height 1920 - 20 -
    // 40.
    fill->SetOffsetMin({10, 20});
    fill->SetOffsetMax({-30, -40});
    game.Step();
    EXPECT_EQ(fill->rect().width, 1080 - 40);
    EXPECT_EQ(fill->rect().height, 1920 - 60);
    EXPECT_EQ(fill->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(fill->offsetMax(), Vector2(-30, -40));
    // The anchors stay stretched across 1080 units, so a width of 500 has to be reached by a size
    // delta of -580.
    fill->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    game.Step();
    EXPECT_EQ(fill->rect().width, 500);
}

TEST(RectLayout, CameraCanvasCoversTheCameraViewAtItsPlaneDistance) {
    GameHarness game;
    App::Global().SetScreenSize(540, 960);
    GameObject* eye = GameObject::Create("GuiCamera");
    auto* camera = eye->AddComponent<Camera>();
    Canvas* canvas = MakeCanvas("HitNumber");
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(20);
    EXPECT_NEAR(canvas->GetComponent<RectTransform>()->rect().height, 1920, 0.01f)
        << "readable as soon as the camera is set, before any layout";
    RectTransform* number = MakeElement("Number", canvas->transform(), {.size = {50, 50}});
    game.Step();
    EXPECT_NEAR(canvas->size().x, 1080, 0.01f);
    EXPECT_NEAR(canvas->size().y, 1920, 0.01f);
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->rect().width, canvas->size().x) << "its rect is readable";

    // A point of the canvas lands where the camera sees its world position.
    number->transform()->SetLocalPosition({270, -480, 0});
    game.Step();
    const Matrix4& toWorld = canvas->drawList().canvasToWorld;
    const Vector3 world = Vector3(toWorld * Vector4(270, -480, 0, 1));
    EXPECT_NEAR(world.z, 20.0f, 1e-3f) << "on the plane 20 in front of the camera";
    const Vector3 viewport = camera->WorldToViewportPoint(world);
    // 270 of 1080 units right of the centre is 0.5 + 0.25 of the view, and 480 of 1920 below it is
    // 0.5 - 0.25. In a 540x960 window that is pixel (405, 240).
    EXPECT_NEAR(viewport.x, 0.75f, 1e-4f);
    EXPECT_NEAR(viewport.y, 0.25f, 1e-4f);
    Vector2 screen;
    // Local (0, 0) is the element's pivot, the same point that went through the camera above, so
    // both routes must agree.
    ASSERT_TRUE(UiSystem::Instance().LocalToScreen(*number, {0, 0}, screen));
    EXPECT_NEAR(screen.x, 405.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 240.0f, 1e-3f);
}

}  // namespace
}  // namespace brakmoor

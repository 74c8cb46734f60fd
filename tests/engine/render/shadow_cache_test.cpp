// The shadow map of still casters is kept between frames and only moving casters are
// drawn over it: the kept frame must show what a frame drawn from scratch shows, and
// forget whatever changed among the still ones.

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"
#include "tests/engine/render/scene_builder.h"
#include "tests/support/frame_pair.h"
#include "tests/support/offscreen_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace brakmoor {
namespace {

using namespace brakmoor::test;

float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// White ground, a row of still boxes going away from the camera and one walking beside
// them; the sun throws each box's shadow towards +x, about a unit beyond it.
class KeptShadows : public ::testing::Test {
public:
    Engine engine{EngineOptions{}};
    OffscreenFrame frame;
    Camera* camera = nullptr;
    Light* sun = nullptr;
    std::vector<MeshRenderer*> still;
    MeshRenderer* walker = nullptr;
    int walked = 0;

    void SetUp() override {
        ASSERT_TRUE(frame.ok()) << frame.error();
        camera = AddCamera({0, 9, -9}, {0, 0, 1});
        sun = AddSun({60, 90, 0});
        AddSettings();
        AddShape("plane", {0, 0, 2}, {3, 1, 3}, MakeMaterial(Color::White()));
        for (int i = 0; i < 5; ++i) {
            still.push_back(AddShape("box", {-1.5f, 1, 2.0f + 3.0f * static_cast<float>(i)}, {1, 2, 1},
                                     MakeMaterial({0.9f, 0.1f, 0.1f, 1})));
        }
        walker = AddShape("box", {2, 1, 0}, {1, 2, 1}, MakeMaterial({0.1f, 0.2f, 0.9f, 1}));
    }

    // One engine frame with the walker a step further along.
    void Walk() {
        walker->transform()->SetPosition({2, 1, 0.1f * static_cast<float>(++walked)});
        engine.Frame(1.0 / 45.0);
    }
    void Settle() {
        for (int i = 0; i <= Renderer::kStillShadowFrames + 1; ++i) Walk();
    }
    // The frame as drawn, then the same scene drawn with every caster drawn afresh.
    double ShareDifferentFromFullRedraw() {
        std::vector<uint8_t> kept, full;
        EXPECT_TRUE(frame.display().ReadPixels(kept));
        frame.renderer().KeepStillShadows(false);
        frame.Render();
        EXPECT_FALSE(frame.stats().shadowMapKept);
        EXPECT_TRUE(frame.display().ReadPixels(full));
        frame.renderer().KeepStillShadows(true);
        return DifferentPixelShare(kept, full);
    }
    float ShadeAt(const Vector3& ground) {
        const float lit = Luminance(frame.PixelAt(*camera, {-3, 0, -2}));
        return Luminance(frame.PixelAt(*camera, ground)) / lit;
    }
};

TEST_F(KeptShadows, AKeptFrameShowsWhatAFullRedrawShowsWhileACasterMoves) {
    Settle();
    ASSERT_TRUE(frame.stats().shadowMapKept);
    EXPECT_EQ(frame.stats().shadowCastersDrawn, 1) << "only the walker is drawn over the kept map";
    const Vector3 walkerAt = walker->transform()->position();
    EXPECT_LT(ShadeAt({walkerAt.x + 1.0f, 0, walkerAt.z}), 0.6f) << "the walker's shadow is where he is now";
    EXPECT_GT(ShadeAt({walkerAt.x + 1.0f, 0, -0.2f}), 0.9f) << "and not where he started";
    EXPECT_LT(ShadeAt({-0.5f, 0, 8}), 0.6f) << "the kept map holds the boxes' shadows";
    EXPECT_LT(ShareDifferentFromFullRedraw(), 0.01);
    EXPECT_EQ(frame.stats().shadowCastersDrawn, 7);  // the ground, five boxes, the walker
}

struct StillChange {
    const char* name;
    std::function<void(KeptShadows&)> change;
    Vector3 ground;  // a point of the ground whose shade the change decides
    bool shaded;
    // A caster new to the scene counts as moving for a while: drawn over the kept map.
    bool keptStill = false;
};
void PrintTo(const StillChange& change, std::ostream* out) { *out << change.name; }

class KeptShadowsForget : public KeptShadows, public ::testing::WithParamInterface<StillChange> {};

TEST_P(KeptShadowsForget, WhatChangedAmongTheStillCasters) {
    Settle();
    ASSERT_TRUE(frame.stats().shadowMapKept);
    GetParam().change(*this);
    Walk();
    EXPECT_EQ(frame.stats().shadowMapKept, GetParam().keptStill);
    const float shade = ShadeAt(GetParam().ground);
    if (GetParam().shaded) EXPECT_LT(shade, 0.6f);
    else EXPECT_GT(shade, 0.9f);
    EXPECT_LT(ShareDifferentFromFullRedraw(), 0.01);
    // Kept again once the scene holds still, still showing the change.
    Settle();
    EXPECT_TRUE(frame.stats().shadowMapKept);
    const float settled = ShadeAt(GetParam().ground);
    if (GetParam().shaded) EXPECT_LT(settled, 0.6f);
    else EXPECT_GT(settled, 0.9f);
    EXPECT_LT(ShareDifferentFromFullRedraw(), 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptShadowsForget,
    ::testing::Values(
        StillChange{"BoxMovedAway", [](KeptShadows& scene) { scene.still[1]->transform()->SetPosition({-1.5f, 1, 20}); },
                    {-0.5f, 0, 5}, false},
        StillChange{"BoxMovedIn", [](KeptShadows& scene) { scene.still[1]->transform()->SetPosition({-1.5f, 1, 6.5f}); },
                    {-0.5f, 0, 6.5f}, true},
        StillChange{"BoxSwitchedOff", [](KeptShadows& scene) { scene.still[1]->SetEnabled(false); }, {-0.5f, 0, 5}, false},
        StillChange{"BoxCastsNoMore",
                    [](KeptShadows& scene) { scene.still[1]->shadowCastingMode = ShadowCastingMode::Off; }, {-0.5f, 0, 5},
                    false},
        StillChange{"BoxAdded",
                    [](KeptShadows&) { AddShape("box", {1, 1, 6.5f}, {1, 2, 1}, MakeMaterial(Color::White())); },
                    {2, 0, 6.5f}, true, true}),
    [](const ::testing::TestParamInfo<StillChange>& param) { return std::string(param.param.name); });

// A camera on the move changes the shadow fit every frame: nothing is kept (copying a
// map never used again would only cost), and the picture is the full one.
TEST_F(KeptShadows, AMovingViewKeepsNothing) {
    Settle();
    ASSERT_TRUE(frame.stats().shadowMapKept);
    for (int i = 0; i < 12; ++i) {
        camera->transform()->SetPosition({0, 9, -9.0f + 0.3f * static_cast<float>(i + 1)});
        Walk();
        EXPECT_FALSE(frame.stats().shadowMapKept);
        EXPECT_EQ(frame.stats().shadowCastersDrawn, 7);  // the ground, five boxes, the walker
    }
    EXPECT_LT(ShareDifferentFromFullRedraw(), 0.01);
}

// Casters beyond the light's fitted box, along the light as well as across it, are not
// drawn into the map at all.
TEST_F(KeptShadows, CastersOutsideTheLightsBoxAreNotDrawn) {
    Settle();
    const int culledBefore = frame.stats().shadowCastersCulled;
    frame.renderer().KeepStillShadows(false);
    // Beyond the ground, away from the light and far towards it, on the same line of light.
    const Vector3 ahead = sun->transform()->forward();
    AddShape("box", Vector3(0, 0, 5) + ahead * 300.0f, {1, 2, 1}, MakeMaterial(Color::White()));
    AddShape("box", Vector3(0, 0, 5) - ahead * 300.0f, {1, 2, 1}, MakeMaterial(Color::White()));
    // And far across it.
    AddShape("box", {400, 1, 4}, {1, 2, 1}, MakeMaterial(Color::White()));
    Walk();
    EXPECT_EQ(frame.stats().shadowCastersCulled, culledBefore + 3);
    EXPECT_EQ(frame.stats().shadowCastersDrawn, 7);  // the ground, five boxes, the walker
}

}  // namespace
}  // namespace brakmoor

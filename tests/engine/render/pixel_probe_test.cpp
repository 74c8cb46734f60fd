// Pixel probes of offscreen frames: what a player would see, checked where it matters
// (colours compared with each other, not against golden images).

#include "engine/core/engine.h"
#include "engine/render/highlight_effect.h"
#include "engine/render/mesh_file.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/render_quality.h"
#include "engine/render/trail_renderer.h"
#include "tests/engine/render/scene_builder.h"
#include "tests/support/offscreen_frame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brakmoor {
namespace {

using namespace brakmoor::test;

// The weights add up to 1, so white reads 1 and black 0, and the thresholds in the tests are
// shares of full white.
float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
// Straight-line distance in RGB, leaving alpha out; black to white is the square root of 3, about
// 1.73.
float ColorDistance(const Color& a, const Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// Members are built in the order they are declared, so the engine exists before the frame and
// outlives it. A failed assertion in SetUp keeps the test body from running, so no test probes a
// frame that could not be made.
class PixelProbe : public ::testing::Test {
protected:
    Engine engine{EngineOptions{}};
    OffscreenFrame frame;

    void SetUp() override { ASSERT_TRUE(frame.ok()) << frame.error(); }
    // Each call also moves the engine's time on by a 45th of a second, which matters to tests of
    // things that age, such as trails and particles.
    void Draw() { engine.Frame(1.0 / 45.0); }
};

TEST_F(PixelProbe, RedBoxUnderTheLightReadsRed) {
    Camera* camera = AddCamera({0, 4, -8}, {0, 0.5f, 0});
    AddSun();
    AddSettings();
    AddShape("plane", {0, 0, 0}, {2, 1, 2}, MakeMaterial(Color::White()));
    AddShape("box", {0, 0.5f, 0}, {1, 1, 1}, MakeMaterial({0.9f, 0.1f, 0.1f, 1}));
    Draw();
    // The box fills y from 0 to 1, so this point lies just under its top face, a little towards
    // the camera from the middle.
    const Color top = frame.PixelAt(*camera, {0, 0.99f, -0.2f});
    EXPECT_GT(top.r, 0.5f);
    EXPECT_GT(top.r, top.g * 2.5f);
    EXPECT_GT(top.r, top.b * 2.5f);
}

// A tall red box on white ground; the sun (pitched 60 degrees, turned to +x) throws its
// shadow towards +x, where the camera sees the ground past the box.
struct ShadowCase {
    const char* name;
    ShadowCastingMode casting;
    bool groundReceives;
    // What the probes should find: shadowSeen for the ground past the box, bodySeen for the box
    // itself. They are separate because ShadowsOnly gives a shadow without a body.
    bool shadowSeen;
    bool bodySeen;
};
class Shadows : public PixelProbe, public ::testing::WithParamInterface<ShadowCase> {};

// Compares two points of the same ground, one on the sun's side of the box and one where its
// shadow would fall, then looks at the box's top. Casting and receiving are set on different
// renderers, and either one can take the shadow away.
TEST_P(Shadows, FallWhereCastersAndReceiversSayTheyDo) {
    Camera* camera = AddCamera({0, 9, -9}, {0, 0, 1});
    AddSun({60, 90, 0});
    AddSettings();
    MeshRenderer* ground = AddShape("plane", {0, 0, 0}, {2, 1, 2}, MakeMaterial(Color::White()));
    ground->receiveShadows = GetParam().groundReceives;
    MeshRenderer* box = AddShape("box", {0, 1, 0}, {1, 2, 1}, MakeMaterial({0.9f, 0.1f, 0.1f, 1}));
    box->shadowCastingMode = GetParam().casting;
    Draw();
    const Color lit = frame.PixelAt(*camera, {-3, 0, 0});
    // The box is 2 high and ends at x = 0.5. With the sun at 60 degrees the shadow reaches 2 / tan
    // 60 = 1.15 further, to about 1.65, so 1.3 lies inside it.
    const Color behind = frame.PixelAt(*camera, {1.3f, 0, 0});
    EXPECT_GT(Luminance(lit), 0.6f);
    if (GetParam().shadowSeen) {
        // Measured against the lit ground and not against black, so light that still reaches the
        // shadow does not fail the test.
        EXPECT_LT(Luminance(behind), Luminance(lit) * 0.6f);
    } else {
        EXPECT_NEAR(Luminance(behind), Luminance(lit), 0.05f);
    }
    // The box's top face, in the sun.
    const Color body = frame.PixelAt(*camera, {0, 2.0f, -0.2f});
    if (GetParam().bodySeen) {
        EXPECT_GT(body.r, 0.4f);
        EXPECT_GT(body.r, body.g * 2.5f) << "a red box under the light reads red";
    } else {
        // With the body gone the line of sight runs on to the white ground at about z = 2.3, where
        // red and green are nearly equal.
        EXPECT_LT(std::abs(body.r - body.g), 0.1f) << "the red body must not be drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Shadows,
    ::testing::Values(ShadowCase{"On", ShadowCastingMode::On, true, true, true},
                      ShadowCase{"Off", ShadowCastingMode::Off, true, false, true},
                      ShadowCase{"ShadowsOnly", ShadowCastingMode::ShadowsOnly, true, true, false},
                      ShadowCase{"GroundReceivesNone", ShadowCastingMode::On, false, false, true}),
    [](const ::testing::TestParamInfo<ShadowCase>& param) { return std::string(param.param.name); });

// A mesh file's few-faceted copy is what a camera draws once the mesh lies beyond its
// distance from the main camera, and the full mesh again when it comes back.
TEST_F(PixelProbe, AFarMeshDrawsItsCoarseCopy) {
    AddCamera({0, 2, -10}, {0, 1, 0});
    AddSettings();
    RenderQuality::Instance().shadows = false;
    std::vector<std::string> errors;
    auto tree = MeshFile::Parse(R"({"coarseBeyond": 30, "parts": [{"mesh": "sphere", "scale": [3, 3, 3]}]})",
                                "meshes/tree.json", errors);
    ASSERT_NE(tree, nullptr);
    MeshRenderer* shape = AddShape("box", {0, 1, 0}, {1, 1, 1}, MakeMaterial(Color::White()));
    shape->SetMesh(tree);
    // triangles() holds three indices for each triangle, while the frame's statistics count whole
    // triangles.
    const auto full = static_cast<long long>(tree->triangles().size() / 3);
    const auto coarse = static_cast<long long>(tree->coarse()->triangles().size() / 3);
    Draw();
    EXPECT_EQ(frame.stats().triangles, full);
    // The camera stands at z = -10, so the mesh is now about 50 units away, past the 30 in its
    // file; at the start it was about 10 away.
    shape->transform()->SetPosition({0, 1, 40});
    Draw();
    // Shows that the mesh was still drawn, so the lower triangle count is not the result of
    // culling.
    EXPECT_EQ(frame.stats().renderersDrawn, 1);
    EXPECT_EQ(frame.stats().triangles, coarse);
    // About 20 units away, inside the limit again: the choice has to follow the distance in both
    // directions.
    shape->transform()->SetPosition({0, 1, 10});
    Draw();
    EXPECT_EQ(frame.stats().triangles, full);
}

// The quality switches act on the next frame: no shadow pass (fewer draw calls, no
// shadow on the ground), and a smaller picture scaled up to the full frame.
TEST_F(PixelProbe, QualitySwitchesChangeTheNextFrame) {
    Camera* camera = AddCamera({0, 9, -9}, {0, 0, 1});
    AddSun({60, 90, 0});
    AddSettings();
    AddShape("plane", {0, 0, 0}, {2, 1, 2}, MakeMaterial(Color::White()));
    AddShape("box", {0, 1, 0}, {1, 2, 1}, MakeMaterial({0.9f, 0.1f, 0.1f, 1}));
    Draw();
    // A copy, because the statistics are read again after later frames and compared with these.
    const RenderStats full = frame.stats();
    const Color lit = frame.PixelAt(*camera, {-3, 0, 0});
    EXPECT_GT(full.shadowDrawCalls, 0);
    EXPECT_LT(Luminance(frame.PixelAt(*camera, {1.3f, 0, 0})), Luminance(lit) * 0.6f);

    RenderQuality::Instance().shadows = false;
    Draw();
    EXPECT_EQ(frame.stats().shadowDrawCalls, 0);
    // The total includes the shadow pass, so it must fall by exactly that pass's calls and the
    // main picture must lose none.
    EXPECT_EQ(frame.stats().drawCalls, full.drawCalls - full.shadowDrawCalls);
    EXPECT_NEAR(Luminance(frame.PixelAt(*camera, {1.3f, 0, 0})), Luminance(lit), 0.05f) << "no shadow drawn";

    // Shadows stay off from here on, so the lit ground is the only brightness compared at half
    // scale.
    RenderQuality::Instance().renderScale = 0.5f;
    Draw();
    EXPECT_EQ(frame.stats().renderScale, 0.5f);
    // Still the whole frame: the box reads red where it stands, the sky where it is.
    const Color body = frame.PixelAt(*camera, {0, 2.0f, -0.2f});
    EXPECT_GT(body.r, body.g * 2.5f);
    EXPECT_NEAR(Luminance(frame.PixelAt(*camera, {-3, 0, 0})), Luminance(lit), 0.08f);
    RenderQuality::Instance().renderScale = 1.0f;
    Draw();
    EXPECT_EQ(frame.stats().renderScale, 1.0f);
}

TEST_F(PixelProbe, FogPullsDistantObjectsTowardTheFogColour) {
    const Color fogColor{0.05f, 0.05f, 0.1f, 1};
    // The camera looks along +z from z = -5, so a point's depth in view is its z plus 5.
    Camera* camera = AddCamera({0, 2, -5}, {0, 2, 100}, {0.8f, 0.3f, 0.3f, 1});
    AddSun({50, 0, 0});
    RenderSettings* settings = AddSettings({0.5f, 0.5f, 0.5f, 1});
    settings->fog = true;
    settings->fogColor = fogColor;
    settings->fogStartDistance = 10;
    settings->fogEndDistance = 80;
    AddShape("box", {-1.5f, 2, 5}, {1, 1, 1}, MakeMaterial(Color::White()));
    AddShape("box", {12, 2, 60}, {8, 8, 1}, MakeMaterial(Color::White()));
    Draw();
    // The near face is 9.5 units ahead, just short of the fog's start at 10. The far one is 64.5
    // ahead, 54.5 into the 70 units between start and end, so it must be both darker and closer to
    // the fog colour.
    const Color nearBox = frame.PixelAt(*camera, {-1.5f, 2, 4.5f});
    const Color farBox = frame.PixelAt(*camera, {12, 2, 59.5f});
    EXPECT_GT(Luminance(nearBox), Luminance(farBox) + 0.2f);
    EXPECT_LT(ColorDistance(farBox, fogColor), ColorDistance(nearBox, fogColor));
}

TEST_F(PixelProbe, AlphaBlendedQuadMixesWithWhatIsBehind) {
    Camera* camera = AddCamera({0, 0, -5}, {0, 0, 0});
    AddShape("quad", {0, 0, 2}, {6, 6, 1}, MakeMaterial({0, 0, 1, 1}, BlendMode::Opaque, MaterialShader::Unlit));
    AddShape("quad", {0, 0, 0}, {2, 2, 1},
             MakeMaterial({1, 0, 0, 0.5f}, BlendMode::Transparent, MaterialShader::Unlit));
    Draw();
    // Half of the red quad over the blue one: 0.5 x (1,0,0) + 0.5 x (0,0,1) = (0.5, 0, 0.5). Both
    // are unlit, so no light enters the sum.
    const Color mixed = frame.PixelAt(*camera, {0, 0, 0});
    EXPECT_NEAR(mixed.r, 0.5f, 0.05f);
    EXPECT_NEAR(mixed.g, 0.0f, 0.05f);
    EXPECT_NEAR(mixed.b, 0.5f, 0.05f);
    // The line of sight to this point crosses z = 0 at x = y = 2 x 5 / 7 = 1.43, outside the front
    // quad, which ends at 1, so the blue is seen unmixed.
    const Color blueOnly = frame.PixelAt(*camera, {2, 2, 2});
    EXPECT_NEAR(blueOnly.b, 1.0f, 0.05f);
}

// A hit flash: an overlay with the body's own mesh and place, shown by its alpha.
struct FlashCase {
    float alpha;
    Color expected;
};
class OverlayFlash : public PixelProbe, public ::testing::WithParamInterface<FlashCase> {};

// Body and overlay share mesh and place, so their depths tie; a depth test that turned ties away
// would hide the flash. The two have separate materials, so changing the overlay's alpha leaves
// the body's colour alone.
TEST_P(OverlayFlash, TransparentOverlayDrawsOverTheOpaqueBody) {
    Camera* camera = AddCamera({0, 0, -5}, {0, 0, 0});
    AddShape("box", {0, 0, 0}, {2, 2, 2}, MakeMaterial({0, 0.8f, 0, 1}, BlendMode::Opaque, MaterialShader::Unlit));
    MeshRenderer* overlay = AddShape("box", {0, 0, 0}, {2, 2, 2},
                                     MakeMaterial(Color::White(), BlendMode::Transparent, MaterialShader::Unlit));
    Color flash = overlay->material()->color();
    flash.a = GetParam().alpha;
    overlay->material()->SetColor(flash);
    Draw();
    const Color seen = frame.PixelAt(*camera, {0.3f, 0.3f, -1});
    EXPECT_NEAR(seen.r, GetParam().expected.r, 0.06f);
    EXPECT_NEAR(seen.g, GetParam().expected.g, 0.06f);
    EXPECT_NEAR(seen.b, GetParam().expected.b, 0.06f);
}

// Expected colours are alpha x white + (1 - alpha) x body: at 0.5 the green is 0.5 + 0.5 x 0.8 =
// 0.9, and red and blue are 0.5.
INSTANTIATE_TEST_SUITE_P(Alphas, OverlayFlash,
                         ::testing::Values(FlashCase{1.0f, {1, 1, 1, 1}}, FlashCase{0.5f, {0.5f, 0.9f, 0.5f, 1}},
                                           // Faded below zero (1 - 9 x 0.12): the body shows as it is.
                                           FlashCase{-0.08f, {0, 0.8f, 0, 1}}));

TEST_F(PixelProbe, CurvedWorldBendsFarObjectsDown) {
    Camera* camera = AddCamera({0, 3, -10}, {0, 3, 0}, {0, 0, 0, 1});
    // The material is kept in a variable so that its bend can be changed between frames on the
    // same box.
    auto white = MakeMaterial(Color::White(), BlendMode::Opaque, MaterialShader::Unlit);
    AddShape("box", {0, 3, 40}, {2, 2, 2}, white);
    Draw();
    const Vector3 straight{0, 3, 39};
    EXPECT_GT(Luminance(frame.PixelAt(*camera, straight)), 0.9f);
    // 50 units ahead with CurveY 4: 4 x 50^2 / 1000 = 10 units down.
    white->SetFloat("CurveY", 4.0f);
    Draw();
    EXPECT_LT(Luminance(frame.PixelAt(*camera, straight)), 0.1f);
    // The front face at z = 39 is 49 units ahead and drops by 9.6, so it covers y from -7.6 to
    // -5.6; the probe at -7 falls on it.
    EXPECT_GT(Luminance(frame.PixelAt(*camera, {0, 3 - 4.0f * 50 * 50 / 1000, 39})), 0.9f);
    // CurveY keeps its 4 here, so it is the switch alone that has to straighten the box.
    white->SetCurved(false);
    Draw();
    EXPECT_GT(Luminance(frame.PixelAt(*camera, straight)), 0.9f) << "a material that does not bend";
}

// Layer 5 splits the scene: the main camera's mask leaves it out and the GUI camera's mask holds
// nothing else. The GUI camera and its badge stand 100 units to the side, yet both cameras look
// straight at their own quad, so the badge lands on the middle of the red one.
TEST_F(PixelProbe, GuiCameraDrawsOverTheMainCameraByDepth) {
    Camera* main = AddCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
    main->cullingMask = ~(1 << 5);
    AddShape("quad", {0, 0, 0}, {4, 4, 1}, MakeMaterial({1, 0, 0, 1}, BlendMode::Opaque, MaterialShader::Unlit));
    GameObject* guiObject = GameObject::Create("GUI Camera");
    guiObject->transform()->SetPosition({100, 0, -5});
    Camera* gui = guiObject->AddComponent<Camera>();
    gui->depth = 1;
    // Clearing only depth keeps the main camera's picture where the badge does not cover it, which
    // the red probe away from the middle checks.
    gui->clearFlags = CameraClearFlags::Depth;
    gui->cullingMask = 1 << 5;
    MeshRenderer* badge = AddShape("quad", {100, 0, 0}, {1, 1, 1},
                                   MakeMaterial({0, 1, 0, 1}, BlendMode::Opaque, MaterialShader::Unlit));
    badge->gameObject()->SetLayer(5);
    Draw();
    EXPECT_GT(frame.PixelAt(*gui, {100, 0, 0}).g, 0.9f);
    EXPECT_GT(frame.PixelAt(*main, {1.5f, 1.5f, 0}).r, 0.9f);
    EXPECT_EQ(Camera::main(), main);

    gui->SetEnabled(false);
    EXPECT_FALSE(gui->enabled());
    Draw();
    // The middle of the frame, where the badge was green before, must now show the red quad behind
    // it.
    EXPECT_GT(frame.PixelAt(*main, {0, 0, 0}).r, 0.9f) << "the GUI camera no longer draws";
}

TEST_F(PixelProbe, HighlightOutlinesTheMeshWhileOn) {
    Camera* camera = AddCamera({0, 0, -6}, {0, 0, 0}, {0, 0, 0, 1});
    MeshRenderer* body = AddShape("sphere", {0, 0, 0}, {2, 2, 2},
                                  MakeMaterial({0.2f, 0.2f, 0.8f, 1}, BlendMode::Opaque, MaterialShader::Unlit));
    HighlightEffect* highlight = body->gameObject()->AddComponent<HighlightEffect>();
    highlight->color = {1, 1, 0, 1};
    highlight->width = 3;
    // With no fade either way, the single frame drawn after each switch already shows the outline
    // fully on or fully off.
    highlight->fadeInTime = 0;
    highlight->fadeOutTime = 0;
    // Just outside the sphere's silhouette.
    const Vector3 rim{1.04f, 0, 0};
    Draw();
    EXPECT_LT(Luminance(frame.PixelAt(*camera, rim)), 0.05f);
    highlight->SetHighlighted(true);
    Draw();
    const Color glow = frame.PixelAt(*camera, rim);
    EXPECT_GT(glow.r, 0.8f);
    EXPECT_GT(glow.g, 0.8f);
    EXPECT_GT(frame.PixelAt(*camera, {0, 0, -1}).b, 0.7f) << "the body itself stays visible";
    highlight->SetHighlighted(false);
    Draw();
    EXPECT_LT(Luminance(frame.PixelAt(*camera, rim)), 0.05f);
}

TEST_F(PixelProbe, ParticlesShowWithTheirRendererMaterialAndItsSwap) {
    Camera* camera = AddCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 1});
    GameObject* effect = GameObject::Create("Burst");
    auto* system = effect->AddComponent<ParticleSystem>();
    // Stopped before the first frame, so the one particle from Emit(1) below is the only one to be
    // seen.
    system->Stop(false, true);
    // Equal ends leave nothing to chance: no speed and no radius hold the particle under the
    // probe, and 10 seconds of life outlast the few frames drawn.
    system->startSpeed = {0, 0};
    system->startSize = {3, 3};
    system->startLifetime = {10, 10};
    system->shapeRadius = 0;
    auto* renderer = effect->AddComponent<ParticleSystemRenderer>();
    renderer->SetMaterial(MakeMaterial({1, 0, 0, 1}, BlendMode::Transparent, MaterialShader::Particle));
    Draw();
    EXPECT_LT(Luminance(frame.PixelAt(*camera, {0, 0, 0})), 0.05f) << "nothing emitted yet";
    system->Emit(1);
    Draw();
    EXPECT_GT(frame.PixelAt(*camera, {0, 0, 0}).r, 0.9f);
    // The upgrade effect swaps its renderer's material for each kind of upgrade.
    renderer->SetMaterial(MakeMaterial({0, 0, 1, 1}, BlendMode::Transparent, MaterialShader::Particle));
    // No second Emit: the particle already alive has to take the new material's colour.
    Draw();
    const Color swapped = frame.PixelAt(*camera, {0, 0, 0});
    EXPECT_GT(swapped.b, 0.9f);
    EXPECT_LT(swapped.r, 0.1f);
    renderer->SetEnabled(false);
    Draw();
    EXPECT_LT(Luminance(frame.PixelAt(*camera, {0, 0, 0})), 0.05f) << "renderer off: particles hidden";
}

TEST_F(PixelProbe, TrailFollowsTheObjectAcrossTheScreen) {
    Camera* camera = AddCamera({0, 0, -8}, {0, 0, 0}, {0, 0, 0, 1});
    GameObject* bullet = GameObject::Create("Bullet");
    auto* trail = bullet->AddComponent<TrailRenderer>();
    trail->time = 5;
    trail->startWidth = trail->endWidth = 0.5f;
    trail->startColor = trail->endColor = {0, 1, 0, 1};
    trail->SetMaterial(MakeMaterial(Color::White(), BlendMode::Transparent, MaterialShader::Particle));
    // Nine frames carry the bullet from x = -3 to 3 in steps of 0.75. They take 0.2 seconds
    // against a trail time of 5, so the start of the trail has not yet expired when it is probed.
    for (int i = 0; i <= 8; ++i) {
        bullet->transform()->SetPosition({-3.0f + 0.75f * static_cast<float>(i), 0, 0});
        Draw();
    }
    EXPECT_GT(frame.PixelAt(*camera, {-1.5f, 0, 0}).g, 0.9f);
    EXPECT_GT(frame.PixelAt(*camera, {1.5f, 0, 0}).g, 0.9f);
    EXPECT_LT(frame.PixelAt(*camera, {0, 1.0f, 0}).g, 0.1f) << "half a unit wide";
    trail->Clear();
    // Clear drops what was laid so far, and with emitting off the next frame adds nothing to it.
    trail->SetEmitting(false);
    Draw();
    EXPECT_LT(frame.PixelAt(*camera, {0, 0, 0}).g, 0.1f);
}

}  // namespace
}  // namespace brakmoor

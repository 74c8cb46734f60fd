// The fade overlay: 0.01 alpha per frame each way, ending in the frame it starts when
// there is nothing to do, and never two fades at once at any frame rate.

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/ui/screen_fade.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Builds a one-object scene around the fade overlay and checks its alpha frame by frame. FadeWorld
// writes the scene with a chosen starting alpha and image state, starts a harness on it and picks
// up the overlay through the shared ScreenFade::screenFade reference. The tests then call a Show
// method, which already takes the first step itself, and advance the game until isFading() turns
// false. The parameterized test repeats a fade-out begun during or after a fade-in at several
// frame rates.
std::string FadeScene(float alpha, bool enabled) {
    return R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
      "children": [ { "name": "Fade", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] },
        { "type": "Image", "enabled": )" +
           std::string(enabled ? "true" : "false") + R"(, "color": [0, 0, 0, )" + std::to_string(alpha) + R"(] },
        { "type": "ScreenFade" } ] } ] } ] })";
}

struct FadeWorld {
    // Both files have to exist before the harness is made, because it loads the scene from
    // data.root(). The one step lets the scene start before the shared reference is read.
    FadeWorld(float alpha, bool enabled, double frameTime = 1.0 / 45.0) {
        data.Write("scenes/index.json", R"({"scenes": ["fade"]})");
        data.Write("scenes/fade.json", FadeScene(alpha, enabled));
        game = std::make_unique<GameHarness>(
            GameHarness::Options{.scene = "fade", .assetRoot = data.root(), .frameTime = frameTime});
        game->Step(1);
        fade = ScreenFade::screenFade.Get();
        image = fade ? fade->GetComponent<Image>() : nullptr;
    }
    // Declared first so that it outlives the game, which uses its directory as asset root.
    TempData data;
    std::unique_ptr<GameHarness> game;
    ScreenFade* fade = nullptr;
    Image* image = nullptr;
};

TEST(ScreenFade, FadeInCoversTheViewAHundredthPerFrame) {
    FadeWorld world(0.0f, false);
    ASSERT_NE(world.fade, nullptr);
    world.fade->ShowFadeInEffect();
    EXPECT_TRUE(world.image->enabled());
    EXPECT_NEAR(world.fade->alpha(), 0.01f, 1e-6f);
    // One step of 0.01 was taken in the call, so 50 frames more give 0.51.
    world.game->Step(50);
    EXPECT_NEAR(world.fade->alpha(), 0.51f, 1e-4f);
    ASSERT_TRUE(world.game->StepUntil([&] { return !world.fade->isFading(); }, 60));
    // Compared with >= because adding 0.01 repeatedly in floating point need not land on exactly
    // 1.
    EXPECT_GE(world.fade->alpha(), 1.0f);
    EXPECT_TRUE(world.image->enabled());
}

TEST(ScreenFade, FadeOutClearsAndSwitchesTheImageOff) {
    FadeWorld world(1.0f, true);
    world.fade->ShowFadeOutEffect();
    EXPECT_NEAR(world.fade->alpha(), 0.99f, 1e-6f);
    // After the first step about 99 remain; 110 leaves room for rounding.
    ASSERT_TRUE(world.game->StepUntil([&] { return !world.fade->isFading(); }, 110));
    EXPECT_LE(world.fade->alpha(), 0.0f);
    EXPECT_FALSE(world.image->enabled());
}

TEST(ScreenFade, FadeOutOnAClearOverlayEndsInTheSameFrame) {
    FadeWorld clear(0.0f, true);
    clear.fade->ShowFadeOutEffect();
    EXPECT_FALSE(clear.image->enabled());
    EXPECT_FALSE(clear.fade->isFading());
}

TEST(ScreenFade, FadeInOnAnOpaqueOverlayEndsInTheSameFrame) {
    FadeWorld opaque(1.0f, false);
    opaque.fade->ShowFadeInEffect();
    EXPECT_TRUE(opaque.image->enabled());
    EXPECT_FALSE(opaque.fade->isFading());
    // An exact comparison: no step may have been added to a cover that was already full.
    EXPECT_EQ(opaque.fade->alpha(), 1.0f);
}

// The flow clears the cover 3 s after it started covering: too soon for a whole fade
// below about 34 frames per second. The later fade takes over wherever the alpha is.
class FadeTakeOver : public testing::TestWithParam<double> {};

TEST_P(FadeTakeOver, AFadeOutDuringAFadeInTakesOverAndClears) {
    const double frameTime = GetParam();
    FadeWorld world(0.0f, false, frameTime);
    world.fade->ShowFadeInEffect();
    // About 60 frames at 20 per second and 90 at 30, which leaves the alpha near 0.6 and 0.9,
    // still fading in. At 45 and 60 per second the fade-in is over by then.
    const int frames = static_cast<int>(3.0 / frameTime);
    world.game->Step(frames);
    const float reached = world.fade->alpha();
    world.fade->ShowFadeOutEffect();
    // The fade-out takes its first step within the call, so 0.61 becomes 0.60. The cap allows for
    // a finished fade-in that ended up to one step above 1.
    EXPECT_NEAR(world.fade->alpha(), std::min(reached, 1.0f + 0.01f) - 0.01f, 1e-4f);
    float last = world.fade->alpha();
    for (int i = 0; i < 120 && world.fade->isFading(); ++i) {
        world.game->Step(1);
        // Were both fades running, +0.01 and -0.01 would cancel and the alpha would stand still.
        // Once it has reached zero it no longer has to fall.
        if (last > 0.0f) {
            EXPECT_LT(world.fade->alpha(), last) << "frame " << i << ": the fade-in is still stepping";
        }
        last = world.fade->alpha();
    }
    EXPECT_FALSE(world.fade->isFading());
    EXPECT_FALSE(world.image->enabled());
    EXPECT_LE(world.fade->alpha(), 0.0f);
}

// Two rates where the fade-out interrupts the fade-in and two where it follows a completed one.
INSTANTIATE_TEST_SUITE_P(FrameRates, FadeTakeOver, testing::Values(1.0 / 20.0, 1.0 / 30.0, 1.0 / 45.0, 1.0 / 60.0));

}  // namespace
}  // namespace brakmoor

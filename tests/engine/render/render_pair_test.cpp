// The showcase frame benchmark and its hand-written floor draw the same picture: the
// floor is only honest if it does the engine frame's work.

#include "bench/support/bench_scene.h"
#include "bench/support/frame_capture.h"
#include "bench/support/raw_frame.h"
#include "bench/support/showcase_scene.h"
#include "engine/core/engine.h"
#include "engine/render/display.h"
#include "tests/support/frame_pair.h"
#include "tests/support/offscreen_frame.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Both pictures are drawn into the same framebuffer, so the engine's pixels have to be read back
// before the raw frame draws over them. The raw frame works from content captured from the engine
// and must also match its number of draw calls.
TEST(RenderPair, ShowcaseFloorDrawsTheEngineFrame) {
    Engine engine{EngineOptions{}};
    OffscreenFrame frame(bench::kWidth, bench::kHeight);
    ASSERT_TRUE(frame.ok()) << frame.error();
    auto scene = bench::BuildShowcase();
    bench::WarmUpShowcase(*scene);
    bench::FrameContent content = bench::CaptureFrame(bench::kWidth, bench::kHeight);
    const int engineCalls = frame.stats().drawCalls;
    frame.Render();
    std::vector<uint8_t> engineFrame, rawFrame;
    ASSERT_TRUE(frame.display().ReadPixels(engineFrame));

    bench::RawFrame raw;
    std::string error;
    // The content is moved into the raw frame and must not be used afterwards.
    ASSERT_TRUE(raw.Init(std::move(content), error)) << error;
    EXPECT_EQ(raw.Draw(frame.display().targetFramebuffer()), engineCalls);
    ASSERT_TRUE(frame.display().ReadPixels(rawFrame));

    const double share = DifferentPixelShare(engineFrame, rawFrame);
    // The pair is saved under the same limit that fails the test, so images are written just for a
    // mismatch.
    if (share >= 0.01) SaveFramePair("showcase_pair", bench::kWidth, bench::kHeight, engineFrame, rawFrame);
    EXPECT_LT(share, 0.01);
}

}  // namespace
}  // namespace brakmoor

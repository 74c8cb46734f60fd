// The busy-frame benchmark and its hand-written floor draw the same picture of real
// play: the floor is only honest if it does the engine frame's work.

#include "bench/support/play_stage.h"
#include "bench/support/frame_capture.h"
#include "bench/support/raw_frame.h"
#include "tests/support/frame_pair.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace brakmoor {
namespace {

TEST(RenderPair, BusyPlayFloorDrawsTheEngineFrame) {
    bench::PlayStage stage;
    ASSERT_TRUE(stage.ok()) << stage.error();
    EXPECT_EQ(stage.segments, 5);
    EXPECT_GE(stage.opponents, 30);
    EXPECT_GE(stage.bullets, 40);
    EXPECT_GE(stage.particles, 300);
    EXPECT_GE(stage.hitNumbers, 12);

    bench::FrameContent content = bench::CaptureFrame(bench::PlayStage::kWidth, bench::PlayStage::kHeight);
    stage.render().Render();
    const int engineCalls = stage.render().lastFrame().drawCalls;
    std::vector<uint8_t> engineFrame, rawFrame;
    ASSERT_TRUE(stage.display().ReadPixels(engineFrame));

    bench::RawFrame raw;
    std::string error;
    ASSERT_TRUE(raw.Init(std::move(content), error)) << error;
    EXPECT_EQ(raw.Draw(stage.display().targetFramebuffer()), engineCalls);
    ASSERT_TRUE(stage.display().ReadPixels(rawFrame));

    const double share = DifferentPixelShare(engineFrame, rawFrame);
    if (share >= 0.01 || std::getenv("BRAKMOOR_SAVE_PAIRS")) {
        SaveFramePair("busy_pair", bench::PlayStage::kWidth, bench::PlayStage::kHeight, engineFrame, rawFrame);
    }
    EXPECT_LT(share, 0.01);
}

}  // namespace
}  // namespace brakmoor

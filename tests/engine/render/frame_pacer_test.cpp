// The game steps 45 frames in every second of the wall clock, whatever the display's rate.

#include "engine/render/frame_pacer.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

struct DisplayCase {
    const char* name;
    double refreshHz;  // how often the loop comes round (vsync, or a slow frame)
};

class FramePacing : public testing::TestWithParam<DisplayCase> {};

TEST_P(FramePacing, FortyFiveFramesEverySecond) {
    FramePacer pacer(45);
    const double start = 1000.0;
    int frames = 0;
    const int loops = static_cast<int>(GetParam().refreshHz * 10);
    for (int i = 0; i <= loops; ++i) frames += pacer.Due(start + i / GetParam().refreshHz);
    // Ten seconds of wall clock: 450 frames, give or take the one in progress.
    EXPECT_NEAR(frames, 451, 1) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Displays, FramePacing,
                         testing::Values(DisplayCase{"vsync_off_fast_loop", 1000}, DisplayCase{"60Hz", 60},
                                         DisplayCase{"144Hz", 144}, DisplayCase{"30Hz", 30}, DisplayCase{"24Hz", 24},
                                         DisplayCase{"45Hz", 45}),
                         [](const testing::TestParamInfo<DisplayCase>& param) { return std::string(param.param.name); });

TEST(FramePacer, AStallIsDroppedNotMadeUpInABurst) {
    FramePacer pacer(45);
    EXPECT_EQ(pacer.Due(10.0), 1);
    EXPECT_EQ(pacer.Due(10.0), 0);
    EXPECT_EQ(pacer.Due(12.0), 1);  // two seconds away: one frame, not ninety
    EXPECT_EQ(pacer.Due(12.0 + 1.0 / 45.0 + 1e-6), 1);
}

TEST(FramePacer, ALateFrameIsCaughtUp) {
    FramePacer pacer(45);
    pacer.Due(10.0);
    EXPECT_EQ(pacer.Due(10.0 + 3.0 / 45.0 + 1e-6), 3);
    EXPECT_EQ(pacer.frameTime(), 1.0 / 45.0);
}

}  // namespace
}  // namespace brakmoor

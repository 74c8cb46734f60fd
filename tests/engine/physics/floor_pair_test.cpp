// The physics step benchmark's raw-Bullet floor is only honest if it does the engine's
// work: the same pairs kept as contact manifolds and the same shots spent, step for step.

#include "bench/support/track_scene.h"
#include "engine/core/engine.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

TEST(PhysicsFloor, RawBulletDoesTheEnginesWork) {
    constexpr int kSteps = 600;
    double engineManifolds = 0, engineHits = 0;
    {
        Engine engine(EngineOptions{.assetRoot = BRAKMOOR_TEST_ASSETS});
        bench::EngineTrack track;
        for (int i = 0; i < kSteps; ++i) track.Step();
        engineManifolds = track.averageManifolds();
        engineHits = track.averageHits();
    }
    bench::RawTrack raw(BRAKMOOR_TEST_ASSETS);
    ASSERT_TRUE(raw.error().empty()) << raw.error();
    for (int i = 0; i < kSteps; ++i) raw.Step();
    EXPECT_GT(engineHits, 1.0) << "shots are spent every step";
    EXPECT_GT(engineManifolds, 100.0);
    EXPECT_NEAR(raw.averageManifolds(), engineManifolds, 0.05 * engineManifolds);
    EXPECT_NEAR(raw.averageHits(), engineHits, 0.05 * engineHits);
}

}  // namespace
}  // namespace brakmoor

// Laying and trimming the track after the first level takes nothing from the heap: every
// segment, obstacle, coin group and boss comes from a pool filled at start-up.

#include "game/track/segments/boss_platform.h"
#include "tests/game/track/track_world.h"
#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

TEST(TrackAllocations, TwoThousandFramesOfLayingAndTrimmingAllocateNothing) {
    TrackWorld world;
    PlatformSpawner* spawner = world.spawner();
    spawner->InitPlatforms();
    // The first level, boss segment included, warms every list the frames touch.
    int bosses = 0;
    for (int i = 0; i < 60 && bosses < 2; ++i) {
        spawner->SpawnPlatform();
        if (spawner->GetCurrBossPlatform() == spawner->PrevPlatform()) ++bosses;
        world.game().Step(2);
    }
    ASSERT_EQ(bosses, 2);
    const float reached = spawner->PrevPlatform()->transform()->position().z;

    AllocationCount count;
    for (int frame = 0; frame < 2000; ++frame) {
        if (frame % 8 == 0) spawner->SpawnPlatform();
        world.game().Step(1);
    }
    const long allocations = count.Stop();
    EXPECT_EQ(allocations, 0);
    // 250 segments laid: several levels' worth, bosses included.
    EXPECT_GT(spawner->PrevPlatform()->transform()->position().z, reached + 7000);
    EXPECT_EQ(spawner->ActivePlatforms().size(), 5u);
    EXPECT_FALSE(world.game().log().Contains("ran out of instances"));
}

}  // namespace
}  // namespace brakmoor

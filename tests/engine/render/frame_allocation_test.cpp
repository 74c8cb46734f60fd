// Steady rendered frames must not touch the heap: the showcase scene (lit and shadowed
// meshes, transparent queue, particles, a trail, a highlight) drawn offscreen.

#include "engine/core/scene_manager.h"
#include "engine/data/prefab_library.h"
#include "engine/render/render_system.h"
#include "tests/support/game_harness.h"
#include "tests/support/offscreen_frame.h"

#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"

BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

// The renderer's part of the showcase scene, without the other modules' parts.
void PlaceShowcase(GameHarness& game) {
    std::vector<std::string> errors;
    GameObject* showcase = game.engine().scenes().prefabs().Get("showcase/render_showcase", errors);
    ASSERT_NE(showcase, nullptr) << (errors.empty() ? "" : errors.front());
    Instantiate(*showcase);
}

// Effects simulate in headless runs too; drawing adds the renderer's own work.
TEST(RenderAllocations, SteadyHeadlessShowcaseFramesDoNotTouchTheHeap) {
    GameHarness game;
    PlaceShowcase(game);
    game.Step(120);
    AllocationCount count;
    game.Step(90);
    EXPECT_EQ(count.Stop(), 0);
}

TEST(RenderAllocations, SteadyShowcaseFramesDoNotTouchTheHeap) {
    GameHarness game;
    PlaceShowcase(game);
    OffscreenFrame frame;
    ASSERT_TRUE(frame.ok()) << frame.error();
    // Warm-up: buffers grow to their frame sizes, particle pools fill, GPU copies are made.
    game.Step(120);
    EXPECT_GT(frame.stats().drawCalls, 5);
    AllocationCount count;
    game.Step(90);
    EXPECT_EQ(count.Stop(), 0);
}

}  // namespace
}  // namespace brakmoor

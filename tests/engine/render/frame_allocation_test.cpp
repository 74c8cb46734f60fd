// Steady rendered frames must not touch the heap: the showcase scene (lit and shadowed
// meshes, transparent queue, particles, a trail, a highlight) drawn offscreen.

#include "engine/core/scene_manager.h"
#include "engine/data/prefab_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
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

// A muzzle flash under a gun model that stays hidden until an upgrade shows it mid-run.
class HiddenEffect : public ::testing::TestWithParam<bool> {};

TEST_P(HiddenEffect, ShownAndPlayedItTakesFromTheHeapOnlyIfNotReservedAtLoad) {
    const bool reserved = GetParam();
    GameHarness game;
    // The registry's list has had one effect in it, so showing this one does not grow it.
    GameObject* earlier = GameObject::Create("Earlier");
    earlier->AddComponent<ParticleSystem>();
    earlier->SetActive(false);
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    GameObject* muzzle = GameObject::Create("Muzzle", holder->transform());
    auto* flash = muzzle->AddComponent<ParticleSystem>();
    flash->playOnAwake = false;
    flash->looping = false;
    flash->maxParticles = 16;
    flash->emissionRate = 0;
    flash->bursts = {{0.0f, 8.0f}};
    if (reserved) flash->Reserve();
    game.Step(2);
    AllocationCount count;
    holder->SetActive(true);
    flash->Play(false);
    game.Step(10);
    const int64_t allocations = count.Stop();
    EXPECT_EQ(flash->particleCount(), 8);
    if (reserved) {
        EXPECT_EQ(allocations, 0);
    } else {
        EXPECT_GT(allocations, 0);  // its first wake reserves: what the reserve at load spares
    }
}

// A pool hands out more objects in play than were ever live at once: the live renderers'
// list already has room for every renderer that exists.
TEST(RenderAllocations, MoreRenderersEnabledThanEverBeforeTakeNothingFromTheHeap) {
    GameHarness game;
    GameObject* pool = GameObject::Create("Pool");
    pool->SetActive(false);
    for (int i = 0; i < 300; ++i) GameObject::Create("Copy", pool->transform())->AddComponent<MeshRenderer>();
    game.Step(2);
    AllocationCount count;
    pool->SetActive(true);
    game.Step(2);
    EXPECT_EQ(count.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(RenderAllocations, HiddenEffect, ::testing::Bool(),
                         [](const auto& param) { return param.param ? std::string("Reserved") : std::string("NotReserved"); });

}  // namespace
}  // namespace brakmoor

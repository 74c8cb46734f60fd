/*
 * Sets up the start-up scene on a store held in memory, loads a world on top, and checks that the
 * pools got everything back. The constructor's order matters: the data manager is given the store
 * before the saved track type and level are written, and both are in place before the world loads.
 * Failures are reported through the test framework, not thrown.
 */
#include "tests/game/track/track_world.h"

#include "game/progress/local_data_manager.h"
#include "game/track/segments/platform.h"
#include "game/track/pools/platform_pool.h"
#include "tests/support/preloader_skip.h"

#include <gtest/gtest.h>

#include <set>

namespace brakmoor {

TrackWorld::TrackWorld() : TrackWorld(Options{}) {}

TrackWorld::TrackWorld(Options options) {
    store_.OpenInMemory();
    game_ = std::make_unique<GameHarness>(GameHarness::Options{.scene = "startup"});
    LocalDataManager* data = LocalDataManager::Instance();
    if (!data) {
        // ASSERT macros return from the function and cannot be used in a constructor, so this
        // records the failure and leaves no world loaded.
        ADD_FAILURE() << "no LocalDataManager in the start-up scene";
        return;
    }
    data->UseStore(store_);
    SkipPreloader();
    data->SetPlatType(options.savedTrackType);
    LocalDataManager::GetPlayerData()->playerLevel = options.savedLevel;
    game_->Step(1);
    EXPECT_TRUE(LoadWorld(options.world));
}

bool TrackWorld::LoadWorld(const std::string& name) {
    if (!game_->LoadScene(name)) return false;
    game_->Step(1);
    // A scene that loads without a platform spawner counts as a failure too.
    return spawner() != nullptr;
}

std::string TrackWorld::PoolName(const Platform& platform) {
    const PlatformPool* pool = platform.pool();
    return pool ? pool->gameObject()->name() : "(not pooled)";
}

std::vector<std::string> TrackWorld::LivePoolNames() const {
    std::vector<std::string> names;
    for (const Ref<Platform>& platform : spawner()->ActivePlatforms()) names.push_back(PoolName(*platform));
    return names;
}

::testing::AssertionResult TrackWorld::AllBackOnce() const {
    std::vector<Pool*> all;
    pools()->AllPools(all);
    for (Pool* pool : all) {
        // Catches a repeated instance: the list would be as long as expected, but the set smaller.
        std::set<const GameObject*> seen;
        for (const Ref<GameObject>& instance : pool->allInstances()) {
            if (!instance) return ::testing::AssertionFailure() << pool->gameObject()->name() << " lost an instance";
            if (!pool->IsFree(instance.Get()) || instance->activeSelf())
                return ::testing::AssertionFailure() << instance->name() << " of " << pool->gameObject()->name() << " is still out";
            seen.insert(instance.Get());
        }
        if (pool->freeCount() != pool->instanceCount() || seen.size() != static_cast<size_t>(pool->instanceCount()))
            return ::testing::AssertionFailure() << pool->gameObject()->name() << " holds " << pool->freeCount()
                                                 << " free of " << pool->instanceCount();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace brakmoor

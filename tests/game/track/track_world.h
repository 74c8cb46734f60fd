#pragma once
// The shipped start-up scene (with its pools) and a shipped world on a store of the
// test's own, for track tests:
//   TrackWorld world;             // startup + world_1, saved track type 0
//   world.spawner()->InitPlatforms();

#include "engine/platform/store/prefs.h"
#include <gtest/gtest.h>
#include "game/track/segments/platform_spawner.h"
#include "game/track/pools/pool_manager.h"
#include "tests/support/game_harness.h"

#include <memory>
#include <string>
#include <vector>

namespace brakmoor {

class Platform;

class TrackWorld {
public:
    struct Options {
        std::string world = "world_1";
        int savedTrackType = 0;
        int savedLevel = 0;
    };
    TrackWorld();
    explicit TrackWorld(Options options);

    GameHarness& game() { return *game_; }
    Prefs& store() { return store_; }
    PlatformSpawner* spawner() const { return PlatformSpawner::Instance(); }
    PoolManager* pools() const { return PoolManager::Instance(); }
    bool LoadWorld(const std::string& name);

    // The pool object's name that made a segment ("Jungle Start", "Desert Ambush", ...).
    static std::string PoolName(const Platform& platform);
    std::vector<std::string> LivePoolNames() const;
    // Every gameplay pool holds all its instances free, each once.
    ::testing::AssertionResult AllBackOnce() const;

private:
    Prefs store_;
    std::unique_ptr<GameHarness> game_;
};

}  // namespace brakmoor

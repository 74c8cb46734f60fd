// Laying a segment from the pools against making the same filled segment from its
// templates: what the pools save on every "EndTrigger".

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/store/prefs.h"
#include "game/progress/local_data_manager.h"
#include "game/track/pools/coin_group_pool.h"
#include "game/track/coins/coin_pos.h"
#include "game/track/pools/obstacle_pool.h"
#include "game/track/segments/obstacle_pos.h"
#include "game/track/segments/platform.h"
#include "game/track/pools/platform_pool.h"
#include "game/track/segments/platform_spawner.h"
#include "game/track/pools/pool_manager.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// The shipped start-up scene and first world, with the level's track laid.
class TrackBench {
public:
    TrackBench() : engine_(EngineOptions{.assetRoot = BRAKMOOR_TRACK_BENCH_ASSETS}) {
        Log::SetEchoToStderr(false);
        std::string error;
        Layers::Instance().Load(BRAKMOOR_TRACK_BENCH_ASSETS, error);
        store_.OpenInMemory();
        engine_.scenes().LoadScene(0);
        if (LocalDataManager* data = LocalDataManager::Instance()) data->UseStore(store_);
        engine_.Frame(1.0 / 45);
        engine_.scenes().LoadScene(engine_.scenes().BuildIndexOf("world_1"));
        engine_.Frame(1.0 / 45);
        spawner_ = PlatformSpawner::Instance();
        spawner_->InitPlatforms();
        spawner_->finishPosition = 1e9f;  // ordinary segments only
    }
    ~TrackBench() { Log::SetEchoToStderr(true); }
    PlatformSpawner& spawner() { return *spawner_; }
    Engine& engine() { return engine_; }

private:
    Engine engine_;
    Prefs store_;
    PlatformSpawner* spawner_ = nullptr;
};

// From its pool, spots filled from theirs, the oldest of the window handed back.
void BM_TrackLaySegment(benchmark::State& state) {
    TrackBench bench;
    for (auto _ : state) bench.spawner().SpawnPlatform();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrackLaySegment);

// The same work without pools: the segment and what its spots ask for made from their
// templates, placed, and the segment laid five before destroyed with its contents.
void BM_TrackInstantiateSegment(benchmark::State& state) {
    TrackBench bench;
    PoolManager& pools = *PoolManager::Instance();
    const std::vector<Ref<PlatformPool>>& templates = pools.junglePoolArray;
    std::deque<std::vector<GameObject*>> window;
    GameObject* anchor = GameObject::Create("Anchor");
    World& world = bench.engine().world();
    size_t next = 0;
    float z = 0;
    for (auto _ : state) {
        const GameObject& segmentTemplate = *templates[next++ % templates.size()]->_prefab;
        std::vector<GameObject*> made;
        GameObject* segment = Instantiate(segmentTemplate);
        made.push_back(segment);
        anchor->transform()->SetPosition({0, 0, z});
        z += 30;
        segment->transform()->SetPosition(anchor->transform()->position());
        std::vector<ObstaclePos*> spots;
        segment->GetComponentsInChildren(spots);
        for (ObstaclePos* spot : spots) {
            if (spot->spawnChance < 0.5f) continue;
            ObstaclePool* pool = pools.ObstaclePoolFor(spot->thisType, 0);
            made.push_back(Instantiate(*pool->_prefab, spot->transform()->position(), spot->transform()->rotation()));
        }
        std::vector<CoinPos*> coinSpots;
        segment->GetComponentsInChildren(coinSpots);
        for (CoinPos* spot : coinSpots) {
            CoinGroupPool* pool = pools.CoinGroupPoolFor(spot->maxCoins);
            made.push_back(Instantiate(*pool->_prefab, spot->transform()->position(), spot->transform()->rotation()));
        }
        window.push_back(std::move(made));
        if (window.size() > 5) {
            for (GameObject* object : window.front()) world.DestroyNow(*object);
            window.pop_front();
        }
    }
    for (auto& made : window)
        for (GameObject* object : made) world.DestroyNow(*object);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrackInstantiateSegment);

}  // namespace
}  // namespace brakmoor

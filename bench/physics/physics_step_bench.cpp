// One fixed step of a track-like scene through the engine (sync, Bullet, write-back,
// gathering and dispatching callbacks) against the same world stepped in Bullet alone.
// Both collide by the game's layers, found from the executable; without them neither runs.

#include "bench/physics/bench_assets.h"
#include "bench/support/track_scene.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/physics_world.h"

#include <benchmark/benchmark.h>

namespace brakmoor::bench {
namespace {

void BM_PhysicsStepTrack(benchmark::State& state) {
    const std::string root = PhysicsAssetRootOrRefuse(state);
    if (root.empty()) return;
    Engine engine(EngineOptions{.assetRoot = root});
    EngineTrack track;
    for (int i = 0; i < 200; ++i) track.Step();  // pools and caches settle
    for (auto _ : state) track.Step();
    state.counters["hitsPerStep"] = track.averageHits();
    state.counters["triggers"] = benchmark::Counter(track.triggers(), benchmark::Counter::kAvgIterations);
    state.counters["manifolds"] = benchmark::Counter(PhysicsWorld::Instance().manifoldCount());
    state.counters["manifoldsPerStep"] = track.averageManifolds();
}
BENCHMARK(BM_PhysicsStepTrack);

void BM_PhysicsStepTrackRawBullet(benchmark::State& state) {
    const std::string root = PhysicsAssetRootOrRefuse(state);
    if (root.empty()) return;
    RawTrack track(root);
    if (!track.error().empty()) {
        state.SkipWithError(track.error().c_str());
        return;
    }
    for (int i = 0; i < 200; ++i) track.Step();
    for (auto _ : state) track.Step();
    state.counters["hitsPerStep"] = track.averageHits();
    state.counters["touching"] = benchmark::Counter(track.touching());
    state.counters["manifolds"] = benchmark::Counter(track.manifolds());
    state.counters["manifoldsPerStep"] = track.averageManifolds();
}
BENCHMARK(BM_PhysicsStepTrackRawBullet);

}  // namespace
}  // namespace brakmoor::bench

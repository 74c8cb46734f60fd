// One fixed step of a track-like scene through the engine (sync, Bullet, write-back,
// gathering and dispatching callbacks) against the same world stepped in Bullet alone.

#include "bench/physics/track_scene.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/physics_world.h"

#include <benchmark/benchmark.h>

namespace brakmoor::bench {
namespace {

void BM_PhysicsStepTrack(benchmark::State& state) {
    Engine engine;
    EngineTrack track;
    for (int i = 0; i < 200; ++i) track.Step();  // pools and caches settle
    for (auto _ : state) track.Step();
    state.counters["hits"] = benchmark::Counter(track.hits());
    state.counters["triggers"] = benchmark::Counter(track.triggers());
    state.counters["manifolds"] = benchmark::Counter(PhysicsWorld::Instance().manifoldCount());
}
BENCHMARK(BM_PhysicsStepTrack);

void BM_PhysicsStepTrackRawBullet(benchmark::State& state) {
    RawTrack track;
    for (int i = 0; i < 200; ++i) track.Step();
    for (auto _ : state) track.Step();
    state.counters["touching"] = benchmark::Counter(track.touching());
    state.counters["manifolds"] = benchmark::Counter(track.manifolds());
}
BENCHMARK(BM_PhysicsStepTrackRawBullet);

}  // namespace
}  // namespace brakmoor::bench

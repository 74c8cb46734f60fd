#pragma once
// The game's data folder for the physics benchmarks, found from the executable: the
// nearest folder above it that holds data/physics.json (build/<preset>/bench/ lies in
// the repository). Never the working directory, where a run from elsewhere would find
// no layers and measure a world in which every layer collides.

#include <benchmark/benchmark.h>

#include <string>

namespace brakmoor::bench {

// Empty when there is none.
std::string PhysicsAssetRoot();
// The same, or empty after marking the benchmark as refused with the reason.
std::string PhysicsAssetRootOrRefuse(benchmark::State& state);

}  // namespace brakmoor::bench

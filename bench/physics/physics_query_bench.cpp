// Query costs in the track scene: the helicopter's screen ray, the enemies' alert sweep
// and a ray through Bullet's own ray test for comparison.

#include "bench/physics/bench_assets.h"
#include "bench/support/track_scene.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

namespace brakmoor::bench {
namespace {

void BM_PhysicsRaycast(benchmark::State& state) {
    const std::string root = PhysicsAssetRootOrRefuse(state);
    // An empty root means the benchmark is already marked as skipped with its reason, so returning
    // before the timing loop is all that is left to do.
    if (root.empty()) return;
    Engine engine(EngineOptions{.assetRoot = root});
    EngineTrack track;
    track.Step();
    RaycastHit hit;
    int found = 0;
    for (auto _ : state) {
        found += Physics::Raycast(Ray{{0.3f, 8, -5}, Math::Normalized(Vector3(0.01f, -0.3f, 1))}, hit, 2147483648.0f);
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_PhysicsRaycast);

void BM_PhysicsSphereCastAllAlert(benchmark::State& state) {
    const std::string root = PhysicsAssetRootOrRefuse(state);
    if (root.empty()) return;
    Engine engine(EngineOptions{.assetRoot = root});
    EngineTrack track;
    track.Step();
    std::vector<RaycastHit> hits;
    // The vector outlives the iterations, so its storage is taken here and not in the timed loop,
    // as long as a sweep gives at most 64 hits.
    hits.reserve(64);
    int found = 0;
    for (auto _ : state) found += Physics::SphereCastAll(EnemyHome(7), 10.0f, {0, 1, 0}, hits, 0.1f, 1u << 10);
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_PhysicsSphereCastAllAlert);

// Bullet's closest-hit ray test on the same kind of world (GJK casts, a millimetre
// precise).
void BM_PhysicsRaycastRawBullet(benchmark::State& state) {
    // The world keeps plain pointers to these three, so they are declared before it and destroyed
    // after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    for (int i = 0; i < kSegments * 6 + kEnemies * 2 + kCoins; ++i) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                              btVector3(static_cast<float>(i % 7) - 3.0f, 0.5f, static_cast<float>(i) * 0.8f)));
        world.addCollisionObject(object.get());
        objects.push_back(std::move(object));
    }
    world.updateAabbs();
    const btVector3 from(0.3f, 8, -5);
    // Same origin and direction as BM_PhysicsRaycast, but rayTest wants an end point, so the ray
    // is cut at 400 units. With at least 26 boxes it hits box 25: that one sits at x 1 and z 20,
    // and the ray meets its front face at z 19.5 with x 0.545 and height 0.65.
    const btVector3 to = from + btVector3(0.01f, -0.3f, 1).normalized() * 400.0f;
    int found = 0;
    for (auto _ : state) {
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        world.rayTest(from, to, callback);
        found += callback.hasHit();
    }
    benchmark::DoNotOptimize(found);
    // The objects are declared after the world and so destroyed before it. The world's destructor
    // still goes through the objects it holds, so each must be taken out while it is alive.
    for (auto& object : objects) world.removeCollisionObject(object.get());
}
BENCHMARK(BM_PhysicsRaycastRawBullet);

}  // namespace
}  // namespace brakmoor::bench

#pragma once
// The track-like scene of the physics benchmarks, once through the engine and once
// straight in Bullet: 5 segments of static boxes with trigger volumes, 30 kinematic
// enemies (capsule plus trigger sphere) walking, 40 continuous bullets, 60 coins (a
// third dynamic, a third kinematic, a third without a body).

#include "engine/core/math.h"

#include <memory>
#include <string>
#include <vector>

namespace brakmoor::bench {

constexpr int kSegments = 5;
constexpr int kEnemies = 30;
constexpr int kBullets = 40;
constexpr int kCoins = 60;
constexpr float kStep = 0.02f;

Vector3 EnemyHome(int index);
Vector3 EnemyAt(int index, float phase);
Vector3 CoinAt(int index);
Vector3 Muzzle(int index);
Vector3 ShotVelocity(int index);

// Engine side: builds the scene in the running engine.
class EngineTrack {
public:
    EngineTrack();
    ~EngineTrack();
    // FixedUpdate's part: enemies walk, spent bullets are fired again; then the step.
    void Step();
    int hits() const;
    int triggers() const;
    // Contact manifolds after a step and shots spent in one, averaged over every step so far.
    double averageManifolds() const;
    double averageHits() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The same world in Bullet alone, with the same per-step work (kinematic moves,
// re-firing, walking the manifolds for touching pairs) and the engine's pair rules: no
// pair within one body (an enemy's capsule and its own trigger), triggers only with a
// body, solids only with a moving side, and a shot spent only by a solid it begins to
// touch (within 0.01, or pushed on by the solver), as the engine tells a collision.
class RawTrack {
public:
    // assetRoot: the folder of physics.json, whose layers the world collides by.
    explicit RawTrack(const std::string& assetRoot);
    ~RawTrack();
    // Empty unless the settings could not be read.
    const std::string& error() const;
    void Step();
    int touching() const;
    int manifolds() const;
    int hits() const;
    double averageManifolds() const;
    double averageHits() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace brakmoor::bench

#pragma once
// A CPU-simulated particle effect with a fixed capacity (no allocation while it plays):
// looping or one-shot emission at a rate and in bursts, random start lifetime, speed,
// size and colour between two values, gravity, size and colour over life, in world or
// local space. A ParticleSystemRenderer on the same object draws it.
//
//   {"type": "ParticleSystem", "looping": false, "duration": 1,
//    "bursts": [[0, 40]], "emissionRate": 0, "startSpeed": [2, 6], "startLifetime": [0.4, 0.9],
//    "startSize": [0.2, 0.5], "startColor": "#ffcc40", "startColorMax": "#ff6020",
//    "gravityModifier": 1, "endSize": 0.2, "endColor": "#ff200000"}
//
// Play, Stop, Clear and IsAlive take the effect's child systems along unless told not to.

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/data/field_traits.h"
#include "engine/render/billboard_buffer.h"

#include <cstdint>
#include <vector>

namespace brakmoor {

class ParticleSystemRenderer;

enum class ParticleSimulationSpace { Local, World };
BRAKMOOR_ENUM(ParticleSimulationSpace, Local, World)
// Cone: along the object's forward within shapeAngle; Sphere: every way from a ball.
enum class ParticleShape { Cone, Sphere };
BRAKMOOR_ENUM(ParticleShape, Cone, Sphere)

class ParticleSystem : public Component {
    BRAKMOOR_REFLECT(ParticleSystem)
public:
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    int maxParticles = 1000;
    Vector2 startLifetime{5.0f, 5.0f};  // min, max seconds
    Vector2 startSpeed{5.0f, 5.0f};
    Vector2 startSize{1.0f, 1.0f};
    Color startColor = Color::White();
    Color startColorMax = Color::White();  // each particle takes a colour between the two
    float gravityModifier = 0.0f;          // times 9.81 down
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float emissionRate = 10.0f;            // particles per second while emitting
    std::vector<Vector2> bursts;           // (time in the cycle, count)
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;              // cone half angle, degrees
    float shapeRadius = 0.1f;
    float endSize = 1.0f;                  // size at death, times the start size
    Color endColor = Color::White();       // colour at death, times the start colour
    float drag = 0.0f;                     // share of speed lost per second

    void Awake() override;
    // Sets aside room for maxParticles now; Awake does it too, but an effect hidden since
    // it was made wakes only when first shown, so its owner can call this at load.
    void Reserve();
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play(bool withChildren = true);
    // Stops emitting; living particles play out (or vanish with clear).
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits count particles now, playing or not.
    void Emit(int count);
    // Emitting, or particles still alive (children too unless told not to).
    bool IsAlive(bool withChildren = true);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && !paused_ && !finished_; }
    bool isStopped() const { return !playing_ && particleCount() == 0; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Seconds into the current cycle; setting it restarts bursts from there.
    float time() const { return time_; }
    void SetTime(float seconds);

    // Steps the simulation; Update calls it with the frame time.
    void Simulate(float deltaTime);
    // Camera-facing quads of the living particles.
    void BuildQuads(const BillboardView& view, BillboardBuffer& out) const;
    // World-space box around the particles.
    void GetWorldBounds(Vector3& center, Vector3& extents) const;

    // Named versions for messages and UI events.
    void PlayEffect() { Play(true); }
    void StopEffect() { Stop(true, false); }
    void ClearEffect() { Clear(true); }

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
        float lifetime;
        float size;
        Color color;
    };
    template <class F>
    void ForEach(bool withChildren, F action);
    void SpawnOne();
    float Random01();
    float RandomRange(const Vector2& range) { return range.x + (range.y - range.x) * Random01(); }

    std::vector<Particle> particles_;
    std::vector<ParticleSystem*> family_;
    float time_ = 0.0f;
    float emissionCarry_ = 0.0f;
    size_t nextBurst_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool finished_ = false;
    uint64_t randomState_ = 0;
    uint32_t spawnCount_ = 0;  // with half particles, every second spawn is skipped
};

BRAKMOOR_COMPONENT(ParticleSystem, BRAKMOOR_FIELD(duration), BRAKMOOR_FIELD(looping), BRAKMOOR_FIELD(playOnAwake), BRAKMOOR_COUNT(maxParticles, 0, 4096),
                   BRAKMOOR_FIELD(startLifetime), BRAKMOOR_FIELD(startSpeed), BRAKMOOR_FIELD(startSize), BRAKMOOR_FIELD(startColor), BRAKMOOR_FIELD(startColorMax),
                   BRAKMOOR_FIELD(gravityModifier), BRAKMOOR_FIELD(simulationSpace), BRAKMOOR_FIELD(emissionRate), BRAKMOOR_FIELD(bursts), BRAKMOOR_FIELD(shape),
                   BRAKMOOR_FIELD(shapeAngle), BRAKMOOR_FIELD(shapeRadius), BRAKMOOR_FIELD(endSize), BRAKMOOR_FIELD(endColor), BRAKMOOR_FIELD(drag),
                   BRAKMOOR_METHOD(PlayEffect), BRAKMOOR_METHOD(StopEffect), BRAKMOOR_METHOD(ClearEffect), BRAKMOOR_METHOD(Emit));

}  // namespace brakmoor

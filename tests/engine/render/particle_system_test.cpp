// Particle systems as the game drives them: play, stop, clear and alive tests with
// children, bursts and fixed capacity.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/render_quality.h"
#include "engine/render/trail_renderer.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Drives real ParticleSystem and TrailRenderer components through whole engine frames and checks
// their counts and alive state after each stretch. The fixture's Engine is built before each test
// body, objects are made in code, and Frames steps time by 1/45 s, so 45 frames make one second.
// Expected counts follow from that step and from the lifetimes, durations and rates a test sets.
// Emit, Clear and a clearing Stop change the count at once, while rates and bursts need a frame to
// pass.
constexpr double kFrame = 1.0 / 45.0;

class Particles : public ::testing::Test {
protected:
    Engine engine{EngineOptions{}};

    // Makes a stopped, one-shot emitter whose only source is a single burst at time zero, so the
    // expected count is simply the count argument. The settings come after AddComponent, which has
    // already woken the system, hence the clearing Stop at the end. A count of 0 gives a silent
    // system that a test can then feed through emissionRate.
    ParticleSystem* MakeBurst(const char* name, Transform* parent = nullptr, int count = 20, float lifetime = 0.5f) {
        GameObject* object = GameObject::Create(name, parent);
        auto* system = object->AddComponent<ParticleSystem>();
        system->playOnAwake = false;
        system->looping = false;
        system->duration = 0.2f;
        system->emissionRate = 0;
        system->bursts = {{0.0f, static_cast<float>(count)}};
        system->startLifetime = {lifetime, lifetime};
        object->AddComponent<ParticleSystemRenderer>();
        // Made in code, it already woke up playing (as one from data with playOnAwake).
        system->Stop(false, true);
        return system;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
};

TEST_F(Particles, HalfParticlesHalveBurstsAndRatesAtOnce) {
    // Both lifetimes outlast the 45 frames (1 s), so nothing dies and the counts show emission
    // alone: 40 / 2 = 20 for the burst and 90 / 2 x 1 s = 45 for the stream. The stream's duration
    // is raised to 5 s because the helper's 0.2 s would end it early.
    ParticleSystem* burst = MakeBurst("Explosion", nullptr, 40, 2.0f);
    ParticleSystem* stream = MakeBurst("Smoke", nullptr, 0, 5.0f);
    stream->emissionRate = 90;
    stream->duration = 5.0f;
    RenderQuality::Instance().halfParticles = true;
    burst->Play();
    stream->Play();
    Frames(45);
    EXPECT_EQ(burst->particleCount(), 20);
    EXPECT_NEAR(stream->particleCount(), 45, 2);
    RenderQuality::Instance().halfParticles = false;
    burst->Stop(false, true);
    burst->Play();
    Frames(1);
    EXPECT_EQ(burst->particleCount(), 40) << "full again at once";
}

TEST_F(Particles, BurstPlaysOutAndDies) {
    ParticleSystem* system = MakeBurst("Explosion");
    EXPECT_FALSE(system->IsAlive());
    system->Play();
    Frames(1);
    EXPECT_EQ(system->particleCount(), 20);
    EXPECT_TRUE(system->IsAlive());
    Frames(30);  // 0.67 s: past duration and lifetime
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(Particles, ChildrenAreIncludedUnlessToldNot) {
    ParticleSystem* root = MakeBurst("Root", nullptr, 5, 0.1f);
    ParticleSystem* child = MakeBurst("Sparks", root->transform(), 8, 2.0f);
    root->Play();
    Frames(1);
    EXPECT_EQ(child->particleCount(), 8);
    // 16 frames in all are about 0.36 s: past the root's 0.1 s lifetime and 0.2 s duration, well
    // short of the child's 2 s.
    Frames(15);  // the root's particles are gone, the child's live on
    EXPECT_EQ(root->particleCount(), 0);
    EXPECT_FALSE(root->IsAlive(false));
    EXPECT_TRUE(root->IsAlive(true));
    root->Clear(true);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_FALSE(root->IsAlive(true));
}

TEST_F(Particles, StopEndsEmissionButLetsParticlesLive) {
    GameObject* object = GameObject::Create("Smoke");
    auto* system = object->AddComponent<ParticleSystem>();
    system->emissionRate = 45;
    system->startLifetime = {1, 1};
    // No Play call is needed, since the system starts by itself. Ten frames at 45 per second give
    // about ten particles, and with a 1 s lifetime none dies before the checks that follow.
    Frames(10);
    const int before = system->particleCount();
    EXPECT_GT(before, 5);
    system->Stop();
    EXPECT_FALSE(system->isEmitting());
    Frames(2);
    EXPECT_LE(system->particleCount(), before);
    EXPECT_TRUE(system->IsAlive());
    system->Stop(true, true);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(Particles, MovedAndReplayedEffectStartsAgainFromTimeZero) {
    ParticleSystem* system = MakeBurst("Explosion", nullptr, 10, 0.3f);
    system->simulationSpace = ParticleSimulationSpace::World;
    system->Play();
    Frames(3);
    EXPECT_GT(system->time(), 0);
    // The game moves one explosion to the next barrel and plays it again.
    system->transform()->SetPosition({10, 0, 0});
    // In world space, particles already out stay where they were born, so Clear must drop them
    // before the replay. Left alive, the old ten would double the count and pull the centre of the
    // bounds back towards x = 0.
    system->Stop();
    system->SetTime(0);
    system->Clear();
    system->Play();
    EXPECT_EQ(system->time(), 0);
    Frames(1);
    EXPECT_EQ(system->particleCount(), 10);
    Vector3 center, extents;
    system->GetWorldBounds(center, extents);
    EXPECT_NEAR(center.x, 10, 1.0f);
}

TEST_F(Particles, CapacityIsFixed) {
    GameObject* object = GameObject::Create("Fountain");
    auto* system = object->AddComponent<ParticleSystem>();
    // The system woke inside AddComponent with its default cap, so this only lowers the limit and
    // leaves the reserved room at 1000.
    system->maxParticles = 50;
    system->Emit(500);
    EXPECT_EQ(system->particleCount(), 50);
    // Raising the cap later never grows past what was reserved when it woke.
    system->maxParticles = 5000;
    system->Emit(5000);
    EXPECT_EQ(system->particleCount(), 1000);
}

TEST_F(Particles, EmitAddsParticlesWithoutPlaying) {
    ParticleSystem* system = MakeBurst("Hit");
    system->Emit(7);
    EXPECT_EQ(system->particleCount(), 7);
    EXPECT_FALSE(system->isPlaying());
    EXPECT_TRUE(system->IsAlive());
}

TEST_F(Particles, LoopingSystemRepeatsItsBursts) {
    // The 0.05 s lifetime is under three frames, so the count falls back to 0 between bursts and
    // each new burst shows as a rise.
    ParticleSystem* system = MakeBurst("Pulse", nullptr, 3, 0.05f);
    system->looping = true;
    system->duration = 0.5f;
    system->Play();
    int bursts = 0;
    int previous = 0;
    for (int i = 0; i < 70; ++i) {  // about 1.55 s: the burst at 0, 0.5, 1.0, 1.5
        Frames(1);
        if (system->particleCount() > previous) ++bursts;
        previous = system->particleCount();
    }
    EXPECT_EQ(bursts, 4);
    EXPECT_TRUE(system->IsAlive());
}

TEST_F(Particles, TrailLaysPointsWhileEmittingAndForgetsThemOnClear) {
    GameObject* bullet = GameObject::Create("Bullet");
    auto* trail = bullet->AddComponent<TrailRenderer>();
    trail->time = 0.2f;
    for (int i = 0; i < 5; ++i) {
        bullet->transform()->SetPosition({0, 0, static_cast<float>(i)});
        Frames(1);
    }
    // One point is laid per frame, oldest first, so index 4 holds the latest position. Five frames
    // are 0.11 s, within the 0.2 s a point lives.
    EXPECT_EQ(trail->positionCount(), 5);
    EXPECT_EQ(trail->GetPosition(4), Vector3(0, 0, 4));
    trail->SetEmitting(false);
    bullet->transform()->SetPosition({0, 0, 9});
    Frames(1);
    EXPECT_EQ(trail->positionCount(), 5) << "not emitting: no new point";
    // By now the youngest point is 13 frames old, about 0.29 s.
    Frames(12);  // older than 0.2 s
    EXPECT_EQ(trail->positionCount(), 0);
    trail->SetEmitting(true);
    Frames(1);
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
}  // namespace brakmoor

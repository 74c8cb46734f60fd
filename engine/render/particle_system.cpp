/*
 * Simulates particles on the CPU and turns them into camera-facing quads. Each Update steps
 * Simulate, which first ages and moves the living, then walks the emission cycle; rate and bursts
 * both end in SpawnOne. Particles live in a vector that never grows while playing, so Reserve must
 * run before one can be born. Positions are kept in local or world space as simulationSpace says,
 * and BuildQuads and GetWorldBounds convert local ones to world. Play, Stop, Pause, Clear and
 * IsAlive reach child systems through ForEach.
 */
#include "engine/render/particle_system.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_registry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brakmoor {

// family_ is shared by these calls, so an action must not start another ForEach with children on
// this same system: that would clear the list being walked.
template <class F>
void ParticleSystem::ForEach(bool withChildren, F action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    // Kept between calls: asking every frame allocates nothing once it has grown.
    family_.clear();
    gameObject()->GetComponentsInChildren(family_, true);
    for (ParticleSystem* system : family_) action(*system);
}

// Writes the clamped value back, so -5 becomes 0 and nothing is born. Raising maxParticles later
// needs another call, because SpawnOne also stops at the reserved capacity.
void ParticleSystem::Reserve() {
    maxParticles = std::clamp(maxParticles, 0, 100000);
    particles_.reserve(static_cast<size_t>(maxParticles));
    family_.reserve(4);
}

void ParticleSystem::Awake() {
    Reserve();
    // Its own random source: effects never change the game's random sequence.
    randomState_ = 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(handle().index) * 0xBF58476D1CE4E5B9ull);
    // Without children, since each system follows its own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() { RenderRegistry::Add(RenderRegistry::Instance().particleSystems, this); }

void ParticleSystem::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::TryInstance()) {
        RenderRegistry::Remove(registry->particleSystems, this);
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

float ParticleSystem::Random01() {
    // splitmix64
    uint64_t z = (randomState_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits over 2^24 fit a float exactly, so the result can be 0 but never 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) {
        // A one-shot that ran out still has playing_ set, so finished_ tells that it must rewind.
        // A paused system resumes where it was.
        if (!system.playing_ || system.finished_) {
            if (system.finished_) system.SetTime(0);
            system.finished_ = false;
        }
        system.playing_ = true;
        system.paused_ = false;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEach(withChildren, [clear](ParticleSystem& system) {
        system.playing_ = false;
        // Simulate does nothing while paused, so leaving this set would freeze the particles that
        // should play out.
        system.paused_ = false;
        system.finished_ = false;
        system.time_ = 0;
        system.nextBurst_ = 0;
        system.emissionCarry_ = 0;
        if (clear) system.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) { system.paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) { system.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) {
    bool alive = false;
    ForEach(withChildren, [&alive](ParticleSystem& system) {
        if (system.isEmitting() || !system.particles_.empty()) alive = true;
    });
    return alive;
}

// bursts must be sorted by time, as the scan stops at the first one not yet passed. With bursts at
// 0, 1 and 2, SetTime(1) skips only the first, and the one at 1 still fires.
void ParticleSystem::SetTime(float seconds) {
    time_ = std::max(seconds, 0.0f);
    emissionCarry_ = 0;
    nextBurst_ = 0;
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].x < time_) ++nextBurst_;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

// With half particles on, the counter lets the first call through and drops the second, so a burst
// of 40 gives 20.
void ParticleSystem::SpawnOne() {
    // Half particles: every second one is never born, so bursts and rates halve alike.
    if (const RenderQuality* quality = RenderQuality::Find(); quality && quality->halfParticles && (spawnCount_++ & 1u)) {
        return;
    }
    // The capacity test keeps push_back from reallocating; particles beyond it are dropped, not
    // queued.
    if (particles_.size() >= static_cast<size_t>(std::max(maxParticles, 0)) || particles_.size() >= particles_.capacity()) {
        return;
    }
    Vector3 direction;
    Vector3 offset(0.0f);
    if (shape == ParticleShape::Sphere) {
        // A direction spread evenly over the sphere.
        const float z = Random01() * 2.0f - 1.0f;
        const float angle = Random01() * 2.0f * Math::Pi;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = {r * std::cos(angle), r * std::sin(angle), z};
        offset = direction * (shapeRadius * Random01());
    } else {
        // Stops at 89 degrees because the tangent runs off to infinity at 90.
        const float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * Math::Deg2Rad);
        const float angle = Random01() * 2.0f * Math::Pi;
        // The square root spreads starts evenly over the disc: a draw of 0.25 gives radius 0.5,
        // and that inner half holds a quarter of the area. Directions tilt more towards the rim,
        // up to shapeAngle.
        const float radial = std::sqrt(Random01());
        const Vector2 disc{std::cos(angle) * radial, std::sin(angle) * radial};
        offset = Vector3(disc.x, disc.y, 0) * shapeRadius;
        direction = Math::Normalized(Vector3(disc.x * spread, disc.y * spread, 1.0f));
    }
    Particle p;
    const float speed = RandomRange(startSpeed);
    p.position = offset;
    p.velocity = direction * speed;
    // Converted once at birth, so moving the object later leaves these particles behind.
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform* self = transform();
        p.position = self->TransformPoint(offset);
        p.velocity = self->TransformDirection(direction) * speed;
    }
    p.age = 0;
    // Keeps the age / lifetime division in BuildQuads away from zero.
    p.lifetime = std::max(RandomRange(startLifetime), 1e-3f);
    p.size = RandomRange(startSize);
    p.color = Math::Lerp(startColor, startColorMax, Random01());
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (paused_ || deltaTime <= 0) return;
    // Age and move what lives.
    Vector3 gravity(0, -9.81f * gravityModifier, 0);
    if (simulationSpace == ParticleSimulationSpace::Local) gravity = transform()->InverseTransformDirection(gravity);
    // Drag 2 over 0.1 s keeps 0.8 of the velocity; the floor at 0 stops a long step from reversing
    // it.
    const float keep = std::max(0.0f, 1.0f - drag * deltaTime);
    size_t alive = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * deltaTime) * keep;
        p.position += p.velocity * deltaTime;
        // Packs survivors to the front in order. alive never passes i, so no unread particle is
        // overwritten.
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    if (!playing_ || finished_) return;
    const float cycle = std::max(duration, 1e-3f);
    float remaining = deltaTime;
    // Walks the cycle in pieces so bursts and the end of a cycle land where they belong.
    while (remaining > 0 && !finished_) {
        // Ends at the cycle's end at the latest: with duration 1, time 0.9 and 0.3 s to go, the
        // steps are 0.1 and 0.2.
        const float step = std::min(remaining, cycle - time_);
        // Fractions carry over between frames: at rate 10 and 0.016 s steps, 0.16 is added each
        // time, so the seventh step reaches 1.12, spawns one and leaves 0.12.
        emissionCarry_ += emissionRate * step;
        while (emissionCarry_ >= 1.0f) {
            SpawnOne();
            emissionCarry_ -= 1.0f;
        }
        time_ += step;
        remaining -= step;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].x <= time_) {
            Emit(static_cast<int>(bursts[nextBurst_].y));
            ++nextBurst_;
        }
        if (time_ >= cycle) {
            if (looping) {
                time_ = 0;
                nextBurst_ = 0;
                // Bursts at the very start of the next cycle happen right away.
                while (nextBurst_ < bursts.size() && bursts[nextBurst_].x <= 0) {
                    Emit(static_cast<int>(bursts[nextBurst_].y));
                    ++nextBurst_;
                }
            } else {
                // Emission ends but playing_ stays true, so isPlaying still holds while isEmitting
                // does not.
                time_ = cycle;
                finished_ = true;
            }
        }
        if (step <= 0) break;
    }
}

void ParticleSystem::BuildQuads(const BillboardView& view, BillboardBuffer& out) const {
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4& toWorld = transform()->localToWorldMatrix();
    const Vector3 scale = local ? transform()->lossyScale() : Vector3(1.0f);
    const float sizeScale = (std::abs(scale.x) + std::abs(scale.y) + std::abs(scale.z)) / 3.0f;
    for (const Particle& p : particles_) {
        const float life = p.age / p.lifetime;
        // The last 0.5 makes this a half width: size 0.4 with endSize 0.2 at half life gives 0.4 *
        // 0.6 * 0.5 = 0.12 at scale 1.
        const float size = p.size * Math::LerpUnclamped(1.0f, endSize, life) * sizeScale * 0.5f;
        const Vector3 center = local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position;
        const Color tint = Math::Lerp(Color::White(), endColor, life);
        const Color color{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
        const Vector3 right = view.right * size;
        const Vector3 up = view.up * size;
        // out may already hold quads, so indices start from its current vertex count.
        const uint32_t base = static_cast<uint32_t>(out.vertices.size());
        BillboardVertex v;
        BillboardBuffer::Pack(color, v.color);
        v.position = center - right - up;
        v.uv = {0, 0};
        out.vertices.push_back(v);
        v.position = center + right - up;
        v.uv = {1, 0};
        out.vertices.push_back(v);
        v.position = center + right + up;
        v.uv = {1, 1};
        out.vertices.push_back(v);
        v.position = center - right + up;
        v.uv = {0, 1};
        out.vertices.push_back(v);
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

void ParticleSystem::GetWorldBounds(Vector3& center, Vector3& extents) const {
    if (particles_.empty()) {
        center = transform()->position();
        extents = Vector3(0.0f);
        return;
    }
    // Starts inside out so the first particle sets both corners; the empty case has to return
    // before this.
    Vector3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4& toWorld = transform()->localToWorldMatrix();
    for (const Particle& p : particles_) {
        const Vector3 at = local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position;
        low = glm::min(low, at - Vector3(p.size));
        high = glm::max(high, at + Vector3(p.size));
    }
    center = (low + high) * 0.5f;
    extents = (high - low) * 0.5f;
}

}  // namespace brakmoor

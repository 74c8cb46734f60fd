/*
 * Ties a particle effect's playback to its time out of the pool. The pool's create message
 * restarts it and its release message stops and hides it. Between the two, Update polls for the
 * end of playback and hands the object back, which in turn brings the release message.
 */
#include "game/track/pooled_particle_system.h"

#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/track/pools/game_object_pool.h"

namespace brakmoor {

void PooledParticleSystem::Awake() {
    thisParticleSystem = GetComponent<ParticleSystem>();
    thisRenderer = GetComponent<Renderer>();
}

void PooledParticleSystem::OnPoolCreate(GameObjectPool* pool) {
    _pool = pool;
    if (thisRenderer) thisRenderer->SetEnabled(true);
    ParticleSystem* effect = thisParticleSystem.Get();
    if (!effect) return;
    effect->SetTime(0);
    effect->Clear(true);
    effect->Play(true);
}

void PooledParticleSystem::OnPoolRelease() {
    ParticleSystem* effect = thisParticleSystem.Get();
    if (effect) {
        effect->Stop(true, false);
        effect->SetTime(0);
        effect->Clear(true);
    }
    if (thisRenderer) thisRenderer->SetEnabled(false);
}

void PooledParticleSystem::Update() {
    ParticleSystem* effect = thisParticleSystem.Get();
    // The renderer's enabled flag doubles as the mark for being handed out: OnPoolRelease clears
    // it, so an effect already back is not returned again.
    if (!effect || !_pool || !thisRenderer || !thisRenderer->enabled()) return;
    if (!effect->IsAlive(true)) _pool->ReleaseInstance(transform());
}

void PooledParticleSystem::ReleaseParticleEffect() {
    ParticleSystem* effect = thisParticleSystem.Get();
    if (effect && effect->IsAlive(true) && _pool) _pool->ReleaseInstance(transform());
}

}  // namespace brakmoor

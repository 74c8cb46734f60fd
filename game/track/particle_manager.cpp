/*
 * Plays effects at requested points. Hit and explosion effects are single shared systems, moved
 * and replayed on each call, while repairs take an instance from a pool. Awake registers the
 * manager that instance() looks up.
 */
#include "game/track/particle_manager.h"

#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "game/core/settings/manager_instance.h"
#include "game/track/pools/game_object_pool.h"

namespace brakmoor {

Ref<ParticleManager> ParticleManager::_instance;

void ParticleManager::Awake() { _instance = this; }

void ParticleManager::OnDestroy() {
    // Cleared only by the registered manager, so destroying an older one leaves its successor in
    // place.
    if (_instance.Get() == this) _instance = nullptr;
}

ParticleManager* ParticleManager::instance() { return FindManager(_instance); }

namespace {
void PlayAt(ParticleSystem* effect, const Vector3& pos) {
    if (!effect) return;
    // Moved before playing, so the new particles start at the requested point.
    effect->transform()->SetPosition(pos);
    effect->Play(true);
}
}  // namespace

void ParticleManager::PlayHitParticle(const Vector3& pos) { PlayAt(hitParticle.Get(), pos); }

void ParticleManager::PlayExpParticle(const Vector3& pos, int explosionType) {
    // With three effects, types 0 to 2 are accepted; others are logged and skipped.
    if (explosionType < 0 || explosionType >= static_cast<int>(explosion.size())) {
        Log::ErrorFor(this, "no explosion effect {}", explosionType);
        return;
    }
    PlayAt(explosion[static_cast<size_t>(explosionType)].Get(), pos);
}

void ParticleManager::PlayRepairParticle(const Vector3& pos) {
    if (!repairParticlePool) return;
    if (Transform* effect = repairParticlePool->GetInstance({})) effect->SetPosition(pos);
}

}  // namespace brakmoor

#pragma once
// A particle effect served by a GameObjectPool: it plays from the start at every hand-out
// and hands itself back once it has finished.

#include "engine/core/reflect.h"

namespace brakmoor {

class GameObjectPool;
class ParticleSystem;
class Renderer;

class PooledParticleSystem : public Component {
    BRAKMOOR_REFLECT(PooledParticleSystem)
public:
    void Awake() override;
    void Update() override;

    void OnPoolCreate(GameObjectPool* pool);
    void OnPoolRelease();
    // Hands a still-playing effect back at once; a finished one goes back on its own.
    void ReleaseParticleEffect();

private:
    Ref<GameObjectPool> _pool;
    Ref<ParticleSystem> thisParticleSystem;
    Ref<Renderer> thisRenderer;
};

BRAKMOOR_COMPONENT(PooledParticleSystem, BRAKMOOR_METHOD(OnPoolCreate), BRAKMOOR_METHOD(OnPoolRelease),
                   BRAKMOOR_METHOD(ReleaseParticleEffect));

}  // namespace brakmoor

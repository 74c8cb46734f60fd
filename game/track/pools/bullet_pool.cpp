/*
 * Poses a pooled bullet like the spawn transform before its hand-out step.
 */
#include "game/track/pools/bullet_pool.h"

namespace brakmoor {

GameObject* BulletPool::TakeAt(const Transform& spawnPos) {
    return TakeInstance(spawnPos.position(), spawnPos.rotation());
}

}  // namespace brakmoor

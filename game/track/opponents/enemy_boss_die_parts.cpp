/*
 * Switches a piece between posed and simulated through its body's kinematic flag. Every public
 * method goes through Init, so the body is looked up once, on whichever call comes first.
 */
#include "game/track/opponents/enemy_boss_die_parts.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace brakmoor {

void EnemyBossDieParts::Init() {
    if (isInited) return;
    isInited = true;
    thisBody = GetComponent<Rigidbody>();
}

void EnemyBossDieParts::ResetParts() {
    Init();
    if (const Transform* original = originalPart.Get()) {
        transform()->SetPositionAndRotation(original->position(), original->rotation());
    }
    if (Rigidbody* body = thisBody.Get()) {
        body->SetIsKinematic(true);
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
}

void EnemyBossDieParts::ActivatePart() {
    Init();
    if (Rigidbody* body = thisBody.Get()) body->SetIsKinematic(false);
}

void EnemyBossDieParts::ActivatePartFrom(const Vector3& centre) {
    ActivatePart();
    Rigidbody* body = thisBody.Get();
    if (!body || burst == 0) return;
    // Released first, since a kinematic body does not respond to forces. A piece 2 units along +x
    // with burst 4 gets the impulse (4, 2, 0).
    const Vector3 away = Math::Normalized(transform()->position() - centre);
    body->AddForce((away + Vector3(0, 0.5f, 0)) * burst, ForceMode::Impulse);
}

}  // namespace brakmoor

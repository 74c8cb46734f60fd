#pragma once
// One piece of a broken boss. Held still (kinematic) where its reference transform in
// the unbroken shape puts it, and let go to physics when the boss breaks; `burst` pushes
// it away from the boss's middle at that moment so the pieces fly apart.

#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace brakmoor {

class Rigidbody;

class EnemyBossDieParts : public Component {
    BRAKMOOR_REFLECT(EnemyBossDieParts)
public:
    Ref<Transform> originalPart;
    bool isInited = false;
    Ref<Rigidbody> thisBody;
    float burst = 0;  // impulse away from centre at the break

    void ResetParts();
    void ActivatePart();
    // As ActivatePart, pushed away from `centre` by `burst`.
    void ActivatePartFrom(const Vector3& centre);

private:
    void Init();
};

BRAKMOOR_COMPONENT(EnemyBossDieParts, BRAKMOOR_FIELD(originalPart), BRAKMOOR_FIELD(burst), BRAKMOOR_METHOD(ResetParts),
                   BRAKMOOR_METHOD(ActivatePart));

}  // namespace brakmoor

#include "game/ui/object_random_shake.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace brakmoor {

void ObjectRandomShake::Start() {
    trans = transform();
    restScale_ = trans->localScale();
}

void ObjectRandomShake::Update() {
    if (!isShakeEnabled || !trans) return;
    if (repeatTimeOut > 0 && Time::frameCount() % repeatTimeOut == 0) {
        trans->SetLocalScale(Vector3(kPulseScale, kPulseScale, 1.0f));
        return;
    }
    // Back towards the resting scale, so the pulse repeats instead of sticking.
    const Vector3 current = trans->localScale();
    trans->SetLocalScale(current + (restScale_ - current) * 0.15f);
}

void ObjectRandomShake::DisableShake() { isShakeEnabled = false; }

}  // namespace brakmoor

#include "game/ui/object_random_shake.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/ui/comfort_settings.h"

namespace brakmoor {

void ObjectRandomShake::Start() {
    Transform* own = transform();
    trans = own;
    if (own) restScale_ = own->localScale();
}

void ObjectRandomShake::Update() {
    Transform* own = trans.Get();
    if (!isShakeEnabled || !own) return;
    if (ComfortSettings::ReducedMotion()) {
        // Reduced motion: no pulse, and one under way settles at once.
        own->SetLocalScale(restScale_);
        return;
    }
    if (repeatTimeOut > 0 && Time::frameCount() % repeatTimeOut == 0) {
        own->SetLocalScale(Vector3(kPulseScale, kPulseScale, 1.0f));
        return;
    }
    // Back towards the resting scale, so the pulse repeats instead of sticking.
    const Vector3 current = own->localScale();
    own->SetLocalScale(current + (restScale_ - current) * 0.15f);
}

void ObjectRandomShake::DisableShake() { isShakeEnabled = false; }

}  // namespace brakmoor

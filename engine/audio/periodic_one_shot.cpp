/*
 * Adds up frame time and starts at most one clip per frame, carrying the surplus over so the
 * rhythm does not drift.
 */
#include "engine/audio/periodic_one_shot.h"

#include "engine/audio/one_shot_audio.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace brakmoor {

void PeriodicOneShot::Update() {
    if (interval <= 0) return;
    waited_ += Time::deltaTime();
    if (waited_ < interval) return;
    waited_ -= interval;
    PlayClipAtPoint(clip, transform()->position(), volume, spatialBlend);
}

}  // namespace brakmoor

/*
 * Snaps the strip's z to the camera's, rounded down to a multiple of step, leaving x and y alone.
 */
#include "game/track/world_ground.h"

#include "engine/render/camera.h"

#include <cmath>

namespace brakmoor {

void WorldGround::LateUpdate() {
    const Camera* camera = Camera::main();
    if (!camera || step <= 0) return;
    // With step 50, z 130 gives 100 and -10 gives -50.
    const float z = std::floor(camera->transform()->position().z / step) * step;
    const Vector3 at = transform()->position();
    if (at.z != z) transform()->SetPosition({at.x, at.y, z});
}

}  // namespace brakmoor
